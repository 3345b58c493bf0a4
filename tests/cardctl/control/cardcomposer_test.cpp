// The composition where the control cannot reach it: a card whose sheet or
// mask could not be loaded.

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
        EXPECT_EQ(card.pixel(35, 0), 0xFF000000u); // its outline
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
        for (int x = 0; x < 71; ++x) ASSERT_EQ(card.pixel(x, y), reference.sheet.pixel(889 + x, 199 + y)) << x << "," << y;
}

TEST(CardComposer, NothingToDraw_givesANullImage)
{
    EXPECT_TRUE(composeCard({}, QSize(0, 95), 0, {}).isNull());
    EXPECT_TRUE(composeCard({}, QSize(71, -1), 0, {}).isNull());
}
