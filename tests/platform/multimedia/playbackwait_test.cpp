#include "platform/multimedia/playbackwait.h"
#include "tests/platform/multimedia/playertestrig.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::playbackWaitMargin;
using platform::waitUntilEqual;

namespace {

// How soon after the end of a sound the wait must notice it.
constexpr auto promptly = 2ms;

class PlaybackWaitTest : public testing_support::PlayerTestRig {
protected:
    // The wait slept between its looks, never for nothing, and between two
    // sleeps read the clock only a few times.
    void expectSleptBetweenLooks() const
    {
        EXPECT_GT(clock.sleepCount(), 0);
        EXPECT_GT(clock.shortestSleep(), 0ns);
        EXPECT_LE(clock.mostReadsBetweenSleeps(), 3);
    }
};

TEST_F(PlaybackWaitTest, StalledDevice_waitEndsWhenTheSoundsLengthHasPassed)
{
    device->stalled = true;
    playCue(writeWave(QStringLiteral("START.WAV"))); // 100 ms
    const auto start = clock.now();

    EXPECT_TRUE(waitUntilEqual(*player));

    EXPECT_TRUE(device->isPlaying()); // the device still holds the sound
    EXPECT_EQ(player->position(), 100);
    EXPECT_GE(clock.now() - start, 100ms);
    EXPECT_LE(clock.now() - start, 100ms + promptly);
    expectSleptBetweenLooks();
    EXPECT_LE(clock.sleepCount(), 3); // a few wake-ups for a whole sound
}

TEST_F(PlaybackWaitTest, WaitStartedDuringPlay_sleepsOnlyForWhatIsLeft)
{
    playCue(writeWave(QStringLiteral("DEAL.WAV"), {22050, 1, 16, 200}));
    clock.advance(160ms);

    EXPECT_TRUE(waitUntilEqual(*player));

    EXPECT_EQ(player->position(), 200);
    EXPECT_GE(clock.sleptInAll(), 40ms);
    EXPECT_LE(clock.sleptInAll(), 40ms + promptly);
    expectSleptBetweenLooks();
}

TEST_F(PlaybackWaitTest, ValuesThatNeverMeet_waitGivesUpAfterTheLengthLeftAndTheMargin)
{
    const auto start = clock.now();
    EXPECT_FALSE(waitUntilEqual([] { return 30; }, [] { return 100; }, clock));
    EXPECT_GE(clock.now() - start, 70ms);
    EXPECT_LE(clock.now() - start, 70ms + playbackWaitMargin);
    expectSleptBetweenLooks();

    // A length that shrinks below the position does not stretch the wait.
    const auto second = clock.now();
    EXPECT_FALSE(waitUntilEqual([] { return 100; }, [] { return 40; }, clock));
    EXPECT_LE(clock.now() - second, playbackWaitMargin);
}

TEST_F(PlaybackWaitTest, NothingToWaitFor_returnsWithoutSleeping)
{
    EXPECT_TRUE(waitUntilEqual(*player)); // nothing ever opened

    playCue(writeWave(QStringLiteral("LOSE.WAV")));
    clock.advance(100ms); // played to its end
    EXPECT_TRUE(waitUntilEqual(*player));

    player->setCommand(QStringLiteral("Close"));
    EXPECT_TRUE(waitUntilEqual(*player));

    EXPECT_EQ(clock.sleepCount(), 0);
}

} // namespace
