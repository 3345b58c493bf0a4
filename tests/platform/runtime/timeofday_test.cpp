/*
 * Checks that SystemTimeOfDay gives local seconds since midnight, in [0, 86400), matching Qt's
 * local clock.
 */
#include "platform/runtime/timeofday.h"

#include <gtest/gtest.h>

#include <QTime>

#include <cmath>

TEST(TimeOfDay, SystemClockGivesLocalSecondsSinceMidnight)
{
    const float seconds = platform::SystemTimeOfDay().secondsSinceMidnight();
    const double local = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    EXPECT_GE(seconds, 0.0f);
    EXPECT_LT(seconds, 86400.0f);
    // Within two seconds, or both sides of midnight.
    const double apart = std::fabs(seconds - local);
    // Readings taken just before and just after midnight differ by almost 86400, so that gap
    // passes too.
    EXPECT_TRUE(apart < 2 || apart > 86398) << seconds << " vs " << local;
}
