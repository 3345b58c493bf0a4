/*
 * Builds wave files for the tests in memory and writes them to disk. waveSamples makes the sample
 * bytes, waveFile wraps them in a canonical 44-byte RIFF header whose fields go in little-endian
 * order through the append helpers, and putUint32 lets a test overwrite one header field
 * afterwards.
 */
#include "tests/platform/multimedia/wavefixtures.h"

#include <QFile>
#include <QtEndian>

namespace testing_support {

namespace {

// Appends the value least significant byte first, the order RIFF fields are stored in.
void appendUint32(QByteArray& bytes, quint32 value)
{
    char field[4];
    qToLittleEndian<quint32>(value, field);
    bytes.append(field, 4);
}

void appendUint16(QByteArray& bytes, quint16 value)
{
    char field[2];
    qToLittleEndian<quint16>(value, field);
    bytes.append(field, 2);
}

} // namespace

QByteArray waveSamples(const WaveShape& shape)
{
    const int bytesPerSample = shape.bitsPerSample / 8;
    // Multiplies in 64 bits before dividing, so high rates and long times cannot overflow; 22050
    // Hz for 100 ms gives 2205 frames, with any remainder dropped.
    const qint64 frames = qint64(shape.sampleRate) * shape.milliseconds / 1000;
    QByteArray samples;
    samples.reserve(frames * shape.channels * bytesPerSample);
    // Each byte depends on its frame, channel and position in the sample, so shifted, swapped or
    // dropped bytes compare unequal.
    for (qint64 frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < shape.channels; ++channel)
            for (int byte = 0; byte < bytesPerSample; ++byte)
                samples.append(char((frame * 7 + channel * 31 + byte * 3) & 0xFF));
    return samples;
}

QByteArray waveFile(const WaveShape& shape)
{
    const QByteArray samples = waveSamples(shape);
    const int blockAlign = shape.channels * shape.bitsPerSample / 8;
    QByteArray bytes("RIFF");
    // 36 counts the header bytes after this size field: "WAVE", the 8-byte fmt chunk header, its
    // 16-byte body and the 8-byte data chunk header.
    appendUint32(bytes, quint32(36 + samples.size()));
    bytes.append("WAVEfmt ");
    appendUint32(bytes, 16);
    appendUint16(bytes, 1); // integer PCM
    appendUint16(bytes, quint16(shape.channels));
    appendUint32(bytes, quint32(shape.sampleRate));
    appendUint32(bytes, quint32(shape.sampleRate * blockAlign));
    appendUint16(bytes, quint16(blockAlign));
    appendUint16(bytes, quint16(shape.bitsPerSample));
    bytes.append("data");
    appendUint32(bytes, quint32(samples.size()));
    bytes.append(samples);
    return bytes;
}

// Overwrites four bytes in place; offset plus four must lie within the array.
void putUint32(QByteArray& bytes, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // False when the file cannot be opened or fewer bytes than given were written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace testing_support
