#include "sounds.h"

#include "loudness.h"
#include "noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

// Every cue is levelled to one loudness, so that none stands out; the loss
// sits a little below it. A cue whose peak would pass the ceiling at that
// loudness (the sharp clicks of chips and cards) is held at the ceiling.
constexpr double cueLoudness = -20.0;  // LUFS, the loudest 400 ms
constexpr double lossLoudness = -22.0; // LUFS
constexpr double peakCeiling = 0.68;   // about -3.35 dB below full scale

using Buffer = std::vector<double>;

Buffer silence(double seconds)
{
    return Buffer(static_cast<std::size_t>(seconds * soundSampleRate + 0.5), 0.0);
}

std::size_t at(double seconds)
{
    return static_cast<std::size_t>(seconds * soundSampleRate + 0.5);
}

// Second-order band-pass (constant peak gain), for shaping noise.
class BandPass {
public:
    BandPass(double centre, double q) { tune(centre, q); }
    void tune(double centre, double q)
    {
        const double w = 2 * std::numbers::pi * centre / soundSampleRate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = alpha / a0;
        b2_ = -alpha / a0;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    double operator()(double x)
    {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A struck tone: partials of `freq` (multiples and relative amplitudes),
// a short attack and an exponential decay with time constant `decay`.
void addTone(Buffer& b, double start, double length, double freq, double amp, double decay,
             std::initializer_list<std::pair<double, double>> partials, double attack = 0.004)
{
    const std::size_t first = at(start);
    const std::size_t count = at(length);
    for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / soundSampleRate;
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        double v = 0;
        for (const auto& [multiple, weight] : partials)
            v += weight * std::sin(2 * std::numbers::pi * freq * multiple * t);
        b[first + i] += amp * env * v;
    }
}

// A burst of band-passed noise with an attack/decay envelope.
void addNoise(Buffer& b, Random& rng, double start, double length, double centre, double q, double amp, double attack,
              double decay)
{
    BandPass filter(centre, q);
    const std::size_t first = at(start);
    const std::size_t count = at(length);
    for (std::size_t i = 0; i < count && first + i < b.size(); ++i) {
        const double t = static_cast<double>(i) / soundSampleRate;
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        b[first + i] += amp * env * filter(rng.range(-1, 1));
    }
}

// Fades both ends to silence and scales the cue to `loudness` (LUFS), or
// lower where its peak would pass the ceiling.
std::vector<std::int16_t> finish(Buffer b, double fadeIn, double fadeOut, double loudness = cueLoudness)
{
    const std::size_t in = at(fadeIn);
    const std::size_t out = at(fadeOut);
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (i < in) b[i] *= static_cast<double>(i) / static_cast<double>(in);
        const std::size_t left = b.size() - 1 - i;
        if (left < out) b[i] *= static_cast<double>(left) / static_cast<double>(out);
    }
    double peak = 0;
    for (double v : b) peak = std::max(peak, std::abs(v));
    const double measured = loudestMomentaryLoudness(b, soundSampleRate);
    const double gain = peak > 0 ? std::min(std::pow(10.0, (loudness - measured) / 20), peakCeiling / peak) : 0;
    std::vector<std::int16_t> samples(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(b[i] * gain, -1.0, 1.0) * 32767.0));
    return samples;
}

// A clay chip hitting others: a click and a few inharmonic ringing partials.
void addChip(Buffer& b, Random& rng, double start, double amp)
{
    addNoise(b, rng, start, 0.01, 5200, 0.9, amp * 0.8, 0.0005, 0.0025);
    const double base = rng.range(2300, 2900);
    addTone(b, start, 0.08, base, amp * 0.5, 0.012, {{1.0, 1.0}, {1.47, 0.7}, {2.09, 0.45}, {2.76, 0.3}}, 0.0005);
}

std::vector<std::int16_t> chipsOnTable()
{
    Buffer b = silence(0.36);
    Random rng(11);
    const double times[] = {0.0, 0.055, 0.1, 0.165, 0.215, 0.27};
    const double amps[] = {1.0, 0.8, 0.9, 0.6, 0.55, 0.35};
    for (int i = 0; i < 6; ++i) addChip(b, rng, 0.004 + times[i], amps[i]);
    return finish(b, 0.002, 0.012);
}

std::vector<std::int16_t> cardSnap()
{
    Buffer b = silence(0.12);
    Random rng(23);
    // The card slides briefly, then slaps the cloth: a soft hiss and a
    // dull, damped snap with a little low body.
    addNoise(b, rng, 0.0, 0.05, 3800, 0.7, 0.12, 0.03, 0.5);
    addNoise(b, rng, 0.035, 0.08, 1800, 0.6, 1.0, 0.0008, 0.011);
    addNoise(b, rng, 0.035, 0.05, 5000, 1.2, 0.3, 0.0004, 0.004);
    addTone(b, 0.035, 0.07, 170, 0.35, 0.014, {{1.0, 1.0}}, 0.001);
    return finish(b, 0.002, 0.02);
}

