#include "platform/multimedia/sdlaudiooutput.h"

#include "platform/multimedia/multimedialog.h"

#include <SDL.h>

#include <memory>

namespace platform {

namespace {

SDL_AudioFormat sdlFormatOf(SampleType type)
{
    switch (type) {
    case SampleType::UnsignedInt8: return AUDIO_U8;
    case SampleType::SignedInt16: return AUDIO_S16LSB;
    case SampleType::SignedInt32: return AUDIO_S32LSB;
    case SampleType::Float32: return AUDIO_F32LSB;
    }
    return AUDIO_S16LSB;
}

// About 20 to 50 ms at the usual rates: short enough that a cut-off is heard
// at once, long enough that the device thread wakes up rarely.
constexpr Uint16 deviceBufferFrames = 1024;

// A converted sound larger than this is not played: a file within the size
// limit can still ask for far more after resampling (a low rate, few
// channels, 8 bits), and the queue copies all of it.
constexpr qint64 maxConvertedBytes = qint64(128) << 20;

struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};
using AudioStream = std::unique_ptr<SDL_AudioStream, StreamDeleter>;

} // namespace

SdlAudioOutput::~SdlAudioOutput()
{
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::isUsable()
{
    if (state_ != State::Untried) return state_ == State::Ready;
    state_ = State::Failed;

    // SDL would otherwise catch SIGINT and SIGTERM for an event queue the
    // program never reads, and the program could no longer be stopped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        qCInfo(lcMultimedia) << "no audio, sounds stay silent:" << SDL_GetError();
        return false;
    }
    subsystemStarted_ = true;

    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = deviceBufferFrames;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (!device_) {
        qCInfo(lcMultimedia) << "no audio device, sounds stay silent:" << SDL_GetError();
        return false;
    }
    deviceRate_ = obtained.freq;
    deviceChannels_ = obtained.channels;
    deviceSampleFormat_ = obtained.format;
    deviceFrameBytes_ = obtained.channels * SDL_AUDIO_BITSIZE(obtained.format) / 8;
    qCDebug(lcMultimedia) << "audio device on" << SDL_GetCurrentAudioDriver() << obtained.freq << "Hz"
                          << obtained.channels << "channels";
    state_ = State::Ready;
    return true;
}

bool SdlAudioOutput::open(const PcmFormat& format)
{
    stop();
    formatOpen_ = false;
    if (!isUsable()) return false;
    // Whether SDL can convert from this format at all.
    const AudioStream probe(SDL_NewAudioStream(sdlFormatOf(format.sampleType), static_cast<Uint8>(format.channels),
                                               format.sampleRate, deviceSampleFormat_,
                                               static_cast<Uint8>(deviceChannels_), deviceRate_));
    if (!probe) {
        qCDebug(lcMultimedia) << "cannot convert" << format.sampleRate << "Hz," << format.channels
                              << "channels for the device:" << SDL_GetError();
        return false;
    }
    format_ = format;
    formatOpen_ = true;
    return true;
}

QByteArray SdlAudioOutput::toDeviceFormat(const QByteArray& samples) const
{
    const SDL_AudioFormat sourceFormat = sdlFormatOf(format_.sampleType);
    if (sourceFormat == deviceSampleFormat_ && format_.channels == deviceChannels_ && format_.sampleRate == deviceRate_)
        return samples;

    const qint64 frames = samples.size() / format_.bytesPerFrame();
    const qint64 expected = frames * deviceRate_ / format_.sampleRate * deviceFrameBytes_;
    if (expected > maxConvertedBytes) {
        qCDebug(lcMultimedia) << "sound too long to play:" << expected << "bytes for the device";
        return {};
    }
    const AudioStream stream(SDL_NewAudioStream(sourceFormat, static_cast<Uint8>(format_.channels), format_.sampleRate,
                                                deviceSampleFormat_, static_cast<Uint8>(deviceChannels_), deviceRate_));
    if (!stream || SDL_AudioStreamPut(stream.get(), samples.constData(), static_cast<int>(samples.size())) != 0
        || SDL_AudioStreamFlush(stream.get()) != 0)
        return {};
    QByteArray converted(SDL_AudioStreamAvailable(stream.get()), Qt::Uninitialized);
    const int got = SDL_AudioStreamGet(stream.get(), converted.data(), static_cast<int>(converted.size()));
    if (got < 0) return {};
    converted.truncate(got);
    return converted;
}

bool SdlAudioOutput::play(const QByteArray& samples)
{
    stop();
    if (!formatOpen_ || samples.isEmpty()) return false;
    const QByteArray converted = toDeviceFormat(samples);
    if (converted.isEmpty()) return false;
    if (SDL_QueueAudio(device_, converted.constData(), static_cast<Uint32>(converted.size())) != 0) {
        qCDebug(lcMultimedia) << "the audio device refused the sound:" << SDL_GetError();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioOutput::stop()
{
    if (!device_) return;
    // Paused, the device thread no longer feeds silence to the hardware.
    SDL_PauseAudioDevice(device_, 1);
    SDL_ClearQueuedAudio(device_);
}

bool SdlAudioOutput::isPlaying() const
{
    return device_ && SDL_GetQueuedAudioSize(device_) > 0;
}

} // namespace platform

// The library's entry point, which SdlAudioModule resolves by name.
extern "C" Q_DECL_EXPORT platform::AudioOutput* platform_sdlaudio_create()
{
    return new platform::SdlAudioOutput();
}
