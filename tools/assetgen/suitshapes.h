#pragma once

#include "pixelart.h"

#include <QPainterPath>

#include <vector>

namespace assetgen {

enum Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };

// The ink of a suit: clubs and spades black, diamonds and hearts dark red.
Pal suitInk(int suit);

// A pixel coverage mask: which pixels a shape covers.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<bool> on;
    bool at(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<std::size_t>(y * width + x)];
    }
};

// The outline of a suit sign in a unit square (0..1 both ways, point up).
QPainterPath suitPath(int suit);

// Rasterises a path given in unit coordinates into a w x h mask: a pixel is on
// when the shape covers at least half of it. The left half is computed and
// mirrored, so symmetric shapes come out exactly symmetric.
Mask rasteriseSymmetric(const QPainterPath& unitPath, int w, int h);

// Pixels of `m` at least `by` pixels away from its edge.
Mask eroded(const Mask& m, int by);

Glyph glyphFromMask(const Mask& m, char ink = 'X');

// The small suit sign of the corner index (7 pixels wide) and the pip of the
// card body (13 pixels wide).
const Glyph& indexSuitGlyph(int suit);
const Glyph& pipGlyph(int suit);
// A suit sign of any size, for aces and ornaments.
Glyph suitGlyph(int suit, int w, int h);

} // namespace assetgen
