#include "tablepictures.h"

#include "game/windows/sidewindow.h"

#include "platform/graphics/bmpcodec.h"
#include "platform/graphics/layoutscale.h"

#include <QEvent>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QWidget>

namespace vorbix {

namespace {

// The table's embedded resources. The table lives in a library that the
// program and the tests link alike, so the resources are found by their fixed
// paths under the program module's prefix rather than through the handle of
// whichever program is running.
const QString tablePictureResource = QStringLiteral(":/vorbix/bitmap/1");
const QString titleLogoResource = QStringLiteral(":/vorbix/bitmap/2");
const QString windowIconResource = QStringLiteral(":/vorbix/picture/1");
// The launcher icons the icon file has no size of.
const QString windowIconSizeResource = QStringLiteral(":/vorbix/icon/%1");
constexpr int windowIconSizes[] = {22, 24, 48, 64, 128, 256};

// A bitmap picture of the program's resources. Our own BMP reader decodes a
// whole row at a time, several times faster than Qt's image plug-in; what it
// does not read is left to Qt's.
QImage decodeBitmapResource(const QString& path)
{
    // Read in place: the resources are stored uncompressed, so this copies
    // nothing.
    const QResource resource(path);
    platform::BmpImage image;
    if (resource.isValid() && platform::loadBmp(resource.uncompressedData(), image) == platform::BmpError::None)
        return image.bitmap.image();
    return QImage(path);
}

} // namespace

TablePictures decodeTablePictures()
{
    TablePictures pictures;
    pictures.table = decodeBitmapResource(tablePictureResource);
    pictures.title = decodeBitmapResource(titleLogoResource);
    // Read with its format named: by contents alone, Qt would start the MIME
    // database to find out what the file is.
    QImageReader icon(windowIconResource, "ico");
    for (int i = 0; i < icon.imageCount(); ++i) {
        if (i > 0 && !icon.jumpToNextImage()) break;
        const QImage size = icon.read();
        if (!size.isNull()) pictures.icon.append(size);
    }
    return pictures;
}

DensePicture tablePicture(const TablePictures& pictures)
{
    return SideWindow::withDenserArt(pictures.table, QStringLiteral("bitmap/table-cloth.bmp"), QStringLiteral("jpg"));
}

DensePicture titleLogo(const TablePictures& pictures)
{
    return DensePicture(pictures.title, QStringLiteral(":/vorbix/bitmap/title-2x.png"),
                        QStringLiteral(":/vorbix/bitmap/title-3x.png"));
}

QIcon windowIcon(const TablePictures& pictures)
{
    QIcon icon;
    for (const QImage& size : pictures.icon) icon.addPixmap(QPixmap::fromImage(size));
    for (int size : windowIconSizes) icon.addFile(windowIconSizeResource.arg(size), QSize(size, size));
    return icon;
}

TablePainter::TablePainter(QWidget* surface, DensePicture picture)
    : QObject(surface), surface_(surface), picture_(std::move(picture))
{
    surface->installEventFilter(this);
}

void TablePainter::setPicture(const DensePicture& picture)
{
    picture_ = picture;
    surface_->update();
}

bool TablePainter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        QPainter painter(static_cast<QWidget*>(watched));
        picture_.draw(painter, QPoint(0, 0), platform::layoutScale());
    }
    return false;
}

} // namespace vorbix
