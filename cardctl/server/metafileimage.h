#pragma once

#include <QByteArray>
#include <QImage>
#include <QRgb>

#include <span>
#include <vector>

// The device-independent bitmap through which a control hands its picture to
// a metafile: a 40-byte header (size 40, width, height with rows bottom-up,
// 1 plane, the bit count, no compression, image size 0, resolutions 0,
// colours used 0, colours important 0), a 256-entry colour table when the bit
// count gives exactly 256 colours, then the rows, each padded to 4 bytes.
namespace metafileimage {

inline constexpr int headerSize = 40;

// The bit count of the bitmap for a display of `depth` bits per pixel: 32 and
// 24 as they are, 8 (and anything less, which needs a colour table all the
// same) as 8 with its table; 15 and 16 as 32, which every reader here takes.
int dibBitsForDisplay(int depth);

// The colour table used for 8-bit bitmaps. There is no system palette to
// read on this platform; this stands in for it: the sixteen standard colours,
// a 6 x 6 x 6 colour cube and a ramp of greys.
std::vector<QRgb> standardPalette256();

// Packs `pixels` (any format; read as RGB) at `bitsPerPixel` (8, 24 or 32).
// For 8 bits `palette` must have 256 entries: it becomes the colour table,
// its entries' fourth byte set to 0, and each pixel the index of its nearest
// entry. Empty for another bit count, a palette of another size with 8 bits,
// a null image, or one larger than a bitmap may be.
QByteArray packDib(const QImage& pixels, int bitsPerPixel, std::span<const QRgb> palette = {});

// Bytes per row: the bits of one row rounded up to whole 32-bit words.
constexpr int rowStride(int width, int bitsPerPixel)
{
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

} // namespace metafileimage
