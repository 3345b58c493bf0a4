#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace platform {

// How one sample is stored: little-endian, as wave files keep them. These are
// the forms a decoded wave file comes in (8-bit data is unsigned, 24-bit data
// is widened to 32 bits, compressed data is decoded to 16 bits).
enum class SampleType { UnsignedInt8, SignedInt16, SignedInt32, Float32 };

int bytesPerSample(SampleType type);

// The layout of interleaved PCM audio.
struct PcmFormat {
    int sampleRate = 0; // frames per second
    int channels = 0;
    SampleType sampleType = SampleType::SignedInt16;

    int bytesPerFrame() const { return channels * bytesPerSample(sampleType); }
    friend bool operator==(const PcmFormat&, const PcmFormat&) = default;
};

// A whole sound in memory, ready to be handed to an audio output.
struct PcmSound {
    PcmFormat format;
    QByteArray samples; // whole frames only

    // The playing time in milliseconds, rounded up so that a sound with any
    // frames at all lasts at least 1 ms; at most the largest 32-bit integer.
    qint32 lengthMs() const;
};

} // namespace platform
