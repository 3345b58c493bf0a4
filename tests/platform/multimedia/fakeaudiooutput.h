#pragma once

#include "platform/multimedia/audiooutput.h"
#include "platform/multimedia/steadyclock.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

namespace testing_support {

// An audio output that plays nothing and keeps a log of what it was asked to
// do. It "plays" a buffer in real time on the clock it is given, unless the
// test says the device has stalled; the test can also take the device away or
// make it refuse a format or a buffer.
class FakeAudioOutput final : public platform::AudioOutput {
public:
    explicit FakeAudioOutput(const platform::SteadyClock& clock) : clock_(clock) {}

    // What the test decides about the device.
    bool usable = true;
    bool refuseOpen = false;
    bool refusePlay = false;
    bool stalled = false;

    // One line per call that reached the device: "open 22050 Hz 1 ch 16 bit",
    // "play 4410 bytes", "stop".
    QStringList log;
    // Every buffer played, in order, with the format it was played in.
    struct Played {
        platform::PcmFormat format;
        QByteArray samples;
    };
    std::vector<Played> played;

    bool isUsable() override { return usable; }
    bool open(const platform::PcmFormat& format) override;
    bool play(const QByteArray& samples) override;
    void stop() override;
    bool isPlaying() const override;

private:
    const platform::SteadyClock& clock_;
    platform::PcmFormat format_;
    bool playing_ = false;
    platform::SteadyClock::time_point start_;
    platform::SteadyClock::duration playingTime_{};
};

} // namespace testing_support
