#pragma once

#include "platform/multimedia/steadyclock.h"

namespace testing_support {

// A clock that moves only when told to or when someone sleeps on it, so that
// playback and waiting run exactly and without real waiting. It keeps account
// of the sleeps and of how often it is read between them. A caller that keeps
// reading without sleeping sees it jump an hour ahead after spinLimit reads,
// so that a spinning wait ends (and fails its test) instead of hanging; one
// that sleeps for more than a day of clock time ends the test process.
class FakeSteadyClock final : public platform::SteadyClock {
public:
    static constexpr int spinLimit = 10000;

    time_point now() const override;
    void sleepFor(duration length) override;

    void advance(duration length) { now_ += length; }

    int sleepCount() const { return sleepCount_; }
    duration shortestSleep() const { return shortestSleep_; }
    duration longestSleep() const { return longestSleep_; }
    duration sleptInAll() const { return sleptInAll_; }
    // The most reads between two sleeps that follow each other.
    int mostReadsBetweenSleeps() const { return mostReadsBetweenSleeps_; }

private:
    mutable time_point now_ = time_point() + std::chrono::hours(1);
    mutable int readsWithoutSleep_ = 0;
    int mostReadsBetweenSleeps_ = 0;
    int sleepCount_ = 0;
    duration shortestSleep_ = duration::max();
    duration longestSleep_ = duration::zero();
    duration sleptInAll_ = duration::zero();
};

} // namespace testing_support
