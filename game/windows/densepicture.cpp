#include "densepicture.h"

#include "windowslog.h"

#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>

#include <array>
#include <cmath>

namespace vorbix {

struct DensePicture::Data {
    QImage picture;
    // The files of the art of scale 2 and 3, and that art once read.
    std::array<QString, 2> files;
    mutable std::array<QImage, 2> denser;
    mutable std::array<bool, 2> read{};
    // The last picture brought to a screen's size, kept: a repaint of the
    // table copies it instead of reducing the art again.
    mutable QImage shown;
    mutable double shownDensity = 0;
    mutable qreal shownRatio = 0;
};

namespace {

const QImage& nullImage()
{
    static const QImage none;
    return none;
}

} // namespace

DensePicture::DensePicture(QImage picture) : d_(std::make_shared<Data>())
{
    d_->picture = std::move(picture);
}

DensePicture::DensePicture(QImage picture, QString scale2, QString scale3) : DensePicture(std::move(picture))
{
    d_->files = {std::move(scale2), std::move(scale3)};
}

const QImage& DensePicture::image() const
{
    return d_ ? d_->picture : nullImage();
}

QImage DensePicture::art(double density) const
{
    if (!d_ || !(density > 1.0 + 1e-6)) return image();
    const int wanted = std::min(3, int(std::ceil(density - 1e-6)));
    for (int scale = wanted; scale >= 2; --scale) {
        const std::size_t i = std::size_t(scale - 2);
        if (d_->files[i].isEmpty()) continue;
        if (!d_->read[i]) {
            d_->read[i] = true;
            QImageReader reader(d_->files[i]);
            d_->denser[i] = reader.read();
            if (d_->denser[i].isNull())
                qCWarning(lcWindows) << "cannot read the picture" << d_->files[i] << ":" << reader.errorString();
            else if (d_->denser[i].size() != d_->picture.size() * scale) {
                qCWarning(lcWindows) << "the picture" << d_->files[i] << "is" << d_->denser[i].size() << "not"
                                     << d_->picture.size() * scale;
                d_->denser[i] = QImage();
            }
        }
        if (!d_->denser[i].isNull()) return d_->denser[i];
    }
    return image();
}

void DensePicture::draw(QPainter& painter, QPoint at, double layoutScale) const
{
    if (isNull()) return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    painter.drawImage(at, shown(layoutScale, ratio));
}

QImage DensePicture::shown(double layoutScale, qreal ratio) const
{
    if (isNull()) return {};
    const double density = layoutScale * ratio;
    if (!(density > 1.0 + 1e-6) && layoutScale <= 1.0) return image();
    // The size the picture takes on the device, and the art brought to it.
    const QSize device(qRound(size().width() * density), qRound(size().height() * density));
    if (d_->shown.isNull() || d_->shownDensity != density || d_->shownRatio != ratio) {
        const QImage source = art(density);
        d_->shown = source.size() == device ? source.copy()
                                            : source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        d_->shown.setDevicePixelRatio(ratio);
        d_->shownDensity = density;
        d_->shownRatio = ratio;
    }
    return d_->shown;
}

} // namespace vorbix
