/*
 * Tests MultimediaPlayer through its command strings and properties. It uses PlayerTestRig's
 * FakeAudioOutput and FakeSteadyClock, so the position moves only when the test moves the clock.
 * Open reads a wave file and opens the device in its format, Play hands the whole sample buffer to
 * the device, and Close stops it. Position and length are read back in milliseconds. Wherever
 * there is nothing to play, position equals length at once, so waitUntilEqual returns without
 * sleeping. The death test runs one Open under an address-space limit in a process of its own.
 */
#include "platform/multimedia/multimediaplayer.h"
#include "platform/multimedia/playbackwait.h"
#include "platform/multimedia/wavereader.h"
#include "tests/platform/multimedia/playertestrig.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

using namespace std::chrono_literals;
using platform::waitUntilEqual;
using testing_support::WaveShape;

namespace {

class MultimediaPlayerTest : public testing_support::PlayerTestRig {
protected:
    // Position and length together, so a failure shows both.
    using Status = std::pair<qint32, qint32>;
    // Compared as a pair so a failure prints both position and length.
    Status status() const { return {player->position(), player->length()}; }
};

TEST_F(MultimediaPlayerTest, StartUpThroughThePropertyNames_opensTheFileAndPlaysNothing)
{
    const QString path = writeWave(QStringLiteral("START.WAV"));
    // The order and values the game's start-up uses, by name as a host would.
    EXPECT_TRUE(player->setProperty("Notify", false));
    EXPECT_TRUE(player->setProperty("Wait", true));
    EXPECT_TRUE(player->setProperty("Shareable", false));
    EXPECT_TRUE(player->setProperty("DeviceType", QStringLiteral("WaveAudio")));
    EXPECT_TRUE(player->setProperty("FileName", path));
    EXPECT_TRUE(player->setProperty("Command", QStringLiteral("Open")));

    // A length of 100 comes from the default WaveShape's 100 ms. After Open the device log holds
    // only the open, and nothing has been played.
    EXPECT_EQ(player->property("Length").toInt(), 100);
    EXPECT_EQ(player->property("Position").toInt(), 0);
    EXPECT_EQ(player->property("Wait").toBool(), true);
    EXPECT_EQ(player->property("Command").toString(), QStringLiteral("Open"));
    EXPECT_EQ(device->log, QStringList{QStringLiteral("open 22050 Hz 1 ch 16 bit")});
    EXPECT_TRUE(device->played.empty());
}

TEST_F(MultimediaPlayerTest, OpenPlayClose_positionGrowsToTheLengthAndStaysThere)
{
    const WaveShape shape; // 16-bit mono, 22050 Hz, 100 ms
    player->setFileName(writeWave(QStringLiteral("DEAL.WAV"), shape));
    player->setCommand(QStringLiteral("Open"));
    EXPECT_EQ(status(), (Status{0, 100}));
    // The clock moves, but position stays 0 until Play.
    clock.advance(30ms); // an open sound does not move before Play
    EXPECT_EQ(status(), (Status{0, 100}));

    player->setCommand(QStringLiteral("Play"));
    ASSERT_EQ(device->played.size(), 1u);
    EXPECT_EQ(device->played[0].samples, testing_support::waveSamples(shape));
    EXPECT_EQ(status(), (Status{0, 100}));
    clock.advance(40ms);
    EXPECT_EQ(status(), (Status{40, 100}));
    // At 99.999 ms the position reads 99, so it is rounded down to whole milliseconds. Once it
    // reaches 100 it stays at the length however far the clock moves.
    clock.advance(59ms + 999us);
    EXPECT_EQ(status(), (Status{99, 100}));
    clock.advance(1us);
    EXPECT_EQ(status(), (Status{100, 100}));
    clock.advance(10s);
    EXPECT_EQ(status(), (Status{100, 100}));

    player->setCommand(QStringLiteral("Close"));
    EXPECT_EQ(status(), (Status{0, 0}));
    EXPECT_EQ(device->log.last(), QStringLiteral("stop"));
}

TEST_F(MultimediaPlayerTest, Open_decodesEachPcmLayoutWithItsLength)
{
    struct Case {
        WaveShape shape;
        QString deviceFormat;
        qint32 length;
        bool samplesAsInFile; // 24-bit samples reach the device widened to 32 bits
    };
    const Case cases[] = {
        {{22050, 1, 16, 100}, QStringLiteral("open 22050 Hz 1 ch 16 bit"), 100, true},
        {{11025, 1, 8, 200}, QStringLiteral("open 11025 Hz 1 ch 8 bit"), 200, true},
        {{44100, 2, 16, 50}, QStringLiteral("open 44100 Hz 2 ch 16 bit"), 50, true},
        {{8000, 2, 8, 1}, QStringLiteral("open 8000 Hz 2 ch 8 bit"), 1, true},
        {{22050, 1, 32, 40}, QStringLiteral("open 22050 Hz 1 ch 32 bit"), 40, true},
        {{48000, 2, 24, 30}, QStringLiteral("open 48000 Hz 2 ch 32 bit"), 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceFormat.toStdString());
        device->log.clear();
        device->played.clear();
        playCue(writeWave(QStringLiteral("cue.wav"), c.shape));
        EXPECT_EQ(device->log.filter(QStringLiteral("open")), QStringList{c.deviceFormat});
        EXPECT_EQ(player->length(), c.length);
        ASSERT_EQ(device->played.size(), 1u);
        const QByteArray inFile = testing_support::waveSamples(c.shape);
        // 24-bit samples are widened from 3 bytes to 4. For 48000 Hz stereo over 30 ms that is
        // 1440 frames × 2 channels × 3 = 8640 bytes in the file, and 11520 bytes reach the device.
        if (c.samplesAsInFile) EXPECT_EQ(device->played[0].samples, inFile);
        else EXPECT_EQ(device->played[0].samples.size(), inFile.size() / 3 * 4);
    }
}

// Every way there can be nothing to play: the status values meet at once, the
// device hears nothing, and a wait returns without sleeping.
TEST_F(MultimediaPlayerTest, NothingPlayable_positionEqualsLengthAtOnceAndNothingIsPlayed)
{
    // The helpers below damage a copy of a good file. The offsets follow the standard WAV header:
    // the fmt chunk size at 16, channels at 22 and sample rate at 24.
    const QByteArray good = testing_support::waveFile({});
    auto header = [&](int bytes) { return good.left(bytes); };
    auto withField = [&](int offset, quint32 value) {
        QByteArray bytes = good;
        testing_support::putUint32(bytes, offset, value);
        return bytes;
    };
    auto noFmtChunk = [&] {
        // The first 12 bytes keep RIFF, its size and WAVE, and mid(36) drops the 24-byte fmt
        // chunk. The RIFF size at offset 4 is then set again to the new size minus 8.
        QByteArray bytes = good.left(12) + good.mid(36);
        testing_support::putUint32(bytes, 4, quint32(bytes.size() - 8));
        return bytes;
    };

    struct Case {
        const char* name;
        std::function<QString()> path;
        // Only the CDAudio case changes this. Every other case fails for reasons in its file.
        QString deviceType = QStringLiteral("WaveAudio");
    };
    const Case cases[] = {
        {"missing file", [&] { return folder.filePath(QStringLiteral("MISSING.WAV")); }},
        {"empty file", [&] { return write(QStringLiteral("empty.wav"), {}); }},
        {"header cut in the fmt chunk", [&] { return write(QStringLiteral("cut.wav"), header(30)); }},
        {"header cut before the data chunk", [&] { return write(QStringLiteral("cut2.wav"), header(36)); }},
        {"not RIFF", [&] { return write(QStringLiteral("text.wav"), QByteArray(200, 'x')); }},
        {"RIFF but not WAVE", [&] { return write(QStringLiteral("avi.wav"), QByteArray(good).replace(8, 4, "AVI ")); }},
        {"no fmt chunk", [&] { return write(QStringLiteral("nofmt.wav"), noFmtChunk()); }},
        {"fmt chunk longer than the file",
         [&] { return write(QStringLiteral("fmt.wav"), withField(16, 0xFFFFFF00u)); }},
        {"no channels",
         [&] { return write(QStringLiteral("mono0.wav"), QByteArray(good).replace(22, 2, QByteArray(2, '\0'))); }},
        {"sample rate 0", [&] { return write(QStringLiteral("rate0.wav"), withField(24, 0)); }},
        {"a folder", [&] { return folder.path(); }},
        {"no file name", [] { return QString(); }},
        {"another device type", [&] { return write(QStringLiteral("ok.wav"), good); }, QStringLiteral("CDAudio")},
        {"too large a file",
         [&] {
             const QString path = write(QStringLiteral("huge.wav"), good);
             // resize makes the file one byte larger than maxWaveFileBytes without writing data,
             // so the size check alone must refuse it.
             QFile(path).resize(platform::maxWaveFileBytes + 1); // sparse, nothing is written
             return path;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->log.clear();
        player->setDeviceType(c.deviceType);
        player->setFileName(c.path());
        player->setCommand(QStringLiteral("Open"));
        // Status is 0, 0 both after Open and after Play, and the log has no play line.
        EXPECT_EQ(status(), (Status{0, 0}));
        player->setCommand(QStringLiteral("Play"));
        EXPECT_EQ(status(), (Status{0, 0}));
        EXPECT_TRUE(device->log.filter(QStringLiteral("play")).isEmpty()) << device->log.join(", ").toStdString();

        // The wait must succeed without a single sleep on the clock.
        const int sleepsBefore = clock.sleepCount();
        EXPECT_TRUE(waitUntilEqual(*player));
        EXPECT_EQ(clock.sleepCount(), sleepsBefore);
    }
}

// A data chunk that claims more than the file holds plays the samples that are
// there, whole frames only, and nothing is allocated for the claimed size.
TEST_F(MultimediaPlayerTest, DataChunkLongerThanTheFile_playsWhatIsThere)
{
    const WaveShape shape;
    const QByteArray samples = testing_support::waveSamples(shape);
    struct Case {
        const char* name;
        quint32 claimed;
        QByteArray extraBytes;
    };
    const Case cases[] = {
        {"a little beyond", quint32(samples.size() + 1000), {}},
        {"2 GiB", 0x7FFFFFFFu, {}},
        {"the largest length", 0xFFFFFFFFu, {}},
        {"half a frame at the end", quint32(samples.size() + 1), QByteArray(1, '\x55')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->played.clear();
        QByteArray bytes = testing_support::waveFile(shape) + c.extraBytes;
        // Both the data size and the RIFF size are overwritten. RIFF size is claimed + 36 in
        // quint32 arithmetic, which wraps for the largest claim.
        testing_support::putUint32(bytes, testing_support::dataSizeOffset, c.claimed);
        testing_support::putUint32(bytes, testing_support::riffSizeOffset, c.claimed + 36);
        playCue(write(QStringLiteral("long.wav"), bytes));
        // The "half a frame" case adds one byte past the 16-bit samples. That byte is dropped, so
        // exactly the whole frames reach the device.
        EXPECT_EQ(player->length(), 100);
        ASSERT_EQ(device->played.size(), 1u);
        EXPECT_EQ(device->played[0].samples, samples);
    }
}

// Opens a wave file whose data chunk claims 2 GiB with the address space
// limited to 256 MiB beyond what is mapped: the exit code is 0 when the
// sound's 100 ms were decoded all the same, so the claim was never allocated.
[[noreturn]] void openClaimUnderAddressLimit()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("claim.wav"));
    QByteArray bytes = testing_support::waveFile({});
    testing_support::putUint32(bytes, testing_support::dataSizeOffset, 0x7FFFFFFFu);
    testing_support::writeFile(path, bytes);
    testing_support::FakeSteadyClock clock;
    platform::MultimediaPlayer player(std::make_unique<testing_support::FakeAudioOutput>(clock), clock);

    long pages = 0;
    // The first field of /proc/self/statm is the process's total size in pages. The limit is that
    // size plus 256 MiB.
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
    const rlimit addressSpace{limit, limit};
    // Exit code 2 marks a setup failure (statm unreadable or setrlimit refused), 1 a wrong length
    // and 0 success.
    if (pages <= 0 || setrlimit(RLIMIT_AS, &addressSpace) != 0) std::_Exit(2);

    player.setFileName(path);
    player.setCommand(QStringLiteral("Open"));
    // std::_Exit ends the child at once with this code, running no destructors or atexit handlers.
    std::_Exit(player.length() == 100 ? 0 : 1);
}

// In a process of its own, as the limit cannot be lifted again.
TEST(MultimediaPlayerDeathTest, DataChunkClaiming2GiB_isDecodedWithoutAllocatingTheClaim)
{
    // The threadsafe style starts the test binary afresh for the child, so the limit never reaches
    // the parent process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openClaimUnderAddressLimit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(MultimediaPlayerTest, NewCue_cutsOffTheOldSoundAndStartsFromTheBeginning)
{
    const QString win = writeWave(QStringLiteral("WIN.WAV"), {22050, 1, 16, 200});
    const QString deal = writeWave(QStringLiteral("DEAL.WAV"), {11025, 1, 8, 100});

    playCue(win);
    clock.advance(50ms);
    EXPECT_EQ(status(), (Status{50, 200}));

    playCue(deal);
    EXPECT_EQ(status(), (Status{0, 100}));
    // 8820 bytes is 200 ms of 22050 Hz 16-bit mono. 1102 bytes is 100 ms of 11025 Hz 8-bit mono,
    // where 1102.5 frames is cut to whole frames.
    EXPECT_EQ(device->log,
              (QStringList{QStringLiteral("open 22050 Hz 1 ch 16 bit"), QStringLiteral("play 8820 bytes"),
                           QStringLiteral("stop"), QStringLiteral("open 11025 Hz 1 ch 8 bit"),
                           QStringLiteral("play 1102 bytes")}));
    clock.advance(30ms);
    EXPECT_EQ(status(), (Status{30, 100}));

    // Play again while it plays: from the beginning.
    player->setCommand(QStringLiteral("Play"));
    // Play while playing restarts at 0 and hands the buffer to the device again, as the third
    // played entry.
    EXPECT_EQ(status(), (Status{0, 100}));
    EXPECT_EQ(device->played.size(), 3u);

    // Open without a Close first cuts off just the same.
    device->log.clear();
    player->setFileName(win);
    player->setCommand(QStringLiteral("Open"));
    EXPECT_EQ(status(), (Status{0, 200}));
    player->setCommand(QStringLiteral("Play"));
    // Open without Close stops the playing sound before opening the new one.
    EXPECT_EQ(device->log,
              (QStringList{QStringLiteral("stop"), QStringLiteral("open 22050 Hz 1 ch 16 bit"),
                           QStringLiteral("play 8820 bytes")}));
}

TEST_F(MultimediaPlayerTest, Commands_ignoreCaseAndUnknownOnesChangeNothing)
{
    // With nothing open, Close and Play are harmless.
    player->setCommand(QStringLiteral("Close"));
    player->setCommand(QStringLiteral("Play"));
    EXPECT_EQ(status(), (Status{0, 0}));
    EXPECT_TRUE(device->log.isEmpty());

    player->setFileName(writeWave(QStringLiteral("PULL.WAV")));
    // Commands are matched without regard to case or surrounding spaces.
    player->setCommand(QStringLiteral("OPEN"));
    player->setCommand(QStringLiteral(" play "));
    clock.advance(20ms);
    // Unknown commands, the empty one and a combined "Open Play" leave status and log as they
    // were.
    for (const char* unknown : {"Stop", "Prev", "Eject", "", "Open Play", "Closed"}) {
        SCOPED_TRACE(unknown);
        player->setCommand(QString::fromLatin1(unknown));
        EXPECT_EQ(status(), (Status{20, 100}));
    }
    // Only the open and play lines are in the log.
    EXPECT_EQ(device->log.size(), 2); // open and play, nothing since
    player->setCommand(QStringLiteral("cLoSe"));
    EXPECT_EQ(status(), (Status{0, 0}));
    player->setCommand(QStringLiteral("Close"));
    EXPECT_EQ(status(), (Status{0, 0}));
}

TEST_F(MultimediaPlayerTest, DeviceMissingOrRefusing_playsNothingAndTheWaitEndsAtOnce)
{
    struct Case {
        const char* name;
        std::function<void(testing_support::FakeAudioOutput&)> breakDevice;
        Status afterOpen;
    };
    // With no device or a refused format the length stays 0. A refused play keeps the length of
    // 100, but position equals length at once.
    const Case cases[] = {
        {"no audio device", [](auto& d) { d.usable = false; }, {0, 0}},
        {"format refused", [](auto& d) { d.refuseOpen = true; }, {0, 0}},
        {"sound refused", [](auto& d) { d.refusePlay = true; }, {0, 100}},
    };
    const QString path = writeWave(QStringLiteral("NOTIFY.WAV"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->usable = true;
        device->refuseOpen = device->refusePlay = false;
        c.breakDevice(*device);
        // Each case resets the device flags and closes first, so it starts from nothing open.
        player->setCommand(QStringLiteral("Close"));
        player->setFileName(path);
        player->setCommand(QStringLiteral("Open"));
        EXPECT_EQ(status(), c.afterOpen);
        player->setCommand(QStringLiteral("Play"));
        EXPECT_EQ(player->position(), player->length());
        EXPECT_TRUE(device->played.empty());
        EXPECT_TRUE(waitUntilEqual(*player));
        // The clock is shared across cases, so this checks that no case slept at all.
        EXPECT_EQ(clock.sleepCount(), 0);
    }
}

// The game joins its folder and the file name with '\', also where the folder
// already ends in a separator.
TEST_F(MultimediaPlayerTest, FileName_readsBackslashesAsSeparators)
{
    writeWave(QStringLiteral("MSG.WAV"));
    // Both a plain backslash join and a "/\\" join after a folder reach the same file.
    for (const QString& path :
         {folder.path() + QStringLiteral("\\MSG.WAV"), folder.path() + QStringLiteral("/\\MSG.WAV")}) {
        SCOPED_TRACE(path.toStdString());
        playCue(path);
        EXPECT_EQ(status(), (Status{0, 100}));
    }
}

} // namespace
