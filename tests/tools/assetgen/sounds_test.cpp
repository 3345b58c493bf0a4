// The seven wave files in the program's folder: they parse as 16-bit PCM,
// last no longer than their cue allows, are levelled to one loudness with
// headroom, ramp in and out of silence, and the loss sounds like one.

#include "filereaders.h"
#include "loudnessmeter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct SoundCase {
    const char* file;
    double maxSeconds;
};

// DEAL is played for every dealt card and the deal waits for it; START holds
// the deal too. The others may run on while the game goes on.
const SoundCase sounds[] = {
    {"START.WAV", 0.40}, {"DEAL.WAV", 0.15}, {"PULL.WAV", 0.30}, {"NOTIFY.WAV", 0.30},
    {"WIN.WAV", 1.0},    {"LOSE.WAV", 1.0},  {"MSG.WAV", 1.0},
};

assetgen_test::Wav loadCue(const char* file)
{
    std::string error;
    auto wav =
        assetgen_test::parseWav(assetgen_test::readAll(QStringLiteral(SOUND_DIR "/") + QLatin1String(file)), &error);
    if (!wav) {
        ADD_FAILURE() << file << ": " << error;
        return {};
    }
    return *wav;
}

double dB(double ratio)
{
    return 20 * std::log10(ratio);
}

int peakOf(const std::vector<std::int16_t>& samples)
{
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Root mean square of samples [from, to), as a fraction of full scale.
double rmsOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768 : 0;
}

// The loudest `window` samples of [from, to), in dB of full scale.
double loudestRmsDb(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to, std::size_t window)
{
    double loudest = 0;
    for (std::size_t i = from; i + window <= to; i += window / 4)
        loudest = std::max(loudest, rmsOf(samples, i, i + window));
    return dB(loudest);
}

// The fundamental of 40 ms of a tone around sample `centre`, between 150 and
// 600 Hz: the lag of the strongest normalised autocorrelation.
double pitchAround(const std::vector<std::int16_t>& s, std::size_t centre, int sampleRate)
{
    const auto frame = static_cast<std::size_t>(sampleRate / 25);
    const std::size_t from = centre - frame / 2;
    double bestCorrelation = -1;
    int bestLag = 0;
    for (int lag = sampleRate / 600; lag <= sampleRate / 150; ++lag) {
        double product = 0, early = 0, late = 0;
        for (std::size_t i = from; i < from + frame; ++i) {
            const double a = s[i], b = s[i + static_cast<std::size_t>(lag)];
            product += a * b;
            early += a * a;
            late += b * b;
        }
        const double correlation = product / std::sqrt(early * late + 1e-9);
        if (correlation > bestCorrelation) {
            bestCorrelation = correlation;
            bestLag = lag;
        }
    }
    return static_cast<double>(sampleRate) / bestLag;
}

} // namespace

TEST(Sounds, EachParsesAsMonoPcmWithinItsLengthAndBelowFullScale)
{
    for (const SoundCase& c : sounds) {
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
        for (std::int16_t s : wav->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, 32767 * 95 / 100) << "at or near clipping";
        // A sound that starts or stops away from zero clicks.
        ASSERT_GE(wav->samples.size(), 2u);
        EXPECT_LE(std::abs(wav->samples.front()), 64);
        EXPECT_LE(std::abs(wav->samples.back()), 64);
    }
}

// The meter itself, on signals whose loudness the standard fixes: a
// full-scale 997 Hz sine reads -3.01 LUFS; other frequencies read what the
// standard's 48 kHz filter gives them. The files' rate is 22050 Hz, where the
// 48 kHz coefficients used unchanged would put the shelf at 773 Hz.
TEST(LoudnessMeter, ReadsReferenceTonesAtTheFilesRate_loudestWindowOrWholeShortSignal)
{
    constexpr int rate = 22050;
    constexpr double pi = 3.14159265358979323846;
    const auto tone = [](double hz, double amplitude, double seconds, double silenceBefore = 0,
                         double silenceAfter = 0) {
        std::vector<double> x(static_cast<std::size_t>(std::lround(silenceBefore * rate)), 0.0);
        const auto n = static_cast<std::size_t>(std::lround(seconds * rate));
        for (std::size_t i = 0; i < n; ++i)
            x.push_back(amplitude * std::sin(2 * pi * hz * static_cast<double>(i) / rate));
        x.resize(x.size() + static_cast<std::size_t>(std::lround(silenceAfter * rate)), 0.0);
        return x;
    };
    struct Row {
        const char* name;
        std::vector<double> signal;
        double lufs;
        double tolerance;
    };
    const Row rows[] = {
        {"997 Hz, full scale, 1 s", tone(997, 1.0, 1.0), -3.01, 0.05},
        {"997 Hz, -20 dBFS, 1 s", tone(997, 0.1, 1.0), -23.01, 0.05},
        {"4 kHz, full scale: the head shelf", tone(4000, 1.0, 1.0), 0.27, 0.1},
        {"50 Hz, full scale: the low cut", tone(50, 1.0, 1.0), -7.64, 0.1},
        // Shorter than a window: over its own length, not padded to 400 ms
        // (which would read about -6.0).
        {"997 Hz, full scale, 200 ms", tone(997, 1.0, 0.2), -3.01, 0.05},
        // The loudest window, not the whole signal (about -7.0).
        {"997 Hz, full scale, 400 ms amid 1 s of silence", tone(997, 1.0, 0.4, 0.3, 0.3), -3.01, 0.05},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(assetgen_test::loudestMomentaryLoudness(row.signal, rate), row.lufs, row.tolerance);
    }
}

