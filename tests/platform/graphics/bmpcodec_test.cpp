/*
 * Builds BMP bytes by hand, field by field in little-endian order. Checks loadBmp and inspectBmp
 * on every supported bit depth, on both row orders and on file and resource layouts. Checks that
 * damaged or oversized data gets a specific BmpError and leaves the output untouched. Checks that
 * loadBmpRegion matches the whole image, and that saveBmp and savePalettizedBmp write bytes that
 * match the fixtures and read back the same.
 */
#include "platform/graphics/bmpcodec.h"

#include "platform/graphics/color.h"

#include "pixelcheck.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

using namespace platform;
using graphicstest::bitmapOf;
using graphicstest::pixelsMatch;

namespace {

QByteArray bytes(std::initializer_list<unsigned> values)
{
    QByteArray out;
    // Each value is cut to its low byte.
    for (const unsigned v : values) out.append(char(v));
    return out;
}
QByteArray le16(unsigned v)
{
    // Low byte first: 0x1234 gives 0x34, 0x12.
    return bytes({v & 0xFF, v >> 8 & 0xFF});
}
QByteArray le32(std::uint32_t v)
{
    // The low half comes first, so 0x12345678 gives 78 56 34 12.
    return le16(v & 0xFFFF) + le16(v >> 16);
}

// A 40-byte info header, field by field.
QByteArray infoHeader(std::int32_t width, std::int32_t height, unsigned bitsPerPixel, std::uint32_t coloursUsed,
                      std::uint32_t imageSize)
{
    // Fields in order: header size 40, width, height, one plane, bits per pixel, compression 0,
    // image size, two resolution fields, colours used, colours important. A negative height casts
    // to its two's complement, which marks a top-down image.
    return le32(40) + le32(std::uint32_t(width)) + le32(std::uint32_t(height)) + le16(1) + le16(bitsPerPixel) + le32(0)
        + le32(imageSize) + le32(0) + le32(0) + le32(coloursUsed) + le32(0);
}

// Prefixes the 14-byte file header, pixels right after the colour table.
QByteArray withFileHeader(const QByteArray& resource, std::uint32_t tableBytes)
{
    // The file size is 14 plus the rest. The pixel offset points just past the headers and table:
    // for file4 it is 14 + 40 + 16 = 70.
    return QByteArray("BM", 2) + le32(std::uint32_t(14 + resource.size())) + le32(0) + le32(14 + 40 + tableBytes)
        + resource;
}

// ARGB values with full alpha.
constexpr QRgb redRgb = 0xFFFF0000, blueRgb = 0xFF0000FF, oddRgb = 0xFF123456, blackRgb = 0xFF000000;

// The 4-bit fixture: 3 by 2 pixels, a colour table of four entries (stored
// blue, green, red, 0), rows padded to four bytes.
//   top row:    red  blue  odd
//   bottom row: odd  black red
const QByteArray table4 = bytes({0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0x56, 0x34, 0x12, 0});
// Pixels use 4 bits each, high nibble first. 0x12 gives entries 1 and 2 (red, blue), 0x30 gives
// entry 3 (odd) plus an unused nibble. Two zero bytes pad the row to four.
const QByteArray topRow4 = bytes({0x12, 0x30, 0, 0});
const QByteArray bottomRow4 = bytes({0x30, 0x10, 0, 0});
// Bottom-up order stores the bottom row first. The image size is two 4-byte rows, 8.
const QByteArray resource4 = infoHeader(3, 2, 4, 4, 8) + table4 + bottomRow4 + topRow4;
const QByteArray file4 = withFileHeader(resource4, 16);
const std::vector<QRgb> fixturePixels = {redRgb, blueRgb, oddRgb, oddRgb, blackRgb, redRgb};

QRgb fixturePixel(int x, int y)
{
    // Row-major: (2, 1) is index 5, red.
    return fixturePixels[std::size_t(y * 3 + x)];
}

QByteArray patched(QByteArray data, int at, const QByteArray& value)
{
    // Overwrites in place without changing the length.
    data.replace(at, value.size(), value);
    return data;
}

} // namespace

