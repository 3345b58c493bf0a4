#include "courtcards.h"

#include "artbook.h"
#include "suitshapes.h"

namespace assetgen {
namespace {

// The frame of the portraits: 47 x 77 around the card's centre, split by a
// line through the middle. Its interior above the line is 45 x 37, the size
// of a portrait half.
constexpr int frameLeft = 12;
constexpr int frameTop = 9;
constexpr int frameRight = 58;
constexpr int frameBottom = 85;
constexpr int middleRow = 47;

// Clothes differ by suit, so the four kings (and queens, jacks) are told apart
// at a glance as well as by their signs.
Inks courtInks(int suit)
{
    switch (suit) {
    case Clubs: return {suitInk(suit), Pal::Blue, Pal::Red, Pal::Yellow};
    case Diamonds: return {suitInk(suit), Pal::Red, Pal::Blue, Pal::Yellow};
    case Hearts: return {suitInk(suit), Pal::Purple, Pal::Red, Pal::Yellow};
    default: return {suitInk(suit), Pal::Blue, Pal::Yellow, Pal::Red};
    }
}

void drawFrame(CardCanvas& card, Pal ink)
{
    for (int x = frameLeft; x <= frameRight; ++x) {
        card.set(x, frameTop, ink);
        card.set(x, frameBottom, ink);
        card.set(x, middleRow, ink);
    }
    for (int y = frameTop; y <= frameBottom; ++y) {
        card.set(frameLeft, y, ink);
        card.set(frameRight, y, ink);
    }
}

void drawPortrait(CardCanvas& card, const Glyph& half, const Inks& inks)
{
    card.stamp(half, frameLeft + 1, frameTop + 1, inks, false);
    card.stamp(half, frameLeft + 1, frameTop + 1, inks, true);
}

// "JOKER" spelled downwards in the corners, where other cards have their index.
const Glyph& jokerLetter(int i)
{
    static const Glyph letters[5] = {
        {{"..XXX", "...X.", "...X.", "X..X.", ".XX.."}}, {{".XXX.", "X...X", "X...X", "X...X", ".XXX."}},
        {{"X..X.", "X.X..", "XX...", "X.X..", "X..X."}}, {{"XXXX.", "X....", "XXX..", "X....", "XXXX."}},
        {{"XXX..", "X..X.", "XXX..", "X.X..", "X..X."}},
    };
    return letters[i];
}

} // namespace

void drawCourt(CardCanvas& card, int suit, int value)
{
    const char* name = value == 11 ? "jack" : value == 12 ? "queen" : "king";
    const Inks inks = courtInks(suit);
    drawPortrait(card, artGlyph(name), inks);
    drawFrame(card, suitInk(suit));
    // The suit sign in the frame's top-left corner, and turned at the bottom right.
    for (bool turned : {false, true}) card.stamp(indexSuitGlyph(suit), frameLeft + 2, frameTop + 2, inks, turned);
}

void drawJokerArt(CardCanvas& card)
{
    drawPortrait(card, artGlyph("joker"), Inks{});
    drawFrame(card, Pal::Black);
    for (int i = 0; i < 5; ++i) {
        const Inks inks{i % 2 ? Pal::Black : Pal::Red};
        for (bool turned : {false, true}) card.stamp(jokerLetter(i), 4, 4 + 6 * i, inks, turned);
    }
}

} // namespace assetgen
