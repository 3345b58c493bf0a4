#pragma once

#include "platform/runtime/timeofday.h"

namespace testing_support {

// A clock that stands still at the time it is given.
class FixedTimeOfDay final : public platform::TimeOfDay {
public:
    explicit FixedTimeOfDay(float seconds) : seconds_(seconds) {}
    void set(float seconds) { seconds_ = seconds; }
    float secondsSinceMidnight() override { return seconds_; }

private:
    float seconds_;
};

} // namespace testing_support