TEST(LoadBmp, ReadsThe4BitFixture_inEveryLayout)
{
    struct Case {
        const char* name;
        QByteArray data;
    };
    // The pixel offset below is 14 + 40 + 16 + 3, skipping these bytes. The file size field is 0,
    // and the image still loads.
    const QByteArray gap = bytes({0xEE, 0xEE, 0xEE}); // between table and pixels, skipped by the offset
    const std::vector<Case> cases = {
        {"file, bottom-up", file4},
        {"resource, bottom-up", resource4},
        {"resource, top-down", infoHeader(3, -2, 4, 4, 8) + table4 + topRow4 + bottomRow4},
        {"file, pixels after a gap",
         QByteArray("BM", 2) + le32(0) + le32(0) + le32(14 + 40 + 16 + 3) + infoHeader(3, 2, 4, 4, 8) + table4 + gap
             + bottomRow4 + topRow4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpImage image;
        ASSERT_EQ(loadBmp(c.data, image), BmpError::None);
        EXPECT_EQ(image.bitsPerPixel, 4);
        // Palette entries keep their stored order.
        EXPECT_EQ(image.palette, (std::vector<QRgb>{blackRgb, redRgb, blueRgb, oddRgb}));
        ASSERT_EQ(image.bitmap.size(), QSize(3, 2));
        EXPECT_TRUE(pixelsMatch(image.bitmap, fixturePixel));
    }
}

TEST(LoadBmp, ReadsEveryBitDepth)
{
    struct Case {
        const char* name;
        QByteArray data;
        int width, height;
        std::vector<QRgb> pixels;
    };
    // Two entries, black and white. Colours used is passed as 0 for this table.
    const QByteArray twoColours = bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0});
    const std::vector<Case> cases = {
        // Nine pixels cross a byte: 1011 0001 1(000 0000).
        {"1 bit",
         infoHeader(9, 1, 1, 0, 4) + twoColours + bytes({0xB1, 0x80, 0, 0}),
         9,
         1,
         {~0u, blackRgb, ~0u, ~0u, blackRgb, blackRgb, blackRgb, ~0u, ~0u}},
        {"8 bit",
         infoHeader(2, 1, 8, 3, 4) + bytes({0, 0, 0, 0, 0x56, 0x34, 0x12, 0, 0xFF, 0, 0, 0}) + bytes({2, 1, 0, 0}),
         2,
         1,
         {blueRgb, oddRgb}},
        {"24 bit, padded rows, bottom-up",
         infoHeader(2, 2, 24, 0, 16) + bytes({0x56, 0x34, 0x12, 0, 0, 0xFF, 0, 0})
             + bytes({0, 0, 0xFF, 0xFF, 0, 0, 0, 0}),
         2,
         2,
         {redRgb, blueRgb, oddRgb, redRgb}},
        {"32 bit, fourth byte ignored", infoHeader(1, 1, 32, 0, 4) + bytes({0x56, 0x34, 0x12, 0x7F}), 1, 1, {oddRgb}},
        {"32 bit, three pixels, every fourth byte set",
         infoHeader(3, 1, 32, 0, 12) + bytes({0x56, 0x34, 0x12, 0x7F, 0, 0, 0xFF, 0x80, 0xFF, 0, 0, 0x01}),
         3,
         1,
         {oddRgb, redRgb, blueRgb}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpImage image;
        ASSERT_EQ(loadBmp(c.data, image), BmpError::None);
        ASSERT_EQ(image.bitmap.size(), QSize(c.width, c.height));
        EXPECT_TRUE(pixelsMatch(image.bitmap, [&](int x, int y) { return c.pixels[std::size_t(y * c.width + x)]; }));
    }
}

