// The sound cues: the player's start-up, each cue's file and whether it holds
// the thread until its sound has ended, and a table without its wave files.

#include "tabletestrig.h"

#include "ui_formmain.h"

#include "platform/multimedia/playbackwait.h"

#include <QTest>

#include <algorithm>

using namespace tabletest;
using namespace std::chrono_literals;

namespace {

using SoundTest = TableRig;

class SilentTable : public TableRig {
protected:
    SilentTable() : TableRig(false) {}
};

class TableBeforeFirstFrame : public TableRig {
protected:
    TableBeforeFirstFrame() : TableRig(true, false) {}

    qsizetype deviceOpens() const
    {
        return std::count_if(device->log.begin(), device->log.end(),
                             [](const QString& line) { return line.startsWith(QLatin1String("open")); });
    }
};

// Opening the start sound starts the sound device, which the first frame
// does not need: the frame comes first.
TEST_F(TableBeforeFirstFrame, StartSound_opensOnlyOnceTheFirstFrameIsPainted)
{
    EXPECT_EQ(form->WAVPlayer().fileName(), folder.path() + "\\START.WAV");
    EXPECT_NE(form->WAVPlayer().command(), "Open");
    EXPECT_EQ(deviceOpens(), 0);
    ASSERT_TRUE(showFirstFrame(*form));
    EXPECT_EQ(deviceOpens(), 1);
    EXPECT_TRUE(device->played.empty());
}

// A cue played before the first frame opens its own sound; the start sound
// opened after the frame would cut it off.
TEST_F(TableBeforeFirstFrame, CueBeforeTheFirstFrame_isNotCutOffByTheStartSound)
{
    form->Sound_Play(5);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::qWait(50);
    EXPECT_EQ(form->WAVPlayer().command(), "Play");
    EXPECT_EQ(form->WAVPlayer().fileName(), folder.path() + "\\WIN.WAV");
    EXPECT_EQ(deviceOpens(), 1);
    EXPECT_EQ(cues(), QList<int>{5});
}

TEST_F(SoundTest, Startup_preparesThePlayerWithTheStartSoundOpen)
{
    const platform::MultimediaPlayer& player = form->WAVPlayer();
    EXPECT_FALSE(player.notify());
    EXPECT_TRUE(player.wait());
    EXPECT_FALSE(player.shareable());
    EXPECT_EQ(player.deviceType(), "WaveAudio");
    EXPECT_EQ(player.fileName(), folder.path() + "\\START.WAV");
    EXPECT_EQ(player.command(), "Open");
    EXPECT_TRUE(device->played.empty());
}

TEST_F(SoundTest, EachCue_playsItsFileAndWaitsOnlyForCuesOneToFour)
{
    const char* const files[] = {nullptr,      "START.WAV", "DEAL.WAV", "PULL.WAV",
                                 "NOTIFY.WAV", "WIN.WAV",   "LOSE.WAV", "MSG.WAV"};
    for (qint16 cue = 1; cue <= 7; ++cue) {
        SCOPED_TRACE(cue);
        const auto sleptBefore = clock.sleptInAll();
        form->Sound_Play(cue);
        EXPECT_EQ(lastCue(), cue);
        EXPECT_EQ(form->WAVPlayer().fileName(), folder.path() + "\\" + files[cue]);
        EXPECT_EQ(form->WAVPlayer().command(), "Play");
        const auto slept = clock.sleptInAll() - sleptBefore;
        if (cue <= 4) {
            EXPECT_GE(slept, std::chrono::milliseconds(cueMilliseconds[cue]));
            EXPECT_LE(slept, std::chrono::milliseconds(cueMilliseconds[cue]) + platform::playbackWaitMargin);
            EXPECT_EQ(form->WAVPlayer().position(), form->WAVPlayer().length());
        } else {
            EXPECT_EQ(slept, 0ms);
        }
    }
    EXPECT_EQ(cues(), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(SoundTest, NewCue_cutsOffTheSoundStillPlaying)
{
    form->Sound_Play(5);
    const qsizetype logBefore = device->log.size();
    form->Sound_Play(7);
    const QStringList after = device->log.mid(logBefore);
    ASSERT_FALSE(after.isEmpty());
    EXPECT_EQ(after.first(), "stop");
    EXPECT_EQ(cues(), (QList<int>{5, 7}));
}

TEST_F(SoundTest, Round_isPacedByTheDealingSounds)
{
    dealFirstTwo(card(Clubs, 1), card(Clubs, 13));
    // The bet's sound, then one deal sound per card, each waited for.
    EXPECT_GE(clock.sleptInAll(), std::chrono::milliseconds(cueMilliseconds[1] + 2 * cueMilliseconds[2]));
}

TEST_F(SilentTable, MissingSoundFiles_playNothingAndNeverWait)
{
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    form->Timer1_Timer();
    script({card(Clubs, 12), card(Clubs, 11)});
    ui().Command2->click();
    tickUntilClosed();
    ui().Command5->click();
    EXPECT_EQ(form->Cash, 100);
    EXPECT_TRUE(device->played.empty());
    EXPECT_EQ(clock.sleptInAll(), 0ms);
    EXPECT_EQ(boxes.shown().size(), 1);
}

} // namespace
