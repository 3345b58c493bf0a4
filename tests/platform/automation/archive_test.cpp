/*
 * Checks the little-endian archive writer and reader over an in-memory stream. Fields written by
 * ArchiveWriter must come out as exact bytes and read back unchanged through ArchiveReader. A read
 * that runs past the data must fail with ARCHIVE_E_READ and write nothing into its target, and a
 * block read that cannot be met must fail before any byte moves. The memory stream itself is
 * checked for short reads at its end, zero padding on a write past its end, and refusal of a write
 * far out.
 */
#include "platform/automation/archive.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Each value becomes one byte through the char conversion, so 0xFF adds a single byte.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}

constexpr Guid storedGuid = makeGuid("{0BE35204-8F91-11CE-9DE3-00AA004BB851}");

} // namespace

TEST(Archive, WritesLittleEndianFields_andReadsThemBack)
{
    auto stream = createMemoryStream();
    ArchiveWriter out(stream.get());
    out.writeU8(0xFF);
    out.writeI16(-2);
    out.writeU32(0x00010000);
    out.writeI32(-501);
    out.writeGuid(storedGuid);
    out.writeBytes(QByteArrayView("lt"));
    ASSERT_EQ(out.status(), S_OK);

    // Traced field by field: 0xFF is one byte, -2 in 16 bits is FE FF, 0x00010000 is 00 00 01 00,
    // and -501 is 0xFFFFFE0B, stored as 0B FE FF FF. The GUID's 16 bytes follow, then the raw "lt"
    // with no length before it.
    const QByteArray expected = bytes({0xFF, 0xFE, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x0B, 0xFE, 0xFF, 0xFF,
                                       // {0BE35204-8F91-11CE-9DE3-00AA004BB851}
                                       0x04, 0x52, 0xE3, 0x0B, 0x91, 0x8F, 0xCE, 0x11, 0x9D, 0xE3, 0x00, 0xAA, 0x00,
                                       0x4B, 0xB8, 0x51, 'l', 't'});
    EXPECT_EQ(streamBytes(stream.get()), expected);

    stream->Seek(0);
    ArchiveReader in(stream.get());
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint32_t u32 = 0;
    std::int32_t i32 = 0;
    Guid guid;
    char two[2] = {};
    EXPECT_EQ(in.readU8(u8), S_OK);
    EXPECT_EQ(in.readI16(i16), S_OK);
    EXPECT_EQ(in.readU32(u32), S_OK);
    EXPECT_EQ(in.readI32(i32), S_OK);
    EXPECT_EQ(in.readGuid(guid), S_OK);
    EXPECT_EQ(in.readBytes(two, 2), S_OK);
    EXPECT_EQ(u8, 0xFF);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u32, 0x00010000u);
    EXPECT_EQ(i32, -501);
    EXPECT_EQ(guid, storedGuid);
    EXPECT_EQ(QByteArray(two, 2), QByteArray("lt"));
    // Nothing is left over: 11 bytes of numbers, 16 of GUID and 2 of text make 29, all consumed.
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(in.status(), S_OK);
}

TEST(Archive, TruncatedReads_areArchiveErrors_andLeaveTheTargetAlone)
{
    struct Case {
        const char* what;
        QByteArray data;
        std::function<HRESULT(ArchiveReader&)> read;
    };
    // These sentinels, and a GUID that is already set, show that a failed read writes nothing into
    // its target, not even the bytes it could have read.
    std::uint8_t u8 = 0x55;
    std::uint16_t u16 = 0x5555;
    std::uint32_t u32 = 0x55555555;
    Guid guid = storedGuid;
    const Case cases[] = {
        {"byte from nothing", {}, [&](ArchiveReader& r) { return r.readU8(u8); }},
        {"2 bytes from 1", bytes({1}), [&](ArchiveReader& r) { return r.readU16(u16); }},
        {"4 bytes from 3", bytes({1, 2, 3}), [&](ArchiveReader& r) { return r.readU32(u32); }},
        {"GUID from 15 bytes", QByteArray(15, 'x'), [&](ArchiveReader& r) { return r.readGuid(guid); }},
    };
    // Each case gets a stream and reader of its own, so the status checked after the read comes
    // from that case alone.
    for (const auto& c : cases) {
        auto stream = createMemoryStream(c.data);
        ArchiveReader in(stream.get());
        EXPECT_EQ(c.read(in), ARCHIVE_E_READ) << c.what;
        EXPECT_EQ(in.status(), ARCHIVE_E_READ) << c.what;
    }
    EXPECT_EQ(u8, 0x55);
    EXPECT_EQ(u16, 0x5555);
    EXPECT_EQ(u32, 0x55555555u);
    EXPECT_EQ(guid, storedGuid);
}

TEST(Archive, BlockRead_beyondTheStreamOrTheLimit_failsBeforeReading)
{
    // The stream holds ten bytes. The failing requests ask for 11, for 0xFFFFFFFF, and for 10
    // against a limit of 9. Each must fail with the position still at 0 and the block unchanged.
    auto stream = createMemoryStream(QByteArray(10, 'a'));
    ArchiveReader in(stream.get());
    QByteArray block("untouched");
    EXPECT_EQ(in.readBytes(11, block), ARCHIVE_E_READ);
    EXPECT_EQ(in.readBytes(0xFFFFFFFFu, block), ARCHIVE_E_READ);
    EXPECT_EQ(in.readBytes(10, block, 9), ARCHIVE_E_READ);
    EXPECT_EQ(block, QByteArray("untouched"));
    EXPECT_EQ(stream->Position(), 0u);

    EXPECT_EQ(in.readBytes(10, block), S_OK);
    EXPECT_EQ(block, QByteArray(10, 'a'));
}

TEST(MemoryStream, ReadsShortAtTheEnd_padsAWriteBeyondIt_andStreamBytesKeepsThePosition)
{
    // From position 1 of three bytes, a request for 8 yields 2. A further read at the end succeeds
    // with 0 bytes rather than failing.
    auto stream = createMemoryStream(QByteArray("abc"));
    char buf[8] = {};
    std::uint32_t got = 99;
    ASSERT_EQ(stream->Seek(1), S_OK);
    EXPECT_EQ(stream->Read(buf, 8, &got), S_OK);
    EXPECT_EQ(got, 2u);
    EXPECT_EQ(stream->Read(buf, 8, &got), S_OK);
    EXPECT_EQ(got, 0u);

    // Seeking past the end is allowed. The write at 5 fills bytes 3 and 4 with zeros and makes the
    // size 6.
    ASSERT_EQ(stream->Seek(5), S_OK);
    std::uint32_t written = 0;
    EXPECT_EQ(stream->Write("z", 1, &written), S_OK);
    EXPECT_EQ(written, 1u);
    EXPECT_EQ(stream->Size(), 6u);
    EXPECT_EQ(streamBytes(stream.get()), QByteArray("abc\0\0z", 6));
    EXPECT_EQ(stream->Position(), 6u);

    // A write far beyond any sensible size is refused rather than allocated.
    ASSERT_EQ(stream->Seek(std::uint64_t(1) << 40), S_OK);
    // A position of 2^40 is refused with STG_E_MEDIUMFULL, and the size stays at 6.
    EXPECT_EQ(stream->Write("z", 1, &written), STG_E_MEDIUMFULL);
    EXPECT_EQ(stream->Size(), 6u);
}
