// The layout scale: twips to pixels at it, each edge rounded so that what
// meets at one scale meets at every scale; the design's points at it; and a
// scale that is no scale (below 1, not a number) taken as 1.

#include "platform/graphics/layoutscale.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform;

namespace {

struct LayoutScaleScope {
    explicit LayoutScaleScope(double scale) { setLayoutScale(scale); }
    ~LayoutScaleScope() { setLayoutScale(1.0); }
};

TEST(LayoutScale, TwipsToPixels_roundsEachEdge_soNeighboursStillMeet)
{
    const struct {
        double scale;
        QRect twips;
        QRect pixels;
    } cases[] = {
        {1.0, {90, 105, 8250, 3570}, {6, 7, 550, 238}},
        {1.0, {210, 1893, 2025, 240}, {14, 126, 135, 16}},     // 126.2 to 142.2
        {1.5, {90, 105, 8250, 3570}, {9, 11, 825, 357}},       // 10.5 up to 11, 367.5 to 368
        {1.5, {6765, 3525, 1485, 375}, {677, 353, 148, 37}},   // a size of 148.5 is 148 between its edges
        {2.0, {210, 1893, 2025, 240}, {28, 252, 270, 32}},     // 252.4 to 284.4
        {1.25, {5190, 3465, 1065, 1425}, {433, 289, 88, 119}}, // 432.5 to 521.25, 288.75 to 407.5
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << ": " << c.twips.x() << "," << c.twips.y());
        const LayoutScaleScope scope(c.scale);
        EXPECT_EQ(pixelsFromTwips(c.twips), c.pixels);
    }
    // Cards side by side, 1065 twips apart, at a scale where a card is 88.75
    // pixels wide: each ends where the next begins.
    const LayoutScaleScope scope(1.25);
    for (int left = 0; left < 10 * 1065; left += 1065) {
        const QRect card = pixelsFromTwips(QRect(left, 0, 1065, 1425));
        EXPECT_EQ(card.right() + 1, pixelsFromTwips(QRect(left + 1065, 0, 1065, 1425)).left()) << left;
    }
}

TEST(LayoutScale, ScaledPixelsAndPoints_growWithTheScale_pointsOnlyByWhatTheScreenDoesNotGive)
{
    {
        const LayoutScaleScope scope(2.0);
        EXPECT_EQ(scaledRect(QRect(7, 9, 154, 72)), QRect(14, 18, 308, 144));
        EXPECT_EQ(scaledPixels(20), 40);
        EXPECT_DOUBLE_EQ(scaledPoints(8.25, 96), 16.5);
    }
    {
        // 144 dots per inch give points half as many pixels again already.
        const LayoutScaleScope scope(1.5);
        EXPECT_DOUBLE_EQ(scaledPoints(8.25, 144), 8.25);
        EXPECT_DOUBLE_EQ(scaledPoints(9, 96), 13.5);
        EXPECT_EQ(scaledPixels(20), 30);
    }
    EXPECT_DOUBLE_EQ(scaledPoints(6.75, 96), 6.75);
}

TEST(LayoutScale, AScaleBelowOneOrNotANumber_isOne)
{
    for (double wrong :
         {0.5, 0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(wrong);
        const LayoutScaleScope scope(wrong);
        EXPECT_EQ(layoutScale(), 1.0);
    }
    const LayoutScaleScope scope(1.75);
    EXPECT_EQ(layoutScale(), 1.75);
}

} // namespace