// Every cue within 6 dB of every other by that meter, the loss no louder than
// the win, and each peak at or below -3 dBFS. The table is printed for the
// record.
TEST(Sounds, CuesAreLevelledWithinSixDecibels_lossNoLouderThanWin_peaksAtMostMinus3dBFS)
{
    struct Figures {
        std::string file;
        double lufs;
        double peakDbfs;
        double milliseconds;
    };
    std::vector<Figures> table;
    for (const SoundCase& c : sounds) {
        const assetgen_test::Wav wav = loadCue(c.file);
        ASSERT_FALSE(wav.samples.empty()) << c.file;
        const double lufs =
            assetgen_test::loudestMomentaryLoudness(assetgen_test::toFullScale(wav.samples), wav.sampleRate);
        table.push_back({c.file, lufs, dB(peakOf(wav.samples) / 32768.0), 1000 * wav.seconds()});
    }

    std::printf("%-11s %10s %10s %8s\n", "Cue", "LUFS", "Peak dBFS", "Length");
    for (const Figures& f : table)
        std::printf("%-11s %10.2f %10.2f %5.0f ms\n", f.file.c_str(), f.lufs, f.peakDbfs, f.milliseconds);

    double softest = table.front().lufs, loudest = table.front().lufs;
    for (const Figures& f : table) {
        SCOPED_TRACE(f.file);
        EXPECT_LE(f.peakDbfs, -3.0);
        EXPECT_GE(f.lufs, -30.0) << "too quiet to hear";
        softest = std::min(softest, f.lufs);
        loudest = std::max(loudest, f.lufs);
    }
    EXPECT_LE(loudest - softest, 6.0);
    const auto lufsOf = [&](const char* file) {
        return std::find_if(table.begin(), table.end(), [&](const Figures& f) { return f.file == file; })->lufs;
    };
    EXPECT_LE(lufsOf("LOSE.WAV"), lufsOf("WIN.WAV"));
}

// No click at either end: the first and last samples are silent, the level
// ramps over at least a millisecond to and from them, and the sound has died
// away before the file ends rather than being cut off.
TEST(Sounds, EachRampsInFromAndOutToSilence_withoutAClickOrACutOff)
{
    for (const SoundCase& c : sounds) {
        SCOPED_TRACE(c.file);
        const assetgen_test::Wav wav = loadCue(c.file);
        const std::vector<std::int16_t>& s = wav.samples;
        ASSERT_GT(s.size(), static_cast<std::size_t>(wav.sampleRate / 10));
        EXPECT_LE(std::abs(s.front()), 32) << "starts above -60 dBFS";
        EXPECT_LE(std::abs(s.back()), 32) << "ends above -60 dBFS";

        // In the first and the last millisecond no sample is louder than a
        // straight rise from silence to the cue's peak over that millisecond.
        const int peak = peakOf(s);
        const auto ramp = static_cast<std::size_t>(wav.sampleRate / 1000);
        long jumpIn = -1, jumpOut = -1;
        for (std::size_t i = 0; i < ramp; ++i) {
            const double allowed = 32 + static_cast<double>(peak) * static_cast<double>(i) / static_cast<double>(ramp);
            if (jumpIn < 0 && std::abs(s[i]) > allowed) jumpIn = static_cast<long>(i);
            if (jumpOut < 0 && std::abs(s[s.size() - 1 - i]) > allowed) jumpOut = static_cast<long>(i);
        }
        EXPECT_EQ(jumpIn, -1) << "samples from the start where it jumps in";
        EXPECT_EQ(jumpOut, -1) << "samples from the end where it jumps out";

        const auto tenMs = static_cast<std::size_t>(wav.sampleRate / 100);
        EXPECT_LE(dB(rmsOf(s, s.size() - tenMs, s.size())) - loudestRmsDb(s, 0, s.size(), tenMs), -30.0)
            << "still sounding when it ends";
    }
}

// The loss is a figure that falls in pitch and fades, its notes parted by
// breaths, not one sustained tone.
TEST(Sounds, LossIsAFallingFadingFigure_notADrone)
{
    const assetgen_test::Wav wav = loadCue("LOSE.WAV");
    const std::vector<std::int16_t>& s = wav.samples;
    ASSERT_GT(s.size(), static_cast<std::size_t>(wav.sampleRate / 2));
    const std::size_t n = s.size();

    std::vector<double> pitches;
    for (const double at : {0.1, 0.3, 0.55, 0.8})
        pitches.push_back(pitchAround(s, static_cast<std::size_t>(at * static_cast<double>(n)), wav.sampleRate));
    for (std::size_t i = 1; i < pitches.size(); ++i) EXPECT_LE(pitches[i], pitches[i - 1]) << "rises after probe " << i;
    EXPECT_LE(12 * std::log2(pitches.back() / pitches.front()), -5.0) << "falls less than a fourth";

    const auto tenth = static_cast<std::size_t>(wav.sampleRate / 10);
    EXPECT_LE(loudestRmsDb(s, n * 2 / 3, n, tenth) - loudestRmsDb(s, 0, n / 3, tenth), -6.0)
        << "its last third is not softer than its first";

    // Between the notes the level drops well below them.
    const auto twentyMs = static_cast<std::size_t>(wav.sampleRate / 50);
    double quietest = 0;
    for (std::size_t i = tenth / 2; i + twentyMs <= n * 2 / 3; i += twentyMs / 4)
        quietest = std::min(quietest, dB(rmsOf(s, i, i + twentyMs)) - loudestRmsDb(s, 0, n, twentyMs));
    EXPECT_LE(quietest, -12.0) << "no breath between its notes";
}
