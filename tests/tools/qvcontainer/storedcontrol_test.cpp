// The container's stored-control file, byte for byte, and every way one can
// be cut short, extended or damaged.

#include "tools/qvcontainer/storedcontrol.h"

#include <gtest/gtest.h>

using namespace qvcontainer;

namespace {

const auto clsid = *platform::CLSID::parse("{01020304-0506-0708-090A-0B0C0D0E0F10}");

} // namespace

TEST(StoredControl, Encode_writesMarkClassIdLengthBytesAndChecksum)
{
    const QByteArray encoded = encodeStoredControl({clsid, QByteArray("\xAA\xBB\xCC", 3)});
    QByteArray expected("QVCS", 4);
    expected += QByteArray("\x04\x03\x02\x01\x06\x05\x08\x07\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 16);
    expected += QByteArray("\x03\x00\x00\x00", 4);
    expected += QByteArray("\xAA\xBB\xCC", 3);
    // CRC-32 of AA BB CC (0xBE4DF84C), little-endian.
    expected += QByteArray("\x4C\xF8\x4D\xBE", 4);
    EXPECT_EQ(encoded.toHex(' '), expected.toHex(' '));

    QString why;
    const auto decoded = decodeStoredControl(encoded, &why);
    ASSERT_TRUE(decoded) << why.toStdString();
    EXPECT_EQ(decoded->clsid, clsid);
    EXPECT_EQ(decoded->bytes, QByteArray("\xAA\xBB\xCC", 3));
}

TEST(StoredControl, Crc32_matchesTheZipChecksum)
{
    EXPECT_EQ(crc32(QByteArray("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32(QByteArray()), 0u);
}

TEST(StoredControl, Decode_refusesWhatIsNoIntactStoredControl)
{
    const QByteArray good = encodeStoredControl({clsid, QByteArray(10, '\x05')});
    QByteArray flipped = good;
    flipped[26] = '\x06';
    QByteArray longLength = good;
    longLength[20] = '\xFF';
    longLength[23] = '\x7F';
    const struct {
        const char* what;
        QByteArray data;
        const char* expected;
    } cases[] = {
        {"empty", QByteArray(), "no stored control"},
        {"another file", QByteArray("BM\x10\x00", 4) + QByteArray(40, '\0'), "no stored control"},
        {"mark only", QByteArray("QVCS"), "ends after 4 bytes"},
        {"cut in the bytes", good.left(good.size() - 6), "should hold 10 bytes of the control, but holds 4"},
        {"bytes added", good + "xy", "should hold 10 bytes of the control, but holds 12"},
        {"length beyond the file", longLength, "should hold 2130706687"},
        {"a changed byte", flipped, "checksum does not match"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(decodeStoredControl(c.data, &why));
        EXPECT_TRUE(why.contains(QLatin1String(c.expected))) << why.toStdString();
    }
}
