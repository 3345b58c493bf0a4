/*
 * Gives each sample type's size in bytes and turns a sound's byte count into its playing time in
 * whole milliseconds.
 */
#include "platform/multimedia/pcmsound.h"

#include <algorithm>
#include <limits>

namespace platform {

int bytesPerSample(SampleType type)
{
    switch (type) {
    case SampleType::UnsignedInt8: return 1;
    case SampleType::SignedInt16: return 2;
    case SampleType::SignedInt32: return 4;
    case SampleType::Float32: return 4;
    }
    return 1;
}

qint32 PcmSound::lengthMs() const
{
    const qint64 frameBytes = format.bytesPerFrame();
    if (frameBytes <= 0 || format.sampleRate <= 0) return 0;
    const qint64 frames = samples.size() / frameBytes;
    // Rounds up: 1 frame at 44100 Hz gives (1000 + 44099) / 44100 = 1 ms.
    const qint64 ms = (frames * 1000 + format.sampleRate - 1) / format.sampleRate;
    return static_cast<qint32>(std::min<qint64>(ms, std::numeric_limits<qint32>::max()));
}

} // namespace platform
