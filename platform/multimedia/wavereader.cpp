#include "platform/multimedia/wavereader.h"

#include "platform/multimedia/multimedialog.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <SDL.h>

#include <cstring>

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
            qCDebug(lcMultimedia) << "chunk" << QByteArray(bytes.constData() + position, 4)
                                  << "claims" << claimed << "bytes, the file holds" << left;
            qToLittleEndian<quint32>(static_cast<quint32>(left), lengthField);
            return true;
        }
        position += 8 + claimed + (claimed & 1); // chunks are padded to even lengths
    }
    return true;
}

std::optional<SampleType> sampleTypeOf(SDL_AudioFormat format)
{
    switch (format) {
    case AUDIO_U8: return SampleType::UnsignedInt8;
    case AUDIO_S16LSB: return SampleType::SignedInt16;
    case AUDIO_S32LSB: return SampleType::SignedInt32;
    case AUDIO_F32LSB: return SampleType::Float32;
    default: return std::nullopt;
    }
}

// SDL's converters handle up to eight channels.
constexpr int maxChannels = 8;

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
    QByteArray bytes = file.read(maxWaveFileBytes + 1);
    if (bytes.size() > maxWaveFileBytes) {
        qCDebug(lcMultimedia) << path << "grew too large while it was read";
        return std::nullopt;
    }
    if (!boundChunkLengths(bytes)) {
        qCDebug(lcMultimedia) << path << "is no RIFF/WAVE file";
        return std::nullopt;
    }

    SDL_RWops* source = SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size()));
    if (!source) return std::nullopt;
    SDL_AudioSpec waveFormat{};
    Uint8* buffer = nullptr;
    Uint32 bufferLength = 0;
    if (!SDL_LoadWAV_RW(source, 1, &waveFormat, &buffer, &bufferLength)) {
        qCDebug(lcMultimedia) << path << "cannot be decoded:" << SDL_GetError();
        return std::nullopt;
    }

    std::optional<PcmSound> sound;
    const std::optional<SampleType> type = sampleTypeOf(waveFormat.format);
    if (type && waveFormat.channels >= 1 && waveFormat.channels <= maxChannels && waveFormat.freq > 0) {
        sound.emplace();
        sound->format = PcmFormat{waveFormat.freq, waveFormat.channels, *type};
        const qint64 frameBytes = sound->format.bytesPerFrame();
        const qint64 whole = static_cast<qint64>(bufferLength) / frameBytes * frameBytes;
        sound->samples = QByteArray(reinterpret_cast<const char*>(buffer), whole);
    } else {
        qCDebug(lcMultimedia) << path << "has a sample layout this player cannot play:" << Qt::hex
                              << waveFormat.format << Qt::dec << waveFormat.channels << "channels" << waveFormat.freq << "Hz";
    }
    SDL_FreeWAV(buffer);
    return sound;
}

} // namespace platform
