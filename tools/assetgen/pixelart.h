#pragma once

#include "palette.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <string>
#include <vector>

namespace assetgen {

// A small picture written as rows of characters, one per pixel. The legend
// maps characters to palette colours:
//   k black   r dark red   g dark green   o olive   n navy    p purple
//   t teal    s silver     d grey         R red     G green   Y yellow
//   B blue    M magenta    C cyan         w white
// 'X' takes the ink passed when stamping, 'A', 'b' and 'c' take the
// caller's substitutes (a suit's colours, say), anything else is
// transparent.
//
// A glyph that was rasterised from a shape keeps the shape (in a unit square,
// drawn in ink 'X' or `shapeInk`): on a denser card it is rasterised again at
// that density. Other glyphs are hand-drawn art, enlarged by the pixel-art
// rules of pixelscale.h.
struct Glyph {
    std::vector<std::string> rows;
    QPainterPath shape = {};
    char shapeInk = 'X';
    int width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
    int height() const { return static_cast<int>(rows.size()); }
};

// Builds a left-right symmetric glyph from its left half: each row holds the
// columns up to and including the middle one.
Glyph mirroredGlyph(std::vector<std::string> leftHalves);

// Colours for the substitutable characters of a glyph.
struct Inks {
    Pal x = Pal::Black;
    Pal a = Pal::Red;
    Pal b = Pal::Blue;
    Pal c = Pal::Yellow;
};

// One card picture, 71 x 95 card pixels, drawn in palette colours on a
// full-colour image of `scale` image pixels to the card pixel (1, or 2 and 3
// for denser screens). Positions are card pixels with (0, 0) at the top-left
// of the outline; what the art draws at a card pixel fills its block of
// image pixels, while its painter, its shapes and its hand-drawn glyphs are
// drawn at the image's own density.
class CardCanvas {
public:
    static constexpr int canvasWidth = 71;
    static constexpr int canvasHeight = 95;

    explicit CardCanvas(Pal ground, int scale = 1);

    int scale() const { return scale_; }
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    void set(int x, int y, Pal c);
    Pal at(int x, int y) const;
    void fillRect(int x, int y, int w, int h, Pal c);
    // One pixel of the image itself, and its colour.
    void setPixel(int x, int y, Pal c);
    Pal pixelAt(int x, int y) const;

    // Stamps a glyph with its top-left corner at (x, y). With `turned` the
    // glyph lands where the card turned upside down would show it: every
    // pixel (px, py) goes to (70 - px, 94 - py).
    void stamp(const Glyph& g, int x, int y, const Inks& inks, bool turned = false);
    // Stamps centred on (cx, cy); odd sizes centre on the middle pixel.
    void stampCentred(const Glyph& g, int cx, int cy, const Inks& inks, bool turned = false);

    // A painter with antialiasing off, so shapes stay within the palette,
    // whose coordinates are card pixels.
    void beginPaint(QPainter& p);

    // Blackens the outline ring and the rounded corners. Called last, so the
    // card shape holds whatever the art drew.
    void finishOutline();

private:
    int scale_;
    QImage image_;
};

// True where a card pixel is part of the black outline or of a rounded corner.
bool isCardOutline(int x, int y);

// The same for a pixel of a card drawn at `scale` image pixels to the card
// pixel: the card is a rounded rectangle whose corners are quarter circles
// of 3.5 card pixels, its outline one card pixel wide. At scale 1 these are
// exactly the pixels of isCardOutline. `outside` tells the corners cut away.
bool isCardOutlineAt(int x, int y, int scale, bool* outside = nullptr);

// A glyph as stamped on a card of `scale`: its shape rasterised at that size,
// or its hand-drawn pixels enlarged by the pixel-art rules.
Glyph glyphAtScale(const Glyph& g, int scale);

Pal palAt(const QImage& image, int x, int y);

} // namespace assetgen
