/*
 * Creates pixels only for sizes that sizeAllowed accepts and otherwise leaves the bitmap null;
 * setPixel and fill force the alpha byte to 0xFF, so raster operations see only the colour bits.
 */
#include "platform/graphics/bitmap.h"

#include "platform/graphics/rasterop.h"

namespace platform {

bool Bitmap::sizeAllowed(qint64 width, qint64 height)
{
    // The product is taken in 64 bits, so 16384 × 16384 = 268435456 is compared with maxPixels
    // without overflow, and rejected.
    return width > 0 && height > 0 && width <= maxDimension && height <= maxDimension && width * height <= maxPixels;
}

Bitmap::Bitmap(int width, int height)
{
    if (!sizeAllowed(width, height)) return;
    image_ = QImage(width, height, QImage::Format_RGB32);
    // A failed allocation leaves image_ null, so the fill is skipped and the bitmap stays null.
    if (!image_.isNull()) image_.fill(opaqueAlpha);
}

Bitmap Bitmap::forOverwrite(int width, int height)
{
    Bitmap bitmap;
    if (sizeAllowed(width, height)) bitmap.image_ = QImage(width, height, QImage::Format_RGB32);
    return bitmap;
}

Bitmap Bitmap::fromImage(const QImage& image)
{
    Bitmap bitmap;
    if (image.isNull() || !sizeAllowed(image.width(), image.height())) return bitmap;
    bitmap.image_ = image.convertToFormat(QImage::Format_RGB32);
    return bitmap;
}

QRgb Bitmap::pixel(int x, int y) const
{
    if (!image_.valid(x, y)) return 0;
    return constScanLine(y)[x];
}

void Bitmap::setPixel(int x, int y, QRgb color)
{
    if (!image_.valid(x, y)) return;
    scanLine(y)[x] = color | opaqueAlpha;
}

void Bitmap::fill(QRgb color)
{
    if (!isNull()) image_.fill(color | opaqueAlpha);
}

} // namespace platform
