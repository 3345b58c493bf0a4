#pragma once

namespace platform {

// The local time of day, in seconds since midnight (with the fraction of the
// current second), in single precision as the game reseeds its random source
// with it. Behind an interface so that a test can stop the clock.
class TimeOfDay {
public:
    virtual ~TimeOfDay() = default;
    virtual float secondsSinceMidnight() = 0;
};

// The computer's clock, in local time.
class SystemTimeOfDay final : public TimeOfDay {
public:
    float secondsSinceMidnight() override;
};

} // namespace platform
