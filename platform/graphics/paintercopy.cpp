#include "paintercopy.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The image a painter draws straight into, when a copy there may be a plain
// memory copy: pixels of its own, the same pixel format, `scale` device
// pixels per pixel, no clipping, no opacity, and a placement moved by whole
// device pixels only;
// with the device position of the painter's origin. Null otherwise (a
// widget's backing store, a scaled or clipped painter, ...).
QImage* plainCopyTarget(QPainter& painter, qreal scale, QPoint& origin)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image) return nullptr;
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return nullptr;
    auto* image = static_cast<QImage*>(device);
    // An image that shares its pixels with another (a copy the host took
    // while painting) would be detached by a write through bits(), and the
    // copy would land in memory the painter no longer draws into.
    if (!image->isDetached()) return nullptr;
    if (image->format() != QImage::Format_RGB32 || image->devicePixelRatio() != scale) return nullptr;
    if (painter.hasClipping() || painter.opacity() != 1.0) return nullptr;
    // Logical to device pixels: the density's scale and a whole-pixel move.
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != scale || transform.m22() != scale) return nullptr;
    const qreal dx = transform.dx(), dy = transform.dy();
    if (dx != std::floor(dx) || dy != std::floor(dy)) return nullptr;
    origin = QPoint(int(dx), int(dy));
    return image;
}

} // namespace

void copyBitmapToPainter(QPainter& target, const QPoint& at, const Bitmap& bitmap, qreal scale)
{
    if (bitmap.isNull() || !(scale > 0)) return;
    QPoint device;
    if (QImage* image = plainCopyTarget(target, scale, device)) {
        // Row by row into the image's own memory: what the painter's copy in
        // the source composition mode writes, without its set-up.
        const QPoint origin = (QPointF(at) * scale).toPoint() + device;
        const QRect placed = QRect(origin, bitmap.size()).intersected(image->rect());
        if (placed.isEmpty()) return;
        const QPoint from = placed.topLeft() - origin;
        const auto bytes = std::size_t(placed.width()) * sizeof(QRgb);
        const qsizetype stride = image->bytesPerLine();
        uchar* row = image->bits() + placed.top() * stride + placed.left() * qsizetype(sizeof(QRgb));
        const QImage& pixels = bitmap.image();
        const qsizetype sourceStride = pixels.bytesPerLine();
        const uchar* source = pixels.constBits() + from.y() * sourceStride + from.x() * qsizetype(sizeof(QRgb));
        for (int y = 0; y < placed.height(); ++y, row += stride, source += sourceStride)
            std::memcpy(row, source, bytes);
        return;
    }
    // A view of the bitmap's pixels, so that giving it its density copies
    // nothing (a copy shared with the bitmap would be copied whole).
    const QImage& pixels = bitmap.image();
    QImage image(pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format());
    image.setDevicePixelRatio(scale);
    target.save();
    target.setRenderHint(QPainter::SmoothPixmapTransform, false);
    target.setCompositionMode(QPainter::CompositionMode_Source);
    target.drawImage(at, image);
    target.restore();
}

} // namespace platform
