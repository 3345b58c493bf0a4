#pragma once

#include <QRgb>

#include <cstdint>

namespace platform {

// A ternary raster operation: how a pattern (P, the destination surface's
// brush), a source (S) and a destination (D) pixel combine bit by bit into the
// new destination pixel. Bits 16..23 of the code are its truth table: the output
// bit for input bits (P, S, D) is bit number P*4 + S*2 + D of that byte. The
// low 16 bits are an encoding hint that the evaluation never needs.
using RasterOp = std::uint32_t;

// The codes under the names our card-control code uses for them.
constexpr RasterOp SRCCOPY = 0x00CC0020;     // S
constexpr RasterOp SRCPAINT = 0x00EE0086;    // S | D
constexpr RasterOp SRCAND = 0x008800C6;      // S & D
constexpr RasterOp SRCINVERT = 0x00660046;   // S ^ D
constexpr RasterOp SRCERASE = 0x00440328;    // S & ~D
constexpr RasterOp NOTSRCCOPY = 0x00330008;  // ~S
constexpr RasterOp NOTSRCERASE = 0x001100A6; // ~(S | D)
constexpr RasterOp MERGECOPY = 0x00C000CA;   // P & S
constexpr RasterOp MERGEPAINT = 0x00BB0226;  // ~S | D
constexpr RasterOp PATCOPY = 0x00F00021;     // P
constexpr RasterOp PATPAINT = 0x00FB0A09;    // P | ~S | D
constexpr RasterOp PATINVERT = 0x005A0049;   // P ^ D
constexpr RasterOp DSTINVERT = 0x00550009;   // ~D
constexpr RasterOp BLACKNESS = 0x00000042;   // 0
constexpr RasterOp WHITENESS = 0x00FF0062;   // 1
// The two codes of the card's custom-back masking have no common name; they go
// by their reverse-Polish forms.
constexpr RasterOp DSna = 0x00220326;  // D & ~S
constexpr RasterOp DPSao = 0x00EA02E9; // D | (P & S)

// The truth-table byte of a code.
constexpr std::uint8_t ropTable(RasterOp rop)
{
    return static_cast<std::uint8_t>(rop >> 16);
}

// Whether the result depends on the source, the pattern or the destination:
// it does when flipping that input changes some entry of the truth table.
constexpr bool ropUsesSource(RasterOp rop)
{
    return ((ropTable(rop) >> 2) ^ ropTable(rop)) & 0x33;
}
constexpr bool ropUsesPattern(RasterOp rop)
{
    return ((ropTable(rop) >> 4) ^ ropTable(rop)) & 0x0F;
}
constexpr bool ropUsesDestination(RasterOp rop)
{
    return ((ropTable(rop) >> 1) ^ ropTable(rop)) & 0x55;
}

// Pixels are QImage::Format_RGB32 words (0xAARRGGBB). Raster operations act on
// the 24 colour bits only; the alpha byte of every result is 0xFF, so an image
// stays paintable by QPainter as it is.
constexpr QRgb opaqueAlpha = 0xFF000000u;

// One pixel through the general evaluation: every truth-table entry that is 1
// contributes the bits where (P, S, D) take exactly that combination.
constexpr QRgb applyRop(RasterOp rop, QRgb pattern, QRgb source, QRgb destination)
{
    const std::uint8_t table = ropTable(rop);
    QRgb result = 0;
    for (int entry = 0; entry < 8; ++entry) {
        if (!(table & (1u << entry))) continue;
        const QRgb p = (entry & 4) ? pattern : ~pattern;
        const QRgb s = (entry & 2) ? source : ~source;
        const QRgb d = (entry & 1) ? destination : ~destination;
        result |= p & s & d;
    }
    return result | opaqueAlpha;
}

// How a row is combined: the dedicated loop where the code has one, or
// always the truth table. The results are the same; the choice exists for
// tests and benchmarks that compare the two.
enum class RopEvaluation { Fast, TruthTable };

// Combines `count` pixels: destination[i] = rop(pattern, source[i], destination[i]).
// `source` may be null when the code does not use it. SRCCOPY, SRCAND,
// SRCINVERT, DSna and DPSao have dedicated loops (the card drawing runs on
// them); every other code goes through the truth table.
void combineRow(RasterOp rop, QRgb pattern, const QRgb* source, QRgb* destination, int count,
                RopEvaluation evaluation = RopEvaluation::Fast);

} // namespace platform
