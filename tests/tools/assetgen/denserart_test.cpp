// The art for denser screens as delivered: the card sheet and mask at 2 and
// 3 pixels to the card pixel keep the geometry, the palette and the colour
// rule of the sheet of scale 1 at every length times the scale, and each card
// is drawn at that size rather than enlarged; the table pictures, the title
// logo and the maker's picture come at 2 and 3 times their size.

#include "filereaders.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using assetgen_test::Bmp;

namespace {

constexpr int cellW = 74;
constexpr int cellH = 99;
constexpr int cardW = 71;
constexpr int cardH = 95;
constexpr std::uint32_t blackIndex = 0;
constexpr std::uint32_t whiteIndex = 15;

Bmp load(const QString& name)
{
    const QString path = QStringLiteral(CARDCTL_ASSET_DIR "/") + name;
    std::string error;
    auto bmp = assetgen_test::parseBmp(assetgen_test::readAll(path), &error);
    if (!bmp) ADD_FAILURE() << path.toStdString() << ": " << error;
    return bmp.value_or(Bmp{});
}

struct Art {
    int scale;
    Bmp sheet;
    Bmp mask;
    // Pixel (x, y) of the card in cell (column, row), at the art's scale.
    std::uint32_t card(int column, int row, int x, int y) const
    {
        return sheet.at((column * cellW + 1) * scale + x, (row * cellH + 1) * scale + y);
    }
};

const Art& art(int scale)
{
    static const Art two{2, load(QStringLiteral("cards-2x.bmp")), load(QStringLiteral("cardmask-2x.bmp"))};
    static const Art three{3, load(QStringLiteral("cards-3x.bmp")), load(QStringLiteral("cardmask-3x.bmp"))};
    return scale == 2 ? two : three;
}

const Bmp& single()
{
    static const Bmp s = load(QStringLiteral("cards.bmp"));
    return s;
}

// The corners a card of `scale` cuts away: pixels whose centre lies outside
// a quarter circle of 3.5 card pixels in the corner. At scale 1 these are the
// twelve pixels of the mask of scale 1.
bool cutAway(int x, int y, int scale)
{
    const double r = 3.5 * scale;
    const double w = cardW * scale, h = cardH * scale;
    const double px = x + 0.5, py = y + 0.5;
    if (!((px < r || px > w - r) && (py < r || py > h - r))) return false;
    const double cx = px < r ? r : w - r;
    const double cy = py < r ? r : h - r;
    return std::hypot(px - cx, py - cy) > r;
}

} // namespace

TEST(DenserCardArt, TheCornerRule_cutsTheTwelvePixelsOfTheMaskAtScaleOne)
{
    const Bmp m = load(QStringLiteral("cardmask.bmp"));
    ASSERT_EQ(m.width, 72);
    for (int y = 0; y < cardH; ++y)
        for (int x = 0; x < cardW; ++x)
            EXPECT_EQ(m.at(x, y) == whiteIndex, cutAway(x, y, 1)) << "at (" << x << ", " << y << ")";
}

TEST(DenserCardArt, SheetAndMask_haveEveryLengthTimesTheScale_inTheSixteenColours)
{
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const Art& a = art(scale);
        EXPECT_EQ(a.sheet.width, 1036 * scale);
        EXPECT_EQ(a.sheet.height, 495 * scale);
        EXPECT_EQ(a.sheet.bitsPerPixel, 4);
        EXPECT_EQ(a.sheet.palette, single().palette);
        EXPECT_EQ(a.mask.width, 72 * scale);
        EXPECT_EQ(a.mask.height, 97 * scale);
        EXPECT_EQ(a.mask.bitsPerPixel, 4);
        EXPECT_EQ(a.mask.palette, single().palette);
    }
}

// The rules the card's drawing relies on, at every scale: the mask is white
// exactly where the rounded corners are cut away and black elsewhere; every
// card is black wherever its mask is white (the exclusive or leaves the
// corner colour there), and so is everything outside the cards.
TEST(DenserCardArt, RasterRulesHold_maskCutsTheCorners_sheetBlackThereAndOutsideTheCards)
{
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const Art& a = art(scale);
        ASSERT_EQ(a.mask.width, 72 * scale);
        ASSERT_EQ(a.sheet.width, 1036 * scale);
        int white = 0;
        for (int y = 0; y < a.mask.height; ++y)
            for (int x = 0; x < a.mask.width; ++x) {
                const bool inCard = x < cardW * scale && y < cardH * scale;
                const std::uint32_t expected = inCard && cutAway(x, y, scale) ? whiteIndex : blackIndex;
                ASSERT_EQ(a.mask.at(x, y), expected) << "mask at (" << x << ", " << y << ")";
                white += expected == whiteIndex;
            }
        EXPECT_GT(white, 12) << "the corners round over more pixels as they grow";
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 14; ++column)
                for (int y = 0; y < cardH * scale; ++y)
                    for (int x = 0; x < cardW * scale; ++x)
                        if (cutAway(x, y, scale)) {
                            ASSERT_EQ(a.card(column, row, x, y), blackIndex)
                                << "cell " << column << "," << row << " at (" << x << ", " << y << ")";
                        }
        for (int y = 0; y < a.sheet.height; ++y)
            for (int x = 0; x < a.sheet.width; ++x) {
                const int cx = x % (cellW * scale), cy = y % (cellH * scale);
                const bool inPicture =
                    cx >= scale && cx < (cardW + 1) * scale && cy >= scale && cy < (cardH + 1) * scale;
                if (!inPicture) {
                    ASSERT_EQ(a.sheet.at(x, y), blackIndex) << "outside the pictures at (" << x << ", " << y << ")";
                }
            }
    }
}

