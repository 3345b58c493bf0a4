/*
 * now() counts reads since the last sleep and moves the clock an hour ahead once they pass
 * spinLimit. sleepFor moves the clock by the sleep, updates the statistics and ends the process
 * once total sleep exceeds a day.
 */
#include "tests/platform/multimedia/fakesteadyclock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

platform::SteadyClock::time_point FakeSteadyClock::now() const
{
    // The counter is raised before the comparison, so the 10001st read without a sleep jumps
    // ahead, and so does every read after it until the next sleep.
    if (++readsWithoutSleep_ > spinLimit) now_ += std::chrono::hours(1);
    return now_;
}

void FakeSteadyClock::sleepFor(duration length)
{
    // The reads before the first sleep are not between two sleeps, so they are left out of the
    // maximum.
    if (sleepCount_ > 0) mostReadsBetweenSleeps_ = std::max(mostReadsBetweenSleeps_, readsWithoutSleep_);
    readsWithoutSleep_ = 0;
    ++sleepCount_;
    shortestSleep_ = std::min(shortestSleep_, length);
    longestSleep_ = std::max(longestSleep_, length);
    sleptInAll_ += length;
    now_ += length;
    // ADD_FAILURE records the reason before abort ends the process, because returning would let a
    // wait that never ends keep running.
    if (sleptInAll_ > std::chrono::hours(24)) {
        ADD_FAILURE() << "slept for more than a day of clock time: a wait that never ends";
        std::abort();
    }
}

} // namespace testing_support