// Offsets in file4: pixel offset 10, header size 14, width 18, height 22, planes 26, bits 28,
// compression 30, colours used 46. Colours used 3 puts the odd pixels' entry 3 outside the table.
// 4000 squared passes the size check but lacks pixels, so it is Truncated, while 16384 squared is
// TooLarge.
TEST(LoadBmp, RejectsDamagedImages_withoutTouchingTheResult)
{
    struct Case {
        const char* name;
        QByteArray data;
        BmpError error;
    };
    // Field offsets in the file form: the info header starts at 14.
    const std::vector<Case> cases = {
        {"empty", QByteArray(), BmpError::Truncated},
        {"file header only", file4.left(14), BmpError::Truncated},
        {"info header cut", file4.left(30), BmpError::Truncated},
        {"colour table cut", file4.left(14 + 40 + 10), BmpError::Truncated},
        {"last row cut", file4.left(file4.size() - 1), BmpError::Truncated},
        {"resource without its last byte", resource4.chopped(1), BmpError::Truncated},
        {"unknown header size", patched(file4, 14, le32(39)), BmpError::Malformed},
        {"old core header", patched(file4, 14, le32(12)), BmpError::Unsupported},
        {"zero width", patched(file4, 18, le32(0)), BmpError::Malformed},
        {"negative width", patched(file4, 18, le32(std::uint32_t(-3))), BmpError::Malformed},
        {"zero height", patched(file4, 22, le32(0)), BmpError::Malformed},
        {"two planes", patched(file4, 26, le16(2)), BmpError::Malformed},
        {"16 bits per pixel", patched(file4, 28, le16(16)), BmpError::Unsupported},
        {"3 bits per pixel", patched(file4, 28, le16(3)), BmpError::Unsupported},
        {"run-length compressed", patched(file4, 30, le32(2)), BmpError::Unsupported},
        {"colour table longer than 16", patched(file4, 46, le32(17)), BmpError::Malformed},
        {"pixel beyond a 3-entry table", patched(file4, 46, le32(3)), BmpError::Malformed},
        {"pixel offset inside the headers", patched(file4, 10, le32(20)), BmpError::Malformed},
        {"pixel offset past the end", patched(file4, 10, le32(std::uint32_t(file4.size() + 1))), BmpError::Truncated},
        {"pixel offset 4 GiB", patched(file4, 10, le32(0xFFFFFFFF)), BmpError::Truncated},
        {"width beyond the limit", patched(file4, 18, le32(100000)), BmpError::TooLarge},
        {"height of INT_MIN", patched(file4, 22, le32(0x80000000u)), BmpError::TooLarge},
        {"16384 squared", patched(patched(file4, 18, le32(16384)), 22, le32(16384)), BmpError::TooLarge},
        {"4000 squared, pixels missing", patched(patched(file4, 18, le32(4000)), 22, le32(4000)), BmpError::Truncated},
    };
    // Each case starts from this marker, depth 99 and a one-entry palette, so any write on failure
    // shows in the checks below.
    const Bitmap marker = bitmapOf(1, 1, {oddRgb});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BmpImage image{marker, 99, {redRgb}};
        // The second call only supplies the error text for a failure message.
        EXPECT_EQ(loadBmp(c.data, image), c.error) << bmpErrorText(loadBmp(c.data, image));
        EXPECT_EQ(image.bitmap, marker);
        EXPECT_EQ(image.bitsPerPixel, 99);
        EXPECT_EQ(image.palette, std::vector<QRgb>{redRgb});
    }
}

// Inspecting sees what the headers and lengths say, never the pixels: it
// refuses every damaged image above as loading does, but passes a pixel beyond
// the colour table (found by fuzzing, where the two were taken to agree).
TEST(InspectBmp, RefusesAsLoadingDoes_butForPixelsItNeverDecodes)
{
    // Colours used 3 leaves entry 3 out of the table. Only decoding the pixels reveals that, so
    // inspecting passes and loading fails.
    const QByteArray pixelBeyondTable = patched(file4, 46, le32(3));
    QSize size;
    EXPECT_EQ(inspectBmp(pixelBeyondTable, size), BmpError::None);
    EXPECT_EQ(size, QSize(3, 2));
    BmpImage image;
    EXPECT_EQ(loadBmp(pixelBeyondTable, image), BmpError::Malformed);

    const std::pair<QByteArray, BmpError> damaged[] = {
        {file4.left(30), BmpError::Truncated},
        {patched(file4, 14, le32(39)), BmpError::Malformed},
        {patched(file4, 30, le32(2)), BmpError::Unsupported},
        {patched(file4, 18, le32(100000)), BmpError::TooLarge},
    };
    // For headers and lengths, both calls give the same error.
    for (const auto& [data, error] : damaged) {
        EXPECT_EQ(inspectBmp(data, size), error);
        EXPECT_EQ(loadBmp(data, image), error);
    }
}

TEST(LoadBmp, RejectsEveryTruncation)
{
    for (const QByteArray& whole : {file4, resource4}) {
        // Every proper prefix, from zero bytes to one short of the whole.
        for (qsizetype length = 0; length < whole.size(); ++length) {
            BmpImage image;
            // A view over the prefix, so no copy is made.
            EXPECT_NE(loadBmp(QByteArrayView(whole.constData(), length), image), BmpError::None)
                << "length " << length << " of " << whole.size();
        }
    }
}

