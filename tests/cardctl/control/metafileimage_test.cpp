// The device-independent bitmap the metafile paint hands over: its header,
// its colour table on a 256-colour display, and its rows.

#include "cardctl/server/metafileimage.h"

#include <gtest/gtest.h>

using namespace metafileimage;

namespace {

// DIB fields are little-endian. For example, the bytes 28 00 00 00 read as 40.
std::uint32_t le32At(const QByteArray& b, int at)
{
    return std::uint32_t(quint8(b[at])) | std::uint32_t(quint8(b[at + 1])) << 8 | std::uint32_t(quint8(b[at + 2])) << 16
        | std::uint32_t(quint8(b[at + 3])) << 24;
}

// Width 3 forces row padding: 9 bytes at 24 bits become 12, and 3 bytes at 8 bits become 4.
QImage threeByTwo()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgb(0, 0, 0));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    image.setPixel(2, 1, qRgb(250, 5, 5)); // nearest palette entry: red
    return image;
}

} // namespace

TEST(MetafileImage, Header_holdsTheListedFields_forEveryDepth)
{
    const std::vector<QRgb> palette = standardPalette256();
    const struct {
        int bits;
        int tableBytes;
    } cases[] = {{32, 0}, {24, 0}, {8, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        const QByteArray dib = packDib(threeByTwo(), c.bits, palette);
        // At 32 bits that is headerSize plus 2 rows of 12 bytes, with no table.
        ASSERT_EQ(dib.size(), headerSize + c.tableBytes + 2 * rowStride(3, c.bits));
        EXPECT_EQ(le32At(dib, 0), 40u);
        EXPECT_EQ(le32At(dib, 4), 3u);
        EXPECT_EQ(le32At(dib, 8), 2u); // positive: bottom-up
        // The planes field, which must be 1.
        EXPECT_EQ(quint8(dib[12]) | quint8(dib[13]) << 8, 1);
        EXPECT_EQ(quint8(dib[14]) | quint8(dib[15]) << 8, c.bits);
        // The six fields from offset 16 through 39 must all be zero.
        for (int at = 16; at < 40; at += 4) EXPECT_EQ(le32At(dib, at), 0u) << "field at " << at;
    }
    // Rows round up to 4 bytes: 3*3=9 becomes 12, 3 becomes 4, and 71*4=284 is already aligned.
    EXPECT_EQ(rowStride(3, 24), 12);
    EXPECT_EQ(rowStride(3, 8), 4);
    EXPECT_EQ(rowStride(71, 32), 284);
}

TEST(MetafileImage, EightBits_carriesTheColourTableWithDefinedFourthBytes_andNearestIndices)
{
    const std::vector<QRgb> palette = standardPalette256();
    const QByteArray dib = packDib(threeByTwo(), 8, palette);
    // Each table entry is stored as blue, green, red, then a zero byte.
    for (int i = 0; i < 256; ++i) {
        const int at = headerSize + 4 * i;
        ASSERT_EQ(quint8(dib[at]), qBlue(palette[i]));
        ASSERT_EQ(quint8(dib[at + 1]), qGreen(palette[i]));
        ASSERT_EQ(quint8(dib[at + 2]), qRed(palette[i]));
        ASSERT_EQ(quint8(dib[at + 3]), 0) << "entry " << i;
    }
    const auto index = [&](QRgb c) { return int(std::find(palette.begin(), palette.end(), c) - palette.begin()); };
    // The pixels begin after the 40-byte header and the 1024-byte table.
    const int pixels = headerSize + 1024;
    // The bottom row comes first.
    EXPECT_EQ(quint8(dib[pixels + 0]), index(qRgb(0, 0, 0)));
    EXPECT_EQ(quint8(dib[pixels + 1]), index(qRgb(255, 255, 255)));
    EXPECT_EQ(quint8(dib[pixels + 2]), index(qRgb(255, 0, 0)));
    EXPECT_EQ(quint8(dib[pixels + 3]), 0); // padding
    // The top row starts at byte 4, because the 8-bit stride is 4. Its first pixel is pure red.
    EXPECT_EQ(quint8(dib[pixels + 4]), index(qRgb(255, 0, 0)));
}

// Refusal is an empty byte array, never a partial bitmap.
TEST(MetafileImage, RefusesWhatItCannotPack)
{
    EXPECT_TRUE(packDib(threeByTwo(), 8, {}).isEmpty()) << "8 bits without a 256-entry table";
    EXPECT_TRUE(packDib(threeByTwo(), 16).isEmpty());
    EXPECT_TRUE(packDib(QImage(), 32).isEmpty());
    // Wider than a bitmap may be (a narrow strip, so the test itself stays small).
    EXPECT_TRUE(packDib(QImage(16385, 1, QImage::Format_RGB32), 32).isEmpty());
    // 16384 pixels is the widest accepted row.
    EXPECT_FALSE(packDib(QImage(16384, 1, QImage::Format_RGB32), 32).isEmpty());
}
