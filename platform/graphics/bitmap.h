#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace platform {

// A 32-bit device bitmap. Pixels are QImage::Format_RGB32 words (0xFFRRGGBB):
// raster operations work on the low 24 colour bits, and the alpha byte stays
// 0xFF, so the image can be handed to QPainter without conversion.
//
// A Bitmap is a value: copies share pixels until one of them is written
// (QImage's implicit sharing). A default-constructed Bitmap is null.
class Bitmap {
public:
    // Largest width or height, and largest pixel count, that a bitmap may have.
    // Every image the game and the card control draw is far smaller; the limits
    // keep a bad size from turning into a huge allocation.
    static constexpr int maxDimension = 16384;
    static constexpr qint64 maxPixels = qint64(16) * 1024 * 1024;
    // Whether a width and height lie within those limits (and are positive).
    // Everything that sizes pixels from outside data (a stored extent, a
    // picture's stated size, a host's resize request) asks this first, so no
    // path allocates past what a bitmap may hold.
    static bool sizeAllowed(qint64 width, qint64 height);
    static bool sizeAllowed(QSize size) { return sizeAllowed(size.width(), size.height()); }

    Bitmap() = default;
    // A black bitmap; null when a size is not positive or exceeds the limits.
    Bitmap(int width, int height);
    // Any QImage, converted to Format_RGB32 by Qt's own conversion; null when
    // the image is null or exceeds the limits.
    static Bitmap fromImage(const QImage& image);
    // A bitmap whose pixels are left undefined, for a caller that writes
    // every pixel before it reads any (a decoder): it spares a pass over
    // memory that is about to be overwritten.
    static Bitmap forOverwrite(int width, int height);

    bool isNull() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QSize size() const { return image_.size(); }
    QRect rect() const { return image_.rect(); }

    // Reading or writing outside the bitmap does nothing and reads 0.
    QRgb pixel(int x, int y) const;
    void setPixel(int x, int y, QRgb color);
    void fill(QRgb color);

    // Row access for the drawing operations; `y` must lie inside the bitmap.
    QRgb* scanLine(int y) { return reinterpret_cast<QRgb*>(image_.scanLine(y)); }
    const QRgb* constScanLine(int y) const { return reinterpret_cast<const QRgb*>(image_.constScanLine(y)); }

    // The pixels as an image (Format_RGB32), shared with this bitmap until written.
    const QImage& image() const { return image_; }

    friend bool operator==(const Bitmap& a, const Bitmap& b) { return a.image_ == b.image_; }

private:
    QImage image_;
};

} // namespace platform