// A region decodes to exactly the pixels the whole image has there, for every
// bit depth, both row orders and regions that start inside a byte.
TEST(LoadBmpRegion, MatchesTheWholeImage_pixelForPixel)
{
    // 13 columns: 24-bit rows of 39 bytes pad to 40, and 4-bit rows of 6.5 bytes end in a
    // half-used byte.
    const Bitmap source = [] {
        Bitmap bitmap(13, 7);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                bitmap.setPixel(x, y, (x * 5 + y * 3) % 4 == 0 ? redRgb : (x + y) % 2 ? blueRgb : blackRgb);
        return bitmap;
    }();
    const std::vector<QRgb> palette = {blackRgb, blueRgb, redRgb};
    const QByteArray bottomUp24 = saveBmp(source, BmpLayout::Resource);
    // The same rows stored top-down: a negative height and the rows reversed.
    const qsizetype stride = (13 * 3 + 3) / 4 * 4;
    // The resource layout starts at the info header, so the height is at 8. It becomes -7.
    QByteArray topDown24 = patched(bottomUp24, 8, le32(std::uint32_t(-7)));
    for (int r = 0; r < 7; ++r)
        topDown24.replace(40 + r * stride, stride, bottomUp24.mid(40 + (6 - r) * stride, stride));
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"4 bit", savePalettizedBmp(source, 4, palette)},
        {"8 bit", savePalettizedBmp(source, 8, palette)},
        {"24 bit bottom-up", bottomUp24},
        {"24 bit top-down", topDown24},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(data.isEmpty());
        QSize size;
        ASSERT_EQ(inspectBmp(data, size), BmpError::None);
        EXPECT_EQ(size, QSize(13, 7));
        // The whole image, an inner block, the last pixel alone, and a strip starting at x = 1,
        // which at 4 bits is the low nibble of a byte.
        for (const QRect region : {QRect(0, 0, 13, 7), QRect(3, 2, 5, 4), QRect(12, 6, 1, 1), QRect(1, 0, 2, 7)}) {
            Bitmap part;
            ASSERT_EQ(loadBmpRegion(data, region, part), BmpError::None);
            ASSERT_EQ(part.size(), region.size());
            EXPECT_TRUE(
                pixelsMatch(part, [&](int x, int y) { return source.pixel(region.left() + x, region.top() + y); }))
                << region.x() << "," << region.y();
        }
    }
    // A two-colour image for the 1-bit rows.
    Bitmap twoColours(11, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x) twoColours.setPixel(x, y, (x * y + x) % 3 ? blueRgb : blackRgb);
    // 11 pixels take two bytes at 1 bit each, padded to four.
    const QByteArray oneBit = savePalettizedBmp(twoColours, 1, std::vector<QRgb>{blackRgb, blueRgb});
    // Across two bytes, and wholly inside one byte, starting past its first pixel.
    for (const QRect region : {QRect(3, 1, 7, 2), QRect(2, 0, 3, 3)}) {
        Bitmap part;
        ASSERT_EQ(loadBmpRegion(oneBit, region, part), BmpError::None);
        EXPECT_TRUE(
            pixelsMatch(part, [&](int x, int y) { return twoColours.pixel(region.left() + x, region.top() + y); }))
            << region.x() << "," << region.y();
    }
}

