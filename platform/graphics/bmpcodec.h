#pragma once

#include "platform/graphics/bitmap.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRect>
#include <QSize>

#include <span>
#include <vector>

namespace platform {

// Reading and writing bitmap images in the BMP layout, both as a file (with the
// 14-byte "BM" file header) and as an image resource holds it (the 40-byte info
// header first, the colour table and the pixels right after).

enum class BmpError {
    None,
    Truncated,   // the data ends before the headers, colour table or pixels do
    Malformed,   // a field holds a value no valid image has
    Unsupported, // valid but not read here: compressed, 16 bits per pixel, old header
    TooLarge,    // beyond Bitmap's size limits
};

const char* bmpErrorText(BmpError error);

struct BmpImage {
    Bitmap bitmap;
    int bitsPerPixel = 0;
    // The colour table as stored (0xFFRRGGBB), for callers that need the
    // palette itself; empty when the image has none.
    std::vector<QRgb> palette;
};

// Reads an uncompressed image of 1, 4 or 8 bits per pixel (palettized) or 24
// or 32 bits per pixel, rows bottom-up or top-down, with or without the file
// header. Every length and offset is checked against the data before it is
// used: a damaged image is an error, never an over-read, and no allocation is
// larger than Bitmap's limits allow. On error `image` is left unchanged.
BmpError loadBmp(QByteArrayView data, BmpImage& image);

// Checks an image's headers and lengths as loadBmp does, without decoding
// its pixels, and gives its size. A pixel beyond the colour table is only
// seen when pixels are decoded: loadBmp and loadBmpRegion refuse it as
// Malformed where inspectBmp passed the image.
BmpError inspectBmp(QByteArrayView data, QSize& size);

// Decodes only `region` of an image into a bitmap of the region's size, with
// the same checks as loadBmp; a region that is empty or not wholly inside the
// image is Malformed. On error `bitmap` is left unchanged.
BmpError loadBmpRegion(QByteArrayView data, const QRect& region, Bitmap& bitmap);

enum class BmpLayout {
    File,     // "BM" file header, then the info header
    Resource, // the info header only, as in an image resource
};

// Writes a 24-bit bottom-up image; empty for a null bitmap.
QByteArray saveBmp(const Bitmap& bitmap, BmpLayout layout = BmpLayout::File);

// Writes a palettized bottom-up image of 1, 4 or 8 bits per pixel with `palette`
// as its colour table. Each pixel is stored as the index of the first palette
// entry of exactly its colour. Empty for a null bitmap, another bit count, a
// palette that is empty or longer than the bit count allows, or a pixel whose
// colour is not in the palette.
QByteArray savePalettizedBmp(const Bitmap& bitmap, int bitsPerPixel, std::span<const QRgb> palette,
                             BmpLayout layout = BmpLayout::File);

} // namespace platform
