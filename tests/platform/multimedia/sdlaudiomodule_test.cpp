#include "platform/multimedia/multimediaplayer.h"
#include "platform/multimedia/playbackwait.h"
#include "platform/multimedia/sdlaudiomodule.h"
#include "tests/platform/multimedia/wavefixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// The SDL output loaded on the first sound, on SDL's dummy driver (the test
// main selects it). SDLAUDIO_LIBRARY is the built library's absolute path.

using namespace std::chrono_literals;
using platform::MultimediaPlayer;
using platform::SdlAudioModule;

namespace {

struct Played {
    bool startedBeforePlay;
    bool startedAfterPlay;
    qint32 length;
    bool endsAtOnce; // the wait for the end returns without a sound to wait for
    bool usableAfterPlay;
};

// Opens and plays a 50 ms sound through `module` in a player.
Played playThrough(std::unique_ptr<SdlAudioModule> module)
{
    SdlAudioModule* output = module.get();
    MultimediaPlayer player(std::move(module), platform::systemSteadyClock());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sound.wav"));
    EXPECT_TRUE(testing_support::writeFile(path, testing_support::waveFile({22050, 1, 16, 50})));
    player.setFileName(path);
    player.setCommand(QStringLiteral("Open"));
    Played played{};
    played.startedBeforePlay = output->isStarted();
    played.length = player.length();
    player.setCommand(QStringLiteral("Play"));
    played.startedAfterPlay = output->isStarted();
    played.endsAtOnce = player.position() == player.length();
    EXPECT_TRUE(platform::waitUntilEqual(player));
    played.usableAfterPlay = output->isUsable();
    return played;
}

TEST(SdlAudioModuleTest, LoadsTheLibraryOnlyWhenTheFirstSoundPlays)
{
    for (const bool besidePlayer : {false, true}) { // the default: found beside the player's library
        SCOPED_TRACE(besidePlayer);
        const Played played =
            playThrough(besidePlayer ? std::make_unique<SdlAudioModule>()
                                     : std::make_unique<SdlAudioModule>(QStringLiteral(SDLAUDIO_LIBRARY)));
        EXPECT_FALSE(played.startedBeforePlay);
        EXPECT_EQ(played.length, 50);
        EXPECT_TRUE(played.startedAfterPlay);
        EXPECT_FALSE(played.endsAtOnce);
        EXPECT_TRUE(played.usableAfterPlay);
    }
}

// A library that is not there, or not named by an absolute path, opens the
// sound but plays nothing: the position meets the length at once, and the
// output says from then on that it is not usable.
TEST(SdlAudioModuleTest, MissingLibrary_playsNothingAndEndsAtOnce)
{
    QTemporaryDir folder;
    for (const QString& path : {folder.filePath(QStringLiteral("libplatform_sdlaudio.so")),
                                QStringLiteral("libplatform_sdlaudio.so"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        const Played played = playThrough(std::make_unique<SdlAudioModule>(path));
        EXPECT_EQ(played.length, 50);
        EXPECT_FALSE(played.startedAfterPlay);
        EXPECT_TRUE(played.endsAtOnce);
        EXPECT_FALSE(played.usableAfterPlay);
    }
}

TEST(SdlAudioModuleTest, RefusesFormatsNoDeviceTakes_beforeAndAfterStarting)
{
    SdlAudioModule module{QStringLiteral(SDLAUDIO_LIBRARY)};
    const platform::PcmFormat good{22050, 1, platform::SampleType::SignedInt16};
    for (const platform::PcmFormat& bad : {platform::PcmFormat{22050, 0, platform::SampleType::SignedInt16},
                                           platform::PcmFormat{0, 1, platform::SampleType::SignedInt16},
                                           platform::PcmFormat{22050, 9, platform::SampleType::Float32}})
        EXPECT_FALSE(module.open(bad));
    ASSERT_TRUE(module.open(good));
    ASSERT_TRUE(module.play(QByteArray(2205 * 2, '\0')));
    ASSERT_TRUE(module.isStarted());
    EXPECT_FALSE(module.open(platform::PcmFormat{22050, 0, platform::SampleType::SignedInt16}));
    EXPECT_FALSE(module.play(QByteArray(64, '\0'))); // nothing open after a refusal
    EXPECT_TRUE(module.open(good));
    EXPECT_TRUE(module.play(QByteArray(64, '\0')));
    module.stop();
    EXPECT_FALSE(module.isPlaying());
}

} // namespace