TEST(LoadBmpRegion, RefusesRegionsOutsideTheImageAndDamagedData)
{
    const Bitmap marker = bitmapOf(1, 1, {oddRgb});
    struct Case {
        const char* name;
        QByteArray data;
        QRect region;
        BmpError error;
    };
    // A region must lie wholly inside the 3 by 2 image: x = 1 with width 3 reaches column 3.
    const std::vector<Case> cases = {
        {"empty region", file4, QRect(0, 0, 0, 1), BmpError::Malformed},
        {"past the right edge", file4, QRect(1, 0, 3, 2), BmpError::Malformed},
        {"past the bottom", file4, QRect(0, 1, 3, 2), BmpError::Malformed},
        {"negative origin", file4, QRect(-1, 0, 2, 2), BmpError::Malformed},
        {"last row cut", file4.chopped(1), QRect(0, 0, 1, 1), BmpError::Truncated},
        {"pixel beyond a 3-entry table", patched(file4, 46, le32(3)), QRect(0, 0, 3, 2), BmpError::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap bitmap = marker;
        EXPECT_EQ(loadBmpRegion(c.data, c.region, bitmap), c.error);
        // A failure leaves the caller's bitmap as it was.
        EXPECT_EQ(bitmap, marker);
    }
}

TEST(SaveBmp, Writes24BitImages_byteForByte)
{
    const Bitmap bitmap = bitmapOf(2, 2, {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC});
    // Bottom row first, each pixel stored as blue, green, red: 0x778899 becomes 99 88 77. Six
    // bytes are padded to eight.
    const QByteArray pixels =
        bytes({0x99, 0x88, 0x77, 0xCC, 0xBB, 0xAA, 0, 0, 0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0});
    const QByteArray resource = bytes({40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                                       16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0})
        + pixels;
    // The file size is 14 + 40 + 16 = 70. The pixel offset is 14 + 40 = 54, since there is no
    // colour table.
    const QByteArray file = bytes({'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0}) + resource;
    EXPECT_EQ(saveBmp(bitmap, BmpLayout::File), file);
    EXPECT_EQ(saveBmp(bitmap, BmpLayout::Resource), resource);
    // An empty bitmap gives no bytes, here with the default layout.
    EXPECT_TRUE(saveBmp(Bitmap()).isEmpty());
}

TEST(SaveBmp, WritesPalettizedImages_thatReadBackTheSame)
{
    const Bitmap fixture = bitmapOf(3, 2, {redRgb, blueRgb, oddRgb, oddRgb, blackRgb, redRgb});
    const std::vector<QRgb> table = {blackRgb, redRgb, blueRgb, oddRgb};
    // The writer reproduces the hand-built fixtures byte for byte, in both layouts.
    EXPECT_EQ(savePalettizedBmp(fixture, 4, table, BmpLayout::Resource), resource4);
    EXPECT_EQ(savePalettizedBmp(fixture, 4, table, BmpLayout::File), file4);

    // Every depth, with a width that leaves a partial byte and row padding.
    const Bitmap twoColours = bitmapOf(13, 2,
                                       {blackRgb, ~0u, ~0u, blackRgb, blackRgb, ~0u, blackRgb, ~0u, ~0u, ~0u, blackRgb,
                                        blackRgb, ~0u, ~0u, blackRgb, blackRgb, blackRgb, ~0u});
    for (const int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        // Each depth must read back at that same depth.
        const QByteArray data = savePalettizedBmp(twoColours, bits, std::vector<QRgb>{blackRgb, ~0u});
        BmpImage image;
        ASSERT_EQ(loadBmp(data, image), BmpError::None);
        EXPECT_EQ(image.bitsPerPixel, bits);
        EXPECT_TRUE(pixelsMatch(image.bitmap, [&](int x, int y) { return twoColours.pixel(x, y); }));
    }
    // The asset generator's case: a picture in the 16 default colours.
    const Bitmap vga = bitmapOf(
        5, 1, {defaultPalette16[9], defaultPalette16[12], blackRgb, defaultPalette16[7], defaultPalette16[15]});
    const QByteArray sixteen = savePalettizedBmp(vga, 4, defaultPalette16);
    BmpImage image;
    ASSERT_EQ(loadBmp(sixteen, image), BmpError::None);
    // The 16 default colours come back as the palette, in order.
    EXPECT_EQ(image.palette, std::vector<QRgb>(defaultPalette16.begin(), defaultPalette16.end()));
    EXPECT_TRUE(pixelsMatch(image.bitmap, [&](int x, int y) { return vga.pixel(x, y); }));
}

TEST(SaveBmp, RefusesWhatAPaletteCannotHold)
{
    const Bitmap fixture = bitmapOf(3, 2, {redRgb, blueRgb, oddRgb, oddRgb, blackRgb, redRgb});
    const std::vector<QRgb> table = {blackRgb, redRgb, blueRgb, oddRgb};
    const std::vector<QRgb> seventeen(17, blackRgb);
    // Refused cases: a palette lacking one of the image's colours, 17 entries at 4 bits, a 2-bit
    // depth, an empty palette, and an empty bitmap.
    EXPECT_TRUE(savePalettizedBmp(fixture, 4, std::vector<QRgb>{blackRgb, redRgb, blueRgb}).isEmpty()); // no odd colour
    EXPECT_TRUE(savePalettizedBmp(fixture, 4, seventeen).isEmpty());
    EXPECT_TRUE(savePalettizedBmp(fixture, 2, table).isEmpty());
    EXPECT_TRUE(savePalettizedBmp(fixture, 4, std::vector<QRgb>{}).isEmpty());
    EXPECT_TRUE(savePalettizedBmp(Bitmap(), 4, table).isEmpty());
}
