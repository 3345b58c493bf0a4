#include "platform/runtime/timeofday.h"

#include <QTime>

namespace platform {

float SystemTimeOfDay::secondsSinceMidnight()
{
    return static_cast<float>(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

} // namespace platform
