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

// The process's current clock: the one installed last, or else the system
// clock. Used on the user-interface thread only.
TimeOfDay& timeOfDay();

// Makes `clock` the current one without taking ownership; null goes back to
// the system clock. Returns the clock installed before (null for the system
// clock).
TimeOfDay* installTimeOfDay(TimeOfDay* clock);

// Installs a clock for the lifetime of this object and then puts back the one
// before.
class TimeOfDayOverride {
public:
    explicit TimeOfDayOverride(TimeOfDay& clock) : previous_(installTimeOfDay(&clock)) {}
    ~TimeOfDayOverride() { installTimeOfDay(previous_); }

    TimeOfDayOverride(const TimeOfDayOverride&) = delete;
    TimeOfDayOverride& operator=(const TimeOfDayOverride&) = delete;

private:
    TimeOfDay* previous_;
};

} // namespace platform
