// The one conversion between pixels and HIMETRIC units: a half rounds away
// from zero, and what the range of int cannot hold is held to its ends.

#include "platform/graphics/himetric.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Himetric, PixelsToHimetric_roundsAHalfAwayFromZero_andHoldsToTheRangeOfInt)
{
    const struct {
        int pixels;
        double dotsPerInch;
        int himetric;
    } cases[] = {
        {71, 96, 1879},
        {95, 96, 2514},
        {0, 96, 0},
        // 952.5: away from zero, not to the even 952 nor down.
        {36, 96, 953},
        {-36, 96, -953},
        {71, 192, 939}, // 939.27
        // 2147483640 and 2147483666.46: the last that fits, the first that does not.
        {81164736, 96, 2147483640},
        {81164737, 96, 2147483647},
        {-81164737, 96, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels << " pixels at " << c.dotsPerInch);
        EXPECT_EQ(pixelsToHimetric(c.pixels, c.dotsPerInch), c.himetric);
    }
}

TEST(Himetric, HimetricToPixels_roundsAHalfAwayFromZero_andHoldsToTheRangeOfInt)
{
    const struct {
        int himetric;
        double dotsPerInch;
        int pixels;
    } cases[] = {
        {1879, 96, 71},
        {2514, 96, 95},
        // At 127 dots per inch a pixel is 20 units: 2.45, 2.5 and 2.55 pixels.
        {49, 127, 2},
        {50, 127, 3},
        {51, 127, 3},
        {-50, 127, -3},
        {2147483647, 5080, 2147483647},
        {-2147483647 - 1, 5080, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.himetric << " HIMETRIC at " << c.dotsPerInch);
        EXPECT_EQ(himetricToPixels(c.himetric, c.dotsPerInch), c.pixels);
    }
}
