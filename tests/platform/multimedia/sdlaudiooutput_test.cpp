#include "platform/multimedia/multimediaplayer.h"
#include "platform/multimedia/playbackwait.h"
#include "platform/multimedia/sdlaudiooutput.h"
#include "tests/platform/multimedia/wavefixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

// These run on SDL's dummy driver, which the test main selects: it consumes
// queued audio at the real rate and plays it nowhere.

using namespace std::chrono_literals;
using platform::MultimediaPlayer;
using platform::SdlAudioOutput;
using testing_support::WaveShape;

namespace {

class SdlAudioOutputTest : public ::testing::Test {
protected:
    SdlAudioOutputTest()
    {
        auto sdl = std::make_unique<SdlAudioOutput>();
        output = sdl.get();
        player = std::make_unique<MultimediaPlayer>(std::move(sdl), platform::systemSteadyClock());
    }

    void open(const WaveShape& shape)
    {
        const QString path = folder.filePath(QStringLiteral("sound.wav"));
        ASSERT_TRUE(testing_support::writeFile(path, testing_support::waveFile(shape)));
        player->setFileName(path);
        player->setCommand(QStringLiteral("Open"));
    }

    // Whether the device takes all queued samples within `limit`; a guard
    // against hanging, not a measure of speed.
    bool drainsWithin(std::chrono::milliseconds limit) const
    {
        platform::SteadyClock& clock = platform::systemSteadyClock();
        const auto deadline = clock.now() + limit;
        while (output->isPlaying()) {
            if (clock.now() > deadline) return false;
            clock.sleepFor(5ms);
        }
        return true;
    }

    QTemporaryDir folder;
    SdlAudioOutput* output = nullptr;
    std::unique_ptr<MultimediaPlayer> player;
};

TEST_F(SdlAudioOutputTest, PlaysAShortFixtureToItsEnd)
{
    ASSERT_TRUE(output->isUsable());
    // The device keeps its own format; each layout is converted to it.
    for (const WaveShape& shape : {WaveShape{22050, 1, 16, 50}, WaveShape{11025, 2, 8, 50}}) {
        SCOPED_TRACE(shape.sampleRate);
        open(shape);
        ASSERT_EQ(player->length(), 50);
        player->setCommand(QStringLiteral("Play"));
        EXPECT_TRUE(platform::waitUntilEqual(*player));
        EXPECT_EQ(player->position(), 50);
        EXPECT_TRUE(drainsWithin(5000ms));
    }
}

TEST_F(SdlAudioOutputTest, Close_cutsOffTheQueuedSound)
{
    open({22050, 1, 16, 2000});
    ASSERT_EQ(player->length(), 2000);
    player->setCommand(QStringLiteral("Play"));
    EXPECT_TRUE(output->isPlaying()); // far more is queued than one device buffer
    player->setCommand(QStringLiteral("Close"));
    EXPECT_FALSE(output->isPlaying());
    EXPECT_EQ(player->position(), player->length());
}

// Without any audio driver the output is not usable, and the player opens and
// plays nothing. In a process of its own, where SDL has not been started yet.
TEST(SdlAudioOutputDeathTest, NoAudioDriver_playsNothingAndEndsAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("START.WAV"));
            testing_support::writeFile(path, testing_support::waveFile({}));
            auto sdl = std::make_unique<SdlAudioOutput>();
            SdlAudioOutput* output = sdl.get();
            MultimediaPlayer player(std::move(sdl), platform::systemSteadyClock());
            player.setFileName(path);
            player.setCommand(QStringLiteral("Open"));
            player.setCommand(QStringLiteral("Play"));
            const bool silent = !output->isUsable() && player.position() == 0 && player.length() == 0
                && platform::waitUntilEqual(player);
            std::_Exit(silent ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