std::vector<std::int16_t> cardPull()
{
    Buffer b = silence(0.16);
    Random rng(37);
    // A card drawn across the cloth: noise whose band rises, swelling and
    // falling, closed by a light tick.
    BandPass filter(1500, 1.2);
    const std::size_t n = at(0.13);
    for (std::size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        filter.tune(1400 + 2200 * u, 1.2);
        b[i] += 0.6 * std::sin(std::numbers::pi * u) * filter(rng.range(-1, 1));
    }
    addNoise(b, rng, 0.125, 0.03, 3000, 1.0, 0.5, 0.0005, 0.005);
    return finish(b, 0.004, 0.02);
}

std::vector<std::int16_t> notifyBlip()
{
    Buffer b = silence(0.24);
    addTone(b, 0.0, 0.24, 880, 0.6, 0.05, {{1.0, 1.0}, {2.0, 0.15}});
    addTone(b, 0.07, 0.17, 1318.5, 0.6, 0.06, {{1.0, 1.0}, {2.0, 0.12}});
    return finish(b, 0.003, 0.03);
}

std::vector<std::int16_t> winFanfare()
{
    Buffer b = silence(0.95);
    // A rising major arpeggio of bell tones, the last held.
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.005 + 0.1 * i;
        const double decay = i == 3 ? 0.3 : 0.16;
        addTone(b, start, 0.94 - start, notes[i], 0.5, decay, {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.2, 0.05}});
    }
    addTone(b, 0.305, 0.6, 1318.5, 0.2, 0.25, {{1.0, 1.0}, {2.0, 0.2}});
    return finish(b, 0.002, 0.08);
}

std::vector<std::int16_t> loseFall()
{
    Buffer b = silence(0.9);
    // A falling minor figure on a soft reed: G4, E flat 4, then C4 sagging a
    // semitone towards B3. Each note is softer than the one before and dies
    // away, with a breath before the next.
    struct Note {
        double start, length, freq, amp, decay;
    };
    const Note notes[] = {
        {0.0, 0.18, 392.0, 1.0, 0.12},
        {0.2, 0.18, 311.13, 0.8, 0.12},
        {0.4, 0.5, 261.63, 0.65, 0.22},
    };
    const double semitoneDown = std::pow(2.0, -1.0 / 12);
    for (const Note& n : notes) {
        const bool held = &n == &notes[2];
        const std::size_t first = at(n.start);
        double phase = 0;
        for (std::size_t i = 0; first + i < b.size() && i < at(n.length); ++i) {
            const double t = static_cast<double>(i) / soundSampleRate;
            const double sag = held ? std::pow(semitoneDown, t / n.length) : 1.0;
            const double vibrato = held ? 1.0 + 0.006 * std::sin(2 * std::numbers::pi * 5 * t) : 1.0;
            phase += 2 * std::numbers::pi * n.freq * sag * vibrato / soundSampleRate;
            const double env = std::min(1.0, t / 0.015) * std::exp(-t / n.decay) * std::min(1.0, (n.length - t) / 0.04);
            const double v =
                std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase) + 0.04 * std::sin(5 * phase);
            b[first + i] += n.amp * std::max(0.0, env) * v;
        }
    }
    return finish(b, 0.003, 0.05, lossLoudness);
}

std::vector<std::int16_t> softChime()
{
    Buffer b = silence(0.7);
    addTone(b, 0.0, 0.7, 1046.5, 0.5, 0.2, {{1.0, 1.0}, {2.76, 0.08}}, 0.006);
    addTone(b, 0.0, 0.7, 1568.0, 0.3, 0.16, {{1.0, 1.0}}, 0.006);
    return finish(b, 0.004, 0.08);
}

void put16(QByteArray& out, std::uint16_t v)
{
    out.append(static_cast<char>(v & 0xff));
    out.append(static_cast<char>(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

} // namespace

std::vector<Sound> synthesiseSounds()
{
    return {
        {QStringLiteral("START.WAV"), chipsOnTable()}, {QStringLiteral("DEAL.WAV"), cardSnap()},
        {QStringLiteral("PULL.WAV"), cardPull()},      {QStringLiteral("NOTIFY.WAV"), notifyBlip()},
        {QStringLiteral("WIN.WAV"), winFanfare()},     {QStringLiteral("LOSE.WAV"), loseFall()},
        {QStringLiteral("MSG.WAV"), softChime()},
    };
}

QByteArray encodeWav(const std::vector<std::int16_t>& samples, int sampleRate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    QByteArray out;
    out.append("RIFF");
    put32(out, 36 + dataBytes);
    out.append("WAVE");
    out.append("fmt ");
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, 1); // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    put32(out, static_cast<std::uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out.append("data");
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return out;
}

} // namespace assetgen
