#include "platform/graphics/color.h"
#include "platform/graphics/syscolors.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class TranslateColor : public ::testing::Test {
protected:
    void TearDown() override { resetSystemColors(); }
};

constexpr QRgb unsetRgb = 0x12345678;

} // namespace

TEST_F(TranslateColor, ResolvesEachKindOfValue)
{
    struct Case {
        OleColor color;
        QRgb rgb;
    };
    for (const Case& c : {
             Case{0x8000000F, 0xFFC0C0C0}, // button face
             Case{0x80000005, 0xFFFFFFFF}, // window
             Case{0x80000008, 0xFF000000}, // window text
             Case{0x80000010, 0xFF808080}, // button shadow
             Case{0x80000014, 0xFFFFFFFF}, // 3D highlight
             Case{0x80000015, 0xFF000000}, // 3D dark shadow
             Case{0x8000001E, 0xFFC0C0C0}, // menu bar, the last index
             Case{0x000000FF, 0xFFFF0000}, // ColorRef red
             Case{0x00FF0000, 0xFF0000FF}, // ColorRef blue
             Case{0x00563412, 0xFF123456},
             Case{0x02563412, 0xFF123456}, // palette-relative, read as RGB
             Case{0x01000009, 0xFFFF0000}, // default palette: bright red
             Case{0x0100000F, 0xFFFFFFFF},
         }) {
        QRgb rgb = unsetRgb;
        EXPECT_EQ(translateColor(c.color, &rgb), S_OK) << std::hex << c.color;
        EXPECT_EQ(rgb, c.rgb) << std::hex << c.color;
    }
}

TEST_F(TranslateColor, RejectsInvalidValues_leavingTheResultAlone)
{
    for (const OleColor bad : {0x8000001Fu, 0x80000100u, 0x80FFFFFFu, 0x01000010u, 0x01010000u, 0x03000000u,
                               0x40000000u, 0xFF000000u, 0x81000000u}) {
        QRgb rgb = unsetRgb;
        EXPECT_EQ(translateColor(bad, &rgb), E_INVALIDARG) << std::hex << bad;
        EXPECT_EQ(rgb, unsetRgb) << std::hex << bad;
    }
    EXPECT_EQ(translateColor(0, nullptr), E_POINTER);
}

TEST_F(TranslateColor, FollowsAChangedSystemColour)
{
    ASSERT_TRUE(setSystemColor(COLOR_BTNFACE, 0xFF336699));
    QRgb rgb = unsetRgb;
    ASSERT_EQ(translateColor(systemColorReference(COLOR_BTNFACE), &rgb), S_OK);
    EXPECT_EQ(rgb, 0xFF336699u);
    EXPECT_EQ(systemColor(COLOR_WINDOW), 0xFFFFFFFFu); // the others stay

    resetSystemColors();
    EXPECT_EQ(systemColor(COLOR_BTNFACE), 0xFFC0C0C0u);

    EXPECT_FALSE(setSystemColor(systemColorCount, 0xFF336699));
    EXPECT_FALSE(setSystemColor(-1, 0xFF336699));
}

TEST(ColorRef, ConvertsToAndFromQRgb)
{
    EXPECT_EQ(std::uint32_t(colorRef(0x12, 0x34, 0x56)), 0x00563412u);
    EXPECT_EQ(colorRefToRgb(colorRef(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(rgbToColorRef(0x80123456), colorRef(0x12, 0x34, 0x56));
}
