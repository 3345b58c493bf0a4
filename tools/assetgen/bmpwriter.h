#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace assetgen {

// Writers for the Windows bitmap and icon file images the game and the card
// library embed. Rows are stored bottom-up and padded to 32 bits, with a
// 40-byte info header, no compression and 96 dpi, so any bitmap loader reads
// them.

// 4 bits per pixel; `indexed` is Indexed8 with a colour table of at most 16
// entries (stored as a table of exactly 16).
QByteArray encodeBmp4(const QImage& indexed);
// 24 bits per pixel, from any image (alpha is dropped).
QByteArray encodeBmp24(const QImage& image);

// One image of an icon file: the indexed picture (4 or 8 bits per pixel) and
// the transparent pixels, taken from the alpha of `alpha` (below 128 is
// transparent).
struct IconImage {
    QImage indexed;
    int bitsPerPixel = 4;
    QImage alpha;
};
QByteArray encodeIco(const std::vector<IconImage>& images);

// Writes bytes to a file, replacing it; false when the file cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace assetgen
