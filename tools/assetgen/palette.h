#pragma once

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>

namespace assetgen {

// The sixteen colours of the card sheet, the card mask, the toolbox bitmap and
// the small icons, in the order their files store them. Black must stay 0: the
// card drawing combines pictures by exclusive or, where black leaves the
// background untouched.
enum class Pal : std::uint8_t {
    Black,
    DarkRed,
    DarkGreen,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
};

inline constexpr int paletteSize = 16;

const std::array<QRgb, paletteSize>& vgaPalette();
QColor colour(Pal p);

// Index of the palette colour nearest to c (plain RGB distance; ties go to
// the lower index so the result never depends on iteration details).
std::uint8_t nearestIndex(QRgb c);

// Maps every pixel of a full-colour image to its nearest palette index, with no
// dithering: the art is drawn in palette colours already, so this only settles
// stray values. Returns an Indexed8 image whose colour table is the palette.
QImage quantizeToPalette(const QImage& image);

} // namespace assetgen
