#pragma once

#include "platform/multimedia/audiooutput.h"

#include <cstdint>

namespace platform {

// The audio output on SDL2. The audio subsystem and one device are started at
// the first isUsable() or open(), the device in the format the hardware
// prefers, and kept for the output's life: each sound is converted to that
// format when it is played and queued to the device, so that a change of
// format never closes and reopens the device (which waits for its thread).
// When the subsystem or the device cannot be started the output stays silent
// and says it is not usable.
class SdlAudioOutput final : public AudioOutput {
public:
    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;

    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool isUsable() override;
    bool open(const PcmFormat& format) override;
    bool play(const QByteArray& samples) override;
    void stop() override;
    bool isPlaying() const override;

private:
    enum class State { Untried, Ready, Failed };

    // The samples in the device's format; empty when they cannot be.
    QByteArray toDeviceFormat(const QByteArray& samples) const;

    State state_ = State::Untried;
    bool subsystemStarted_ = false;
    std::uint32_t device_ = 0; // an SDL_AudioDeviceID
    int deviceRate_ = 0;
    int deviceChannels_ = 0;
    std::uint16_t deviceSampleFormat_ = 0; // an SDL_AudioFormat
    int deviceFrameBytes_ = 0;
    PcmFormat format_; // of the samples play() is given
    bool formatOpen_ = false;
};

} // namespace platform
