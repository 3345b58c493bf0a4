// The card sheet and card mask as delivered: geometry, palette and the colour
// rule the card drawing relies on, checked on every pixel of every cell.

#include "filereaders.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>

using assetgen_test::Bmp;

namespace {

constexpr int cellW = 74;
constexpr int cellH = 99;
constexpr int cardW = 71;
constexpr int cardH = 95;
constexpr std::uint32_t blackIndex = 0;
constexpr std::uint32_t darkRedIndex = 1;
constexpr std::uint32_t blueIndex = 12;
constexpr std::uint32_t whiteIndex = 15;

const std::vector<QRgb> sheetPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// The three outermost pixels of each corner of a card: white in the mask,
// black in every picture.
const std::array<std::pair<int, int>, 12> transparentCorners = {{
    {0, 0},
    {1, 0},
    {0, 1},
    {69, 0},
    {70, 0},
    {70, 1},
    {0, 93},
    {0, 94},
    {1, 94},
    {70, 93},
    {69, 94},
    {70, 94},
}};

Bmp load(const char* name)
{
    const QString path = QStringLiteral(CARDCTL_ASSET_DIR "/") + QLatin1String(name);
    std::string error;
    auto bmp = assetgen_test::parseBmp(assetgen_test::readAll(path), &error);
    if (!bmp) ADD_FAILURE() << path.toStdString() << ": " << error;
    return bmp.value_or(Bmp{});
}

const Bmp& sheet()
{
    static const Bmp s = load("cards.bmp");
    return s;
}

const Bmp& mask()
{
    static const Bmp m = load("cardmask.bmp");
    return m;
}

// Index of pixel (x, y) of the picture in cell (column, row).
std::uint32_t cardPixel(int column, int row, int x, int y)
{
    return sheet().at(column * cellW + 1 + x, row * cellH + 1 + y);
}

std::vector<std::uint32_t> picture(int column, int row)
{
    std::vector<std::uint32_t> p;
    for (int y = 0; y < cardH; ++y)
        for (int x = 0; x < cardW; ++x) p.push_back(cardPixel(column, row, x, y));
    return p;
}

} // namespace

TEST(CardSheet, Header_is1036x495FourBitsWithTheSixteenColoursInOrder)
{
    const Bmp& s = sheet();
    EXPECT_EQ(s.width, 1036);
    EXPECT_EQ(s.height, 495);
    EXPECT_EQ(s.bitsPerPixel, 4);
    EXPECT_EQ(s.palette, sheetPalette);
}

TEST(CardSheet, EveryPixelOutsideThePicturesIsBlack)
{
    const Bmp& s = sheet();
    ASSERT_EQ(s.width * s.height, 1036 * 495);
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const int cx = x % cellW;
            const int cy = y % cellH;
            const bool inPicture = cx >= 1 && cx <= cardW && cy >= 1 && cy <= cardH;
            if (!inPicture) {
                ASSERT_EQ(s.at(x, y), blackIndex)
                    << "first non-black pixel outside the pictures at (" << x << ", " << y << ")";
            }
        }
}

TEST(CardSheet, EveryPictureHasABlackOutlineAndRoundedBlackCorners)
{
    ASSERT_EQ(sheet().width, 1036);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 14; ++column) {
            for (int x = 0; x < cardW; ++x) {
                ASSERT_EQ(cardPixel(column, row, x, 0), blackIndex)
                    << "cell " << column << "," << row << " top x=" << x;
                ASSERT_EQ(cardPixel(column, row, x, cardH - 1), blackIndex)
                    << "cell " << column << "," << row << " bottom x=" << x;
            }
            for (int y = 0; y < cardH; ++y) {
                ASSERT_EQ(cardPixel(column, row, 0, y), blackIndex)
                    << "cell " << column << "," << row << " left y=" << y;
                ASSERT_EQ(cardPixel(column, row, cardW - 1, y), blackIndex)
                    << "cell " << column << "," << row << " right y=" << y;
            }
            // The pixel diagonally inside each corner rounds the outline.
            for (auto [x, y] : {std::pair{1, 1}, {69, 1}, {1, 93}, {69, 93}})
                ASSERT_EQ(cardPixel(column, row, x, y), blackIndex)
                    << "cell " << column << "," << row << " corner " << x << "," << y;
            // Inside the outline a picture is drawn, not left black.
            int drawn = 0;
            for (int y = 1; y < cardH - 1; ++y)
                for (int x = 1; x < cardW - 1; ++x) drawn += cardPixel(column, row, x, y) != blackIndex;
            ASSERT_GT(drawn, cardW * cardH / 4) << "cell " << column << "," << row << " is mostly black";
        }
}

