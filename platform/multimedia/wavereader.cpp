#include "platform/multimedia/wavereader.h"

#include "platform/multimedia/multimedialog.h"
#include "platform/multimedia/sdlaudiomodule.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>
#include <limits>
#include <optional>

namespace platform {

namespace {

// Walks the RIFF chunks and cuts every chunk length that runs past the end of
// the file down to the bytes that are left. False when the bytes are no
// RIFF/WAVE file at all.
bool boundChunkLengths(QByteArray& bytes)
{
    if (bytes.size() < 12 || std::memcmp(bytes.constData(), "RIFF", 4) != 0
        || std::memcmp(bytes.constData() + 8, "WAVE", 4) != 0)
        return false;
    qint64 position = 12;
    while (position + 8 <= bytes.size()) {
        char* lengthField = bytes.data() + position + 4;
        const qint64 claimed = qFromLittleEndian<quint32>(lengthField);
        const qint64 left = bytes.size() - (position + 8);
        if (claimed > left) {
            qCDebug(lcMultimedia) << "chunk" << QByteArray(bytes.constData() + position, 4) << "claims" << claimed
                                  << "bytes, the file holds" << left;
            qToLittleEndian<quint32>(static_cast<quint32>(left), lengthField);
            return true;
        }
        position += 8 + claimed + (claimed & 1); // chunks are padded to even lengths
    }
    return true;
}

quint16 u16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 u32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// The plain forms read here without SDL: integer PCM of 8, 16 or 32 bits and
// 32-bit float, 1 to 8 channels (what SDL's converters take). Everything else
// is left to SDL's decoder.
enum class Plain { Decoded, Refused, NotPlain };

// Reads the fmt chunk and the first data chunk after it; the chunk lengths
// are already bounded by the file's size.
Plain readPlain(const QByteArray& bytes, PcmSound& sound)
{
    std::optional<PcmFormat> format;
    qint64 position = 12;
    while (position + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(position, 4);
        const qint64 length = u32(bytes, position + 4);
        const qint64 body = position + 8;
        if (id == "fmt ") {
            if (length < 16) return Plain::NotPlain;
            const quint16 tag = u16(bytes, body);
            const int channels = u16(bytes, body + 2);
            const quint32 rate = u32(bytes, body + 4);
            const int blockAlign = u16(bytes, body + 12);
            const int bits = u16(bytes, body + 14);
            std::optional<SampleType> type;
            if (tag == 1 && bits == 8) type = SampleType::UnsignedInt8;
            else if (tag == 1 && bits == 16) type = SampleType::SignedInt16;
            else if (tag == 1 && bits == 32) type = SampleType::SignedInt32;
            else if (tag == 3 && bits == 32) type = SampleType::Float32;
            if (!type) return Plain::NotPlain;
            if (channels < 1 || channels > 8 || rate == 0 || rate > quint32(std::numeric_limits<int>::max()))
                return Plain::Refused;
            format = PcmFormat{int(rate), channels, *type};
            if (blockAlign != format->bytesPerFrame()) return Plain::NotPlain;
        } else if (id == "data") {
            if (!format) return Plain::NotPlain;
            const qint64 whole = length / format->bytesPerFrame() * format->bytesPerFrame();
            sound.format = *format;
            sound.samples = bytes.mid(body, whole);
            return Plain::Decoded;
        }
        position = body + length + (length & 1); // chunks are padded to even lengths
    }
    return format ? Plain::Refused : Plain::NotPlain; // a format without any samples
}

} // namespace

std::optional<PcmSound> readWaveFile(const QString& path)
{
    // Only regular files: opening a named pipe for reading would wait for a
    // writer, and a device file could be endless.
    const QFileInfo info(path);
    if (!info.isFile()) {
        qCDebug(lcMultimedia) << "no sound file at" << path;
        return std::nullopt;
    }
    if (info.size() > maxWaveFileBytes) {
        qCDebug(lcMultimedia) << path << "is too large for a sound:" << info.size() << "bytes";
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcMultimedia) << "cannot read" << path << file.errorString();
        return std::nullopt;
    }
    // Reads what the file holds, piece by piece, instead of reserving the
    // cap up front: the start sound is read on the way to the first frame.
    QByteArray bytes;
    bytes.reserve(info.size());
    while (bytes.size() <= maxWaveFileBytes) {
        const QByteArray piece = file.read(qint64(64) << 10);
        if (piece.isEmpty()) break;
        bytes += piece;
    }
    if (bytes.size() > maxWaveFileBytes) {
        qCDebug(lcMultimedia) << path << "grew too large while it was read";
        return std::nullopt;
    }
    return readWave(std::move(bytes), path);
}

std::optional<PcmSound> readWave(QByteArray bytes, const QString& path)
{
    if (bytes.size() > maxWaveFileBytes) {
        qCDebug(lcMultimedia) << path << "is too large for a sound:" << bytes.size() << "bytes";
        return std::nullopt;
    }
    if (!boundChunkLengths(bytes)) {
        qCDebug(lcMultimedia) << path << "is no RIFF/WAVE file";
        return std::nullopt;
    }

    PcmSound sound;
    switch (readPlain(bytes, sound)) {
    case Plain::Decoded: return sound;
    case Plain::Refused: qCDebug(lcMultimedia) << path << "has no samples this player can play"; return std::nullopt;
    case Plain::NotPlain: break;
    }
    using Decode = bool (*)(const QByteArray&, const QString&, PcmSound&);
    const auto decode = reinterpret_cast<Decode>(resolveInSdlAudioLibrary("platform_sdlaudio_decode_wave"));
    if (!decode || !decode(bytes, path, sound)) return std::nullopt;
    return sound;
}

} // namespace platform
