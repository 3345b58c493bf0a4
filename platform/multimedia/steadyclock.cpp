/*
 * Backs the SteadyClock interface with std::chrono::steady_clock and a real thread sleep, through
 * one function-local static instance.
 */
#include "platform/multimedia/steadyclock.h"

#include <thread>

namespace platform {

SteadyClock::time_point SystemSteadyClock::now() const
{
    return std::chrono::steady_clock::now();
}

void SystemSteadyClock::sleepFor(duration length)
{
    std::this_thread::sleep_for(length);
}

SteadyClock& systemSteadyClock()
{
    static SystemSteadyClock clock;
    return clock;
}

} // namespace platform