TEST(CardMask, IsBlackExceptTheTwelveCornerPixels)
{
    const Bmp& m = mask();
    EXPECT_EQ(m.width, 72);
    EXPECT_EQ(m.height, 97);
    EXPECT_EQ(m.bitsPerPixel, 4);
    EXPECT_EQ(m.palette, sheetPalette);
    ASSERT_EQ(m.pixels.size(), 72u * 97u);
    const std::set<std::pair<int, int>> corners(transparentCorners.begin(), transparentCorners.end());
    int white = 0;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const std::uint32_t expected = corners.count({x, y}) ? whiteIndex : blackIndex;
            EXPECT_EQ(m.at(x, y), expected) << "at (" << x << ", " << y << ")";
            white += m.at(x, y) == whiteIndex;
        }
    EXPECT_EQ(white, 12);
}

// The drawing combines pictures with the background by exclusive or, so
// every place the mask lets the background through must be black in every
// picture. Read from the delivered mask, not from a list of our own.
TEST(CardSheet, PicturesAreBlackWhereverTheMaskIsTransparent)
{
    const Bmp& m = mask();
    ASSERT_EQ(m.pixels.size(), 72u * 97u);
    ASSERT_EQ(sheet().width, 1036);
    int checked = 0;
    for (int y = 0; y < cardH; ++y)
        for (int x = 0; x < cardW; ++x) {
            if (m.at(x, y) != whiteIndex) continue;
            ++checked;
            for (int row = 0; row < 5; ++row)
                for (int column = 0; column < 14; ++column)
                    ASSERT_EQ(cardPixel(column, row, x, y), blackIndex)
                        << "cell " << column << "," << row << " at mask pixel (" << x << ", " << y << ")";
        }
    EXPECT_EQ(checked, 12);
}

// Each face has its index in its suit's colour alone: black for clubs and
// spades, dark red for diamonds and hearts, on white; and the bottom-right
// index is the top-left one turned upside down.
TEST(CardSheet, FaceIndexIsInTheSuitColourAndRepeatedUpsideDown)
{
    ASSERT_EQ(sheet().width, 1036);
    const std::uint32_t inks[4] = {blackIndex, darkRedIndex, darkRedIndex, blackIndex};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 13; ++column) {
            int inked = 0;
            for (int y = 3; y <= 22; ++y)
                for (int x = 2; x <= 11; ++x) {
                    const std::uint32_t p = cardPixel(column, row, x, y);
                    ASSERT_TRUE(p == whiteIndex || p == inks[row])
                        << "cell " << column << "," << row << " index pixel (" << x << ", " << y << ") is " << p;
                    inked += p == inks[row];
                    ASSERT_EQ(cardPixel(column, row, cardW - 1 - x, cardH - 1 - y), p)
                        << "cell " << column << "," << row << " turned index differs at (" << x << ", " << y << ")";
                }
            EXPECT_GT(inked, 15) << "cell " << column << "," << row << " has no index";
        }
}

// A mistake in placing the cells shows up as two cells with the same picture.
TEST(CardSheet, FacesAndBacksAreAllDifferentAndTheJokerIsTheSameInEveryRow)
{
    ASSERT_EQ(sheet().width, 1036);
    std::set<std::vector<std::uint32_t>> seen;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 13; ++column)
            EXPECT_TRUE(seen.insert(picture(column, row)).second) << "cell " << column << "," << row << " repeats";
    for (int column = 0; column < 14; ++column)
        EXPECT_TRUE(seen.insert(picture(column, 4)).second) << "back " << column << " repeats";
    const auto joker = picture(13, 0);
    EXPECT_TRUE(seen.insert(joker).second) << "the Joker repeats another card";
    for (int row = 1; row < 4; ++row) EXPECT_EQ(picture(13, row), joker) << "Joker in row " << row;
}

TEST(CardSheet, CustomSlotBackIsPlainBlueWithAWhiteFrameOnePixelInside)
{
    ASSERT_EQ(sheet().width, 1036);
    for (int y = 1; y < cardH - 1; ++y)
        for (int x = 1; x < cardW - 1; ++x) {
            if ((x == 1 || x == 69) && (y == 1 || y == 93)) continue; // rounded corner
            const bool frame = (x == 2 || x == 68 || y == 2 || y == 92) && x >= 2 && x <= 68 && y >= 2 && y <= 92;
            ASSERT_EQ(cardPixel(13, 4, x, y), frame ? whiteIndex : blueIndex) << "at (" << x << ", " << y << ")";
        }
}

// White card ground: the faces' middle column of pixels, top and bottom
// margins between the index areas, is white on every face.
TEST(CardSheet, FacesHaveAWhiteGround)
{
    ASSERT_EQ(sheet().width, 1036);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 14; ++column)
            for (int x = 14; x <= 56; ++x) {
                ASSERT_EQ(cardPixel(column, row, x, 2), whiteIndex) << "cell " << column << "," << row << " x=" << x;
                ASSERT_EQ(cardPixel(column, row, x, 92), whiteIndex) << "cell " << column << "," << row << " x=" << x;
            }
}
