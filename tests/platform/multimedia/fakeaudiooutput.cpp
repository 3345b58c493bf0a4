/*
 * FakeAudioOutput writes each accepted open, play and stop to log and keeps every played buffer
 * with its format. isPlaying stays true until the buffer's length, worked out from the format
 * stored by open, has passed on the injected clock, or for as long as stalled is set. open must
 * come before play, since play divides by the stored format's bytes per frame and sample rate.
 */
#include "tests/platform/multimedia/fakeaudiooutput.h"

namespace testing_support {

namespace {

int bitsOf(platform::SampleType type)
{
    return platform::bytesPerSample(type) * 8;
}

} // namespace

bool FakeAudioOutput::open(const platform::PcmFormat& format)
{
    // A refused open logs nothing and leaves the previous format in place.
    if (!usable || refuseOpen) return false;
    playing_ = false;
    format_ = format;
    // The bit width is bytesPerSample times 8, with " float" added for Float32. For example: "open
    // 22050 Hz 1 ch 16 bit".
    log << QStringLiteral("open %1 Hz %2 ch %3 bit%4")
               .arg(format.sampleRate)
               .arg(format.channels)
               .arg(bitsOf(format.sampleType))
               .arg(format.sampleType == platform::SampleType::Float32 ? QStringLiteral(" float") : QString());
    return true;
}

bool FakeAudioOutput::play(const QByteArray& samples)
{
    // A refused play neither logs nor records the buffer.
    if (refusePlay) return false;
    log << QStringLiteral("play %1 bytes").arg(samples.size());
    played.push_back({format_, samples});
    playing_ = true;
    start_ = clock_.now();
    // Integer division keeps whole frames only. For example, 8820 bytes at 2 bytes per frame is
    // 4410 frames, which at 22050 Hz gives 0.2 s.
    const long long frames = samples.size() / format_.bytesPerFrame();
    playingTime_ = std::chrono::duration_cast<platform::SteadyClock::duration>(
        std::chrono::duration<double>(double(frames) / format_.sampleRate));
    return true;
}

void FakeAudioOutput::stop()
{
    log << QStringLiteral("stop");
    playing_ = false;
}

bool FakeAudioOutput::isPlaying() const
{
    if (!playing_) return false;
    // While stalled, the device reports playing whatever the clock says. Otherwise it plays until
    // now minus start reaches playingTime, and stop ends it at once.
    return stalled || clock_.now() - start_ < playingTime_;
}

} // namespace testing_support
