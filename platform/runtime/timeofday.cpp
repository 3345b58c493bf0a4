#include "platform/runtime/timeofday.h"

#include <QTime>

namespace platform {

namespace {
TimeOfDay* installedClock = nullptr;
} // namespace

float SystemTimeOfDay::secondsSinceMidnight()
{
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

TimeOfDay& timeOfDay()
{
    if (installedClock) return *installedClock;
    static SystemTimeOfDay systemClock;
    return systemClock;
}

TimeOfDay* installTimeOfDay(TimeOfDay* clock)
{
    TimeOfDay* previous = installedClock;
    installedClock = clock;
    return previous;
}

} // namespace platform
