#pragma once

#include <chrono>

namespace platform {

// A monotonic clock that can also put the calling thread to sleep. The player
// measures its play position on it and the wait for the end of a sound sleeps
// on it; behind an interface so that a test can run both on a clock that only
// moves when told, exactly and without real waiting.
class SteadyClock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    using duration = std::chrono::steady_clock::duration;

    virtual ~SteadyClock() = default;
    virtual time_point now() const = 0;
    virtual void sleepFor(duration length) = 0;
};

// std::chrono::steady_clock, and a real sleep of the calling thread.
class SystemSteadyClock final : public SteadyClock {
public:
    time_point now() const override;
    void sleepFor(duration length) override;
};

// One shared instance of the system clock; it has no state.
SteadyClock& systemSteadyClock();

} // namespace platform
