// Sizes, depths and palettes of the game's pictures and the card library's
// toolbox picture, and the icon files for the window and for launchers.

#include "filereaders.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

struct PictureCase {
    const char* dir;
    const char* file;
    int width;
    int height;
    int bitsPerPixel;
};

const PictureCase pictures[] = {
    {CARDCTL_ASSET_DIR, "toolbox.bmp", 16, 15, 4},     {GAME_ASSET_DIR, "table-cloth.bmp", 640, 480, 24},
    {GAME_ASSET_DIR, "table-brick.bmp", 640, 480, 24}, {GAME_ASSET_DIR, "table-marble.bmp", 640, 480, 24},
    {GAME_ASSET_DIR, "table-wood.bmp", 640, 480, 24},  {GAME_ASSET_DIR, "title.bmp", 151, 69, 24},
    {GAME_ASSET_DIR, "customback.bmp", 71, 95, 24},    {GAME_ASSET_DIR, "maker.bmp", 156, 136, 24},
};

QString pathOf(const char* dir, const char* file)
{
    return QString::fromUtf8(dir) + QLatin1Char('/') + QLatin1String(file);
}

// Brightness statistics (0..255) of the part of a table picture the player
// sees: the mean, and the mean difference between neighbouring pixels, which
// a flat fill or a soft light across it keeps near zero.
struct Surface {
    double mean = 0;
    double grainy = 0;
};

Surface surfaceOf(const assetgen_test::Bmp& bmp)
{
    auto luma = [&](int x, int y) {
        const QRgb c = bmp.at(x, y);
        return 0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c);
    };
    Surface s;
    for (int y = 0; y < 453; ++y)
        for (int x = 0; x < 620; ++x) {
            s.mean += luma(x, y);
            s.grainy += std::abs(luma(x, y) - luma(x + 1, y)) + std::abs(luma(x, y) - luma(x, y + 1));
        }
    s.mean /= 620.0 * 453.0;
    s.grainy /= 620.0 * 453.0;
    return s;
}

} // namespace

TEST(Pictures, EachHasItsSizeAndDepth)
{
    for (const PictureCase& c : pictures) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto bmp = assetgen_test::parseBmp(assetgen_test::readAll(pathOf(c.dir, c.file)), &error);
        ASSERT_TRUE(bmp) << error;
        EXPECT_EQ(bmp->width, c.width);
        EXPECT_EQ(bmp->height, c.height);
        EXPECT_EQ(bmp->bitsPerPixel, c.bitsPerPixel);
    }
}

TEST(Pictures, ToolboxPictureUsesTheSixteenStandardColours)
{
    const auto bmp = assetgen_test::parseBmp(assetgen_test::readAll(pathOf(CARDCTL_ASSET_DIR, "toolbox.bmp")));
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->palette.size(), 16u);
    EXPECT_EQ(bmp->palette[0], qRgb(0, 0, 0));
    EXPECT_EQ(bmp->palette[7], qRgb(192, 192, 192));
    EXPECT_EQ(bmp->palette[15], qRgb(255, 255, 255));
}

// The table pictures must look like surfaces, not flat fills, and keep the
// rule texts readable: white on the dark cloth, brick and marble, black on
// the light wood.
TEST(Pictures, TablePicturesAreTexturedAndDarkOrLightAsTheirTextNeeds)
{
    struct TableCase {
        const char* file;
        bool lightText;
    };
    for (const TableCase& c : {TableCase{"table-cloth.bmp", true}, TableCase{"table-brick.bmp", true},
                               TableCase{"table-marble.bmp", true}, TableCase{"table-wood.bmp", false}}) {
        SCOPED_TRACE(c.file);
        const auto bmp = assetgen_test::parseBmp(assetgen_test::readAll(pathOf(GAME_ASSET_DIR, c.file)));
        ASSERT_TRUE(bmp);
        const Surface s = surfaceOf(*bmp);
        EXPECT_GT(s.grainy, 1.5) << "too smooth for a texture";
        if (c.lightText) EXPECT_LT(s.mean, 110.0);
        else EXPECT_GT(s.mean, 140.0);
    }
}

TEST(Pictures, CustomBackHasTheCardOutlineAndALightGround)
{
    const auto bmp = assetgen_test::parseBmp(assetgen_test::readAll(pathOf(GAME_ASSET_DIR, "customback.bmp")));
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->width, 71);
    for (auto [x, y] : {std::pair{0, 0}, {1, 1}, {70, 0}, {69, 93}, {35, 0}, {0, 47}, {70, 47}, {35, 94}})
        EXPECT_EQ(bmp->at(x, y), qRgb(0, 0, 0)) << "(" << x << ", " << y << ")";
    const QRgb ground = bmp->at(2, 47);
    EXPECT_GT(qGray(ground), 200);
}

TEST(Pictures, WindowIconHoldsSixteenAndThirtyTwoInSixteenAnd256Colours)
{
    std::string error;
    const auto entries = assetgen_test::parseIco(assetgen_test::readAll(pathOf(GAME_ASSET_DIR, "vorbix.ico")), &error);
    ASSERT_TRUE(entries) << error;
    std::set<std::pair<int, int>> kinds;
    for (const auto& e : *entries) {
        EXPECT_EQ(e.width, e.height);
        kinds.insert({e.width, e.bitsPerPixel});
    }
    EXPECT_EQ(kinds, (std::set<std::pair<int, int>>{{16, 4}, {16, 8}, {32, 4}, {32, 8}}));
}

TEST(Pictures, LauncherIconsAreSquarePngsWithTransparentCorners)
{
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage icon(QStringLiteral(GAME_ASSET_DIR "/vorbix-%1.png").arg(size));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    }
}
