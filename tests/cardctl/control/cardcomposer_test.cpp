// The composition where the control cannot reach it: a card whose sheet or
// mask could not be loaded; the art a density draws from, and a card brought
// to a density between two scales of art.

#include "tests/cardctl/support/cardreference.h"

#include "cardctl/control/cardcomposer.h"

using namespace cardcompose;
using namespace cardtest;
using namespace platform;

TEST(CardComposer, MissingSheet_showsAPlaceholderCard_withItsCornersCut)
{
    const CardReference reference;
    ASSERT_TRUE(reference.loaded());
    constexpr QRgb corner = 0xFF336699u;
    for (const bool withMask : {true, false}) {
        SCOPED_TRACE(withMask ? "with the mask" : "without the mask");
        CardImages images;
        images.mask = withMask ? &reference.mask : nullptr;
        const Bitmap card = composeCard({0, 1, 0}, QSize(71, 95), corner, images);
        ASSERT_EQ(card.size(), QSize(71, 95));
        EXPECT_EQ(card.pixel(35, 47), 0xFFC0C0C0u); // light grey, opaque
        EXPECT_EQ(card.pixel(35, 0), 0xFF000000u);  // its outline
        for (const QPoint& p : maskCorners) EXPECT_EQ(card.pixel(p.x(), p.y()), withMask ? corner : 0xFF000000u);
    }
}

TEST(CardComposer, MissingMask_drawsTheCardWithoutCuttingItsCorners)
{
    const CardReference reference;
    ASSERT_TRUE(reference.loaded());
    const Bitmap cell = Bitmap::fromImage(reference.sheet.image().copy(889, 199, 71, 95));
    CardImages images;
    images.cell = &cell;
    const Bitmap card = composeCard({2, 13, 0}, QSize(71, 95), 0xFF336699u, images);
    for (int y = 0; y < 95; ++y)
        for (int x = 0; x < 71; ++x)
            ASSERT_EQ(card.pixel(x, y), reference.sheet.pixel(889 + x, 199 + y)) << x << "," << y;
}

TEST(CardComposer, NothingToDraw_givesANullImage)
{
    EXPECT_TRUE(composeCard({}, QSize(0, 95), 0, {}).isNull());
    EXPECT_TRUE(composeCard({}, QSize(71, -1), 0, {}).isNull());
}

// The art a density draws from: the card's own up to 1, the next whole scale
// above (1.5 from that of 2), that of 3 beyond 3; and the card sizes a layout
// scale gives Autosize.
TEST(CardComposer, ArtScaleAndCardSize_followTheDensityAndTheLayoutScale)
{
    const struct {
        double density;
        int art;
    } scales[] = {{0.5, 1}, {1.0, 1},       {1.0000001, 1}, {1.25, 2}, {1.5, 2},
                  {2.0, 2}, {2.0000001, 2}, {2.25, 3},      {3.0, 3},  {4.0, 3}};
    for (const auto& s : scales) EXPECT_EQ(artScaleFor(s.density), s.art) << s.density;
    EXPECT_EQ(cardSizeAt(1.0), QSize(71, 95));
    EXPECT_EQ(cardSizeAt(1.5), QSize(107, 143)); // 106.5 and 142.5, a half away from zero
    EXPECT_EQ(cardSizeAt(2.0), QSize(142, 190));
    EXPECT_EQ(decideAutosize(QSize(107, 143), true, cardSizeAt(1.5)).resize, false);
    EXPECT_EQ(decideAutosize(QSize(71, 95), true, cardSizeAt(1.5)).drawSize, QSize(107, 143));
}

// A composed card brought to a density between two scales is reduced by
// averaging: a black and white card pixel pattern of 2 x 2 blocks reduced to
// three quarters gives greys that keep the ink, and a card already of the
// size is the same card.
TEST(CardComposer, ResampleCard_reducesByAveraging_andLeavesACardOfTheSizeAsItIs)
{
    Bitmap card(142, 190);
    for (int y = 0; y < 190; ++y)
        for (int x = 0; x < 142; ++x) card.setPixel(x, y, (x / 2 + y / 2) % 2 ? 0xFF000000u : 0xFFFFFFFFu);
    EXPECT_EQ(resampleCard(card, QSize(142, 190)), card);
    const Bitmap reduced = resampleCard(card, QSize(107, 143));
    ASSERT_EQ(reduced.size(), QSize(107, 143));
    double ink = 0;
    int greys = 0;
    for (int y = 0; y < 143; ++y)
        for (int x = 0; x < 107; ++x) {
            const int g = qGray(reduced.pixel(x, y));
            ink += (255 - g) / 255.0;
            greys += g > 10 && g < 245;
        }
    EXPECT_NEAR(ink / (107 * 143), 0.5, 0.02) << "half the card is ink, reduced or not";
    EXPECT_GT(greys, 107 * 143 / 4) << "edges between card pixels fall inside device pixels";
}
