#pragma once

#include "platform/multimedia/steadyclock.h"

#include <QtGlobal>

#include <chrono>
#include <functional>

namespace platform {

class MultimediaPlayer;

// How much longer than the sound's remaining length the wait may take before
// it gives up, should the two values never meet.
inline constexpr std::chrono::milliseconds playbackWaitMargin{50};

// Reads the two status values, and while they differ sleeps on `clock` and
// looks again; returns true when they are equal, at once if they already are.
// A play position never advances faster than the clock, so the values cannot
// meet before what is left of the length has passed: each sleep lasts that
// long (at least 1 ms), which makes the wait for a whole sound one sleep and
// two looks, and sees the end as soon as it comes. Bounded: it returns false
// once the remaining length it saw at its first look plus playbackWaitMargin
// has passed on `clock`, whatever the values do. Runs nothing else meanwhile
// (no events).
bool waitUntilEqual(const std::function<qint32()>& position, const std::function<qint32()>& length, SteadyClock& clock);

// The same for a player's Position and Length, on the player's clock: returns
// when the open sound has played to its end, at once when nothing plays.
bool waitUntilEqual(const MultimediaPlayer& player);

} // namespace platform
