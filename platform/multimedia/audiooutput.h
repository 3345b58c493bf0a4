#pragma once

#include "platform/multimedia/pcmsound.h"

#include <QByteArray>

namespace platform {

// Where the player's sound goes: one audio device that plays one buffer at a
// time. No call waits for the sound; play() hands the samples over and
// returns. Used on one thread.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Whether any sound can be played at all. The first call may start the
    // audio system; false once it is known that there is no audio device.
    virtual bool isUsable() = 0;

    // Makes the device ready for samples in `format`, cutting off whatever
    // plays. False when no device takes this format (or no device is there).
    virtual bool open(const PcmFormat& format) = 0;

    // Starts `samples` (in the format last opened) from their beginning,
    // cutting off whatever plays. False when the device refuses them.
    virtual bool play(const QByteArray& samples) = 0;

    // Cuts off whatever plays; harmless when nothing does.
    virtual void stop() = 0;

    // Whether samples handed to play() are still waiting for the device. A
    // stalled device may say so for ever, which is why the player measures
    // its position on a clock and never waits on this.
    virtual bool isPlaying() const = 0;
};

} // namespace platform
