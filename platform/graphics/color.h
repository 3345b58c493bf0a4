#pragma once

#include "platform/com/hresult.h"

#include <QRgb>

#include <array>
#include <cstdint>

namespace platform {

// Two byte orders meet here:
// - QRgb, 0xAARRGGBB, is what our bitmaps, brushes and system colours hold
//   (alpha always 0xFF);
// - ColorRef, 0x00BBGGRR, is the order stored data and colour properties use.
// ColorRef is its own type so the two cannot be mixed up silently.
enum class ColorRef : std::uint32_t {};

constexpr ColorRef colorRef(int red, int green, int blue)
{
    return ColorRef((std::uint32_t(red) & 0xFF) | (std::uint32_t(green) & 0xFF) << 8
                    | (std::uint32_t(blue) & 0xFF) << 16);
}
constexpr QRgb colorRefToRgb(ColorRef color)
{
    const auto v = std::uint32_t(color);
    return 0xFF000000u | (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
}
constexpr ColorRef rgbToColorRef(QRgb rgb)
{
    return colorRef(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// A colour property's value: the high byte says how to read the rest.
//   0x00 — a ColorRef (0x00BBGGRR);
//   0x01 — an index into the palette (the default 16-colour palette here);
//   0x02 — a palette-relative RGB, read as a ColorRef;
//   0x80 — a system colour, its index (0..30) in the low bits.
using OleColor = std::uint32_t;

constexpr OleColor systemColorReference(int index)
{
    return 0x80000000u | std::uint32_t(index);
}

// The 16-colour palette: black, the eight dark colours, light grey, dark grey
// and the bright ones, in the order 4-bit images use.
extern const std::array<QRgb, 16> defaultPalette16;

// Resolves a colour property's value to the colour to paint with, as a QRgb
// (0xFFRRGGBB). Fails with E_INVALIDARG, leaving *rgb unchanged, for an unknown
// high byte or an index out of range (system colour beyond 30, palette index
// beyond 15); the index must fill the low 24 bits on its own. E_POINTER for a
// null rgb.
HRESULT translateColor(OleColor color, QRgb* rgb);

} // namespace platform