// Each card is drawn at the art's size, not enlarged from scale 1. An
// enlarged card repeats each card pixel over a block of the scale's size; a
// card drawn at the scale has detail finer than that block wherever an edge
// runs other than along the card pixels' grid: the rounded strokes of the
// index and the signs, the portraits' diagonals, the drawn backs. Away from
// the rounded corners every face, the Joker and those backs have many blocks
// of more than one colour. The backs of whole-pixel stripes (the checks, the
// plain blue) are the same stripes at any size: they have none, and away from
// their corners they are the card of scale 1 enlarged.
TEST(DenserCardArt, EachCardIsDrawnAtTheScale_notTheCardOfScaleOneEnlarged)
{
    ASSERT_EQ(single().width, 1036);
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        const Art& a = art(scale);
        ASSERT_EQ(a.sheet.width, 1036 * scale);
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 14; ++column) {
                int mixed = 0, differing = 0;
                for (int by = 0; by < cardH; ++by)
                    for (int bx = 0; bx < cardW; ++bx) {
                        const bool nearCorner = (bx < 5 || bx >= cardW - 5) && (by < 5 || by >= cardH - 5);
                        if (nearCorner) continue;
                        const std::uint32_t enlarged = single().at(column * cellW + 1 + bx, row * cellH + 1 + by);
                        bool blockMixed = false;
                        for (int y = 0; y < scale; ++y)
                            for (int x = 0; x < scale; ++x) {
                                const std::uint32_t p = a.card(column, row, bx * scale + x, by * scale + y);
                                blockMixed = blockMixed || p != a.card(column, row, bx * scale, by * scale);
                                differing += p != enlarged;
                            }
                        mixed += blockMixed;
                    }
                const bool stripes = row == 4 && (column == 0 || column == 1 || column == 13);
                if (stripes) {
                    EXPECT_EQ(mixed, 0) << "back " << column;
                    EXPECT_EQ(differing, 0) << "back " << column << " differs away from its corners";
                } else {
                    EXPECT_GE(mixed, 40) << "cell " << column << "," << row << ": only " << mixed
                                         << " blocks hold detail finer than a card pixel";
                }
            }
    }
}

TEST(DenserPictures, ComeAtTwiceAndThreeTimesTheirSize)
{
    const struct {
        const char* name;
        const char* extension;
        QSize size;
    } pictures[] = {
        {"table-cloth", "jpg", {640, 480}}, {"table-brick", "jpg", {640, 480}}, {"table-marble", "jpg", {640, 480}},
        {"table-wood", "jpg", {640, 480}},  {"title", "png", {151, 69}},        {"maker", "png", {156, 136}},
    };
    for (const auto& p : pictures) {
        const QImage single(QStringLiteral(GAME_ASSET_DIR "/%1.bmp").arg(QLatin1String(p.name)));
        ASSERT_EQ(single.size(), p.size) << p.name;
        for (int scale : {2, 3}) {
            SCOPED_TRACE(testing::Message() << p.name << " at " << scale);
            const QImage denser(QStringLiteral(GAME_ASSET_DIR "/%1-%2x.%3")
                                    .arg(QLatin1String(p.name))
                                    .arg(scale)
                                    .arg(QLatin1String(p.extension)));
            ASSERT_EQ(denser.size(), p.size * scale);
            // The same picture: reduced to its size, close to the picture of
            // scale 1 on average.
            const QImage reduced = denser.scaled(p.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                       .convertToFormat(QImage::Format_RGB32);
            const QImage original = single.convertToFormat(QImage::Format_RGB32);
            double difference = 0;
            for (int y = 0; y < p.size.height(); ++y)
                for (int x = 0; x < p.size.width(); ++x)
                    difference += std::abs(qGray(reduced.pixel(x, y)) - qGray(original.pixel(x, y)));
            EXPECT_LT(difference / (p.size.width() * p.size.height()), 12.0);
        }
    }
}
