/*
 * Draws one card face or the Joker on a CardCanvas and returns it as an image. drawFace picks the
 * art by value (court portraits for 11 and up, the ace's large sign for 1, laid-out pips
 * otherwise), then adds the corner index and finishes the outline last, so neither is painted
 * over. pipLayout gives positions that do not depend on pixels; drawPips maps them to rows and
 * folds each lower pip onto its upper twin before turning it.
 */
#include "cardfaces.h"

#include "courtcards.h"
#include "pixelart.h"
#include "suitshapes.h"

#include <utility>
#include <vector>

namespace assetgen {
namespace {

// Rank letters of the corner index, 9 pixels high with 2-pixel strokes.
const Glyph& rankGlyph(int value)
{
    // Indexed by card value 1..13, so entry 0 stays empty. Every glyph is 7 columns wide except
    // the ten's, which is 10.
    static const Glyph glyphs[14] = {
        {},
        {{"..XXX..", ".XX.XX.", "XX...XX", "XX...XX", "XX...XX", "XXXXXXX", "XX...XX", "XX...XX", "XX...XX"}},
        {{".XXXXX.", "XX...XX", ".....XX", "....XX.", "...XX..", "..XX...", ".XX....", "XX.....", "XXXXXXX"}},
        {{".XXXXX.", "XX...XX", ".....XX", ".....XX", "..XXXX.", ".....XX", ".....XX", "XX...XX", ".XXXXX."}},
        {{"....XX.", "...XXX.", "..XXXX.", ".XX.XX.", "XX..XX.", "XXXXXXX", "....XX.", "....XX.", "....XX."}},
        {{"XXXXXXX", "XX.....", "XX.....", "XXXXXX.", ".....XX", ".....XX", ".....XX", "XX...XX", ".XXXXX."}},
        {{"..XXXX.", ".XX....", "XX.....", "XXXXXX.", "XX...XX", "XX...XX", "XX...XX", "XX...XX", ".XXXXX."}},
        {{"XXXXXXX", ".....XX", "....XX.", "....XX.", "...XX..", "...XX..", "..XX...", "..XX...", "..XX..."}},
        {{".XXXXX.", "XX...XX", "XX...XX", "XX...XX", ".XXXXX.", "XX...XX", "XX...XX", "XX...XX", ".XXXXX."}},
        {{".XXXXX.", "XX...XX", "XX...XX", "XX...XX", "XX...XX", ".XXXXXX", ".....XX", "....XX.", ".XXXX.."}},
        {{".XX..XXXX.", "XXX.XX..XX", ".XX.XX..XX", ".XX.XX..XX", ".XX.XX..XX", ".XX.XX..XX", ".XX.XX..XX",
          ".XX.XX..XX", ".XX..XXXX."}},
        {{"...XXXX", "....XX.", "....XX.", "....XX.", "....XX.", "....XX.", "XX..XX.", "XX..XX.", ".XXXX.."}},
        {{".XXXXX.", "XX...XX", "XX...XX", "XX...XX", "XX...XX", "XX.X.XX", "XX..XX.", ".XXX.XX", "......."}},
        {{"XX...XX", "XX..XX.", "XX.XX..", "XXXX...", "XXX....", "XXXX...", "XX.XX..", "XX..XX.", "XX...XX"}},
    };
    return glyphs[value];
}

// Corner index: the rank over the small suit sign, top left and turned at the
// bottom right.
void drawIndex(CardCanvas& card, int suit, int value)
{
    const Inks inks{suitInk(suit)};
    const Glyph& rank = rankGlyph(value);
    // Only the ten's wider glyph starts a column further left, at 2 instead of 3.
    const int rankLeft = rank.width() > 7 ? 2 : 3;
    // One set of positions serves both corners: the second pass stamps the same glyphs turned.
    for (bool turned : {false, true}) {
        card.stamp(rank, rankLeft, 4, inks, turned);
        card.stampCentred(indexSuitGlyph(suit), 6, 18, inks, turned);
    }
}

// Pip positions: column (-1 left, 0 middle, 1 right) and height t from 0 (top
// row) to 1 (bottom row). Pips below the middle are printed upside down.
struct Pip {
    int column;
    double t;
};

std::vector<Pip> pipLayout(int value)
{
    const double third = 1.0 / 3.0;
    switch (value) {
    case 2: return {{0, 0}, {0, 1}};
    case 3: return {{0, 0}, {0, 0.5}, {0, 1}};
    case 4: return {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
    case 5: return {{-1, 0}, {1, 0}, {0, 0.5}, {-1, 1}, {1, 1}};
    case 6: return {{-1, 0}, {1, 0}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}};
    case 7: return {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {-1, 1}, {1, 1}};
    case 8: return {{-1, 0}, {1, 0}, {0, 0.25}, {-1, 0.5}, {1, 0.5}, {0, 0.75}, {-1, 1}, {1, 1}};
    case 9:
        return {{-1, 0}, {1, 0}, {-1, third}, {1, third}, {0, 0.5}, {-1, 2 * third}, {1, 2 * third}, {-1, 1}, {1, 1}};
    case 10:
        return {{-1, 0},         {1, 0},         {0, third / 2},     {-1, third}, {1, third},
                {-1, 2 * third}, {1, 2 * third}, {0, 1 - third / 2}, {-1, 1},     {1, 1}};
    default: return {{0, 0.5}};
    }
}

void drawPips(CardCanvas& card, int suit, int value)
{
    constexpr int pipMiddle = 35;
    constexpr int pipColumnStep = 14;
    constexpr int pipTop = 16;
    constexpr int pipBottom = 78;
    const Glyph& pip = pipGlyph(suit);
    const Inks inks{suitInk(suit)};
    for (const Pip& p : pipLayout(value)) {
        if (p.t > 0.5) {
            // Placed as its upright twin in the upper half, then turned.
            const int y = pipTop + static_cast<int>((1.0 - p.t) * (pipBottom - pipTop) + 0.5);
            // The column is negated because turning swaps left and right: the bottom-right pip {1,
            // 1} is stamped at x = 35 - 14 = 21 before it is turned.
            card.stampCentred(pip, pipMiddle - p.column * pipColumnStep, y, inks, true);
        } else {
            const int y = pipTop + static_cast<int>(p.t * (pipBottom - pipTop) + 0.5);
            card.stampCentred(pip, pipMiddle + p.column * pipColumnStep, y, inks, false);
        }
    }
}

void drawAce(CardCanvas& card, int suit)
{
    const Inks inks{suitInk(suit)};
    if (suit != Spades) {
        // Diamonds get a taller 23 x 29 sign, clubs and hearts 25 x 25, all centred at (35, 47).
        card.stampCentred(suitGlyph(suit, suit == Diamonds ? 23 : 25, suit == Diamonds ? 29 : 25), 35, 47, inks);
        return;
    }
    // The large ornamental spade: a black spade with a white inlaid line and
    // a small white spade at its heart. A denser card draws the same shapes
    // at its own size.
    const int n = card.scale();
    // Rasterised at n times each size, so a denser card gets a finer shape rather than an enlarged
    // one.
    const Mask big = rasteriseSymmetric(suitPath(Spades), 39 * n, 45 * n);
    const Mask inner = eroded(big, 3 * n);
    const Mask innerCore = eroded(big, 4 * n);
    // Integer halves of the size: at scale 1, left = 35 - 19 = 16 and top = 47 - 22 = 25; at scale
    // 2, 32 and 50.
    const int left = (35 - 39 / 2) * n;
    const int top = (47 - 45 / 2) * n;
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x) {
            if (!big.at(x, y)) continue;
            // The white line is the ring between the two erosions, n pixels wide, kept only in
            // rows above 34 n.
            const bool line = inner.at(x, y) && !innerCore.at(x, y) && y < 34 * n;
            card.setPixel(left + x, top + y, line ? Pal::White : Pal::Black);
        }
    // The small spade is stamped near the centre in white ink over the black one.
    Glyph heart = glyphFromMask(rasteriseSymmetric(suitPath(Spades), 11, 12), 'w');
    heart.shape = suitPath(Spades);
    heart.shapeInk = 'w';
    card.stampCentred(heart, 35, 44, inks);
}

} // namespace

QImage drawFace(int suit, int value, int scale)
{
    CardCanvas card(Pal::White, scale);
    if (value >= 11) {
        drawCourt(card, suit, value);
    } else if (value == 1) {
        drawAce(card, suit);
    } else {
        drawPips(card, suit, value);
    }
    // Drawn after the art, so the corner signs sit on top of it.
    drawIndex(card, suit, value);
    card.finishOutline();
    return card.image();
}

QImage drawJoker(int scale)
{
    CardCanvas card(Pal::White, scale);
    drawJokerArt(card);
    card.finishOutline();
    return card.image();
}

} // namespace assetgen
