/*
 * Checks readWave and readWaveFile against a canonical file and against copies with one header
 * field patched or the bytes cut short. Each damaged case states whether it is refused or how many
 * sample bytes survive.
 */
#include "platform/multimedia/wavereader.h"

#include "wavefixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// 8000 Hz, 2 channels, 16 bits for 10 ms gives 80 frames of 4 bytes: 320 sample bytes after the
// 44-byte header.
QByteArray canonical()
{
    return waveFile({.sampleRate = 8000, .channels = 2, .bitsPerSample = 16, .milliseconds = 10});
}

// Takes the bytes by value, so each case damages its own copy and the good file stays intact.
QByteArray withUint32(QByteArray bytes, int offset, quint32 value)
{
    putUint32(bytes, offset, value);
    return bytes;
}

// Writes the low byte first, matching the header's little-endian fields.
QByteArray withUint16(QByteArray bytes, int offset, quint16 value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
    return bytes;
}

// Offsets of the canonical header's fmt fields.
constexpr int fmtLengthOffset = 16;
// After the 12-byte RIFF header, the 8-byte fmt chunk header and the 2-byte format tag.
constexpr int channelsOffset = 22;
constexpr int rateOffset = 24;

} // namespace

TEST(WaveReaderTest, ReadsPlainPcm_fromBytesAndFromAFile)
{
    const QByteArray bytes = canonical();
    const auto fromBytes = readWave(bytes);
    ASSERT_TRUE(fromBytes);
    EXPECT_EQ(fromBytes->format.sampleRate, 8000);
    EXPECT_EQ(fromBytes->format.channels, 2);
    // The samples must be exactly the bytes after the header, nothing more.
    EXPECT_EQ(fromBytes->samples, bytes.mid(waveHeaderBytes));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    ASSERT_TRUE(writeFile(path, bytes));
    const auto fromFile = readWaveFile(path);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->samples, fromBytes->samples);
}

// Damaged files: each is refused, or read only as far as it holds whole frames.
TEST(WaveReaderTest, BadInput_isRefusedOrCutToWhatTheFileHolds)
{
    const QByteArray good = canonical();
    const qsizetype samples = good.size() - waveHeaderBytes;
    struct Case {
        const char* what;
        QByteArray bytes;
        qsizetype samplesRead; // -1: refused
    };
    // Cutting 3 bytes leaves 317; with 4-byte frames the partial frame is dropped, keeping 316. A
    // data size past the file's end still yields the 320 bytes present. Cutting to 30 bytes ends
    // the fmt body short, and 36 bytes holds no data chunk.
    const Case cases[] = {
        {"empty", {}, -1},
        {"only the RIFF tag", QByteArray("RIFF"), -1},
        {"no WAVE form", QByteArray(good).replace(8, 4, "AVI "), -1},
        {"header without chunks", good.left(12), -1},
        {"fmt chunk cut short", good.left(30), -1},
        {"fmt chunk claims 4 GB", withUint32(good, fmtLengthOffset, 0xFFFFFFFF), -1},
        {"no channels", withUint16(good, channelsOffset, 0), -1},
        {"no frames a second", withUint32(good, rateOffset, 0), -1},
        {"frames a second past an int", withUint32(good, rateOffset, 0x80000000u), -1},
        {"data claims 4 GB", withUint32(good, dataSizeOffset, 0xFFFFFFFF), samples},
        {"data ends inside a frame", good.left(good.size() - 3), samples - 4},
        {"data chunk missing", good.left(36), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto sound = readWave(c.bytes);
        // A negative count marks a case that must be refused.
        if (c.samplesRead < 0) {
            EXPECT_FALSE(sound);
        } else {
            ASSERT_TRUE(sound);
            EXPECT_EQ(sound->samples.size(), c.samplesRead);
        }
    }
}

TEST(WaveReaderTest, BytesPastTheCap_areRefused)
{
    QByteArray big = canonical();
    // The zeros alone reach the cap, so the input is past it whatever the header says.
    big.append(QByteArray(maxWaveFileBytes, '\0'));
    EXPECT_FALSE(readWave(big));
}
