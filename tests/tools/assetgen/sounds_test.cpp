// The seven wave files in the program's folder: they parse as 16-bit PCM,
// last no longer than their cue allows, stay below full scale and start and
// end on silence.

#include "filereaders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

struct SoundCase {
    const char* file;
    double maxSeconds;
};

// DEAL is played for every dealt card and the deal waits for it; START holds
// the deal too. The others may run on while the game goes on.
const SoundCase kSounds[] = {
    {"START.WAV", 0.40}, {"DEAL.WAV", 0.15}, {"PULL.WAV", 0.30}, {"NOTIFY.WAV", 0.30},
    {"WIN.WAV", 1.0},    {"LOSE.WAV", 1.0},  {"MSG.WAV", 1.0},
};

} // namespace

TEST(Sounds, EachParsesAsMonoPcmWithinItsLengthAndBelowFullScale)
{
    for (const SoundCase& c : kSounds) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto wav = assetgen_test::parseWav(
            assetgen_test::readAll(QStringLiteral(SOUND_DIR "/") + QLatin1String(c.file)), &error);
        ASSERT_TRUE(wav) << error;
        EXPECT_EQ(wav->channels, 1);
        EXPECT_EQ(wav->bitsPerSample, 16);
        EXPECT_GE(wav->sampleRate, 11025);
        EXPECT_GT(wav->seconds(), 0.05);
        EXPECT_LE(wav->seconds(), c.maxSeconds);
        int peak = 0;
        for (std::int16_t s : wav->samples)
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 32767 / 4) << "too quiet to hear";
        EXPECT_LT(peak, 32767 * 95 / 100) << "at or near clipping";
        // A sound that starts or stops away from zero clicks.
        ASSERT_GE(wav->samples.size(), 2u);
        EXPECT_LE(std::abs(wav->samples.front()), 64);
        EXPECT_LE(std::abs(wav->samples.back()), 64);
    }
}
