#include "platform/multimedia/multimedialog.h"
#include "platform/multimedia/pcmsound.h"

#include <QByteArray>
#include <QString>

#include <SDL.h>

#include <optional>

// The wave forms the wave reader does not read itself (24-bit samples, the
// extensible header, the compressed forms SDL knows), decoded by SDL. Part of
// the sdlaudio library, which the reader loads only for such a file.

namespace {

using namespace platform;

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

// `bytes` is a whole RIFF/WAVE file whose chunk lengths stay within it; `path`
// is for the log only. False when SDL cannot decode it to a layout the player
// plays.
extern "C" Q_DECL_EXPORT bool platform_sdlaudio_decode_wave(const QByteArray& bytes, const QString& path,
                                                            PcmSound& sound)
{
    SDL_RWops* source = SDL_RWFromConstMem(bytes.constData(), static_cast<int>(bytes.size()));
    if (!source) return false;
    SDL_AudioSpec waveFormat{};
    Uint8* buffer = nullptr;
    Uint32 bufferLength = 0;
    if (!SDL_LoadWAV_RW(source, 1, &waveFormat, &buffer, &bufferLength)) {
        qCDebug(lcMultimedia) << path << "cannot be decoded:" << SDL_GetError();
        return false;
    }

    bool decoded = false;
    const std::optional<SampleType> type = sampleTypeOf(waveFormat.format);
    if (type && waveFormat.channels >= 1 && waveFormat.channels <= maxChannels && waveFormat.freq > 0) {
        sound.format = PcmFormat{waveFormat.freq, waveFormat.channels, *type};
        const qint64 frameBytes = sound.format.bytesPerFrame();
        const qint64 whole = static_cast<qint64>(bufferLength) / frameBytes * frameBytes;
        sound.samples = QByteArray(reinterpret_cast<const char*>(buffer), whole);
        decoded = true;
    } else {
        qCDebug(lcMultimedia) << path << "has a sample layout this player cannot play:" << Qt::hex << waveFormat.format
                              << Qt::dec << waveFormat.channels << "channels" << waveFormat.freq << "Hz";
    }
    SDL_FreeWAV(buffer);
    return decoded;
}
