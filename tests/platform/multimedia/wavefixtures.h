#pragma once

#include <QByteArray>
#include <QString>

namespace testing_support {

// The layout and playing time of a PCM wave file written for a test.
struct WaveShape {
    int sampleRate = 22050;
    int channels = 1;
    int bitsPerSample = 16; // 8, 16, 24 or 32 (integer PCM)
    int milliseconds = 100;
};

// The sample bytes of a tone of that shape, as they stand in the file's data
// chunk: a deterministic pattern, so that a test can compare them with what
// was played.
QByteArray waveSamples(const WaveShape& shape);

// A whole canonical 44-byte-header RIFF/WAVE file around waveSamples(shape):
// "RIFF" size "WAVE", "fmt " of 16 bytes, "data" size and the samples.
QByteArray waveFile(const WaveShape& shape);

// Byte offsets in the canonical header, for tests that damage a file.
inline constexpr int riffSizeOffset = 4;
inline constexpr int dataSizeOffset = 40;
inline constexpr int waveHeaderBytes = 44;

// Sets a little-endian 32-bit field of a file.
void putUint32(QByteArray& bytes, int offset, quint32 value);

// Writes `bytes` to `path`; false when the file cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace testing_support
