/*
 * Measures the loudest momentary loudness of a mono sample buffer. Each sample passes through the
 * two K-weighting sections, shelf first and then low cut, each keeping its own history. The
 * squared outputs are summed over a sliding 0.4 s window, and the largest window mean becomes a
 * loudness value.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assetgen {
namespace {

// One second-order section, direct form I.
struct Section {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Keeps the last two inputs and outputs, so a Section must be fed one signal's samples in
    // order.
    double operator()(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The K-weighting filter's two stages as analog sections, mapped to the
// sample rate by the bilinear transform prewarped at each corner. At 48 kHz
// they give the coefficients that ITU-R BS.1770 tabulates.
Section headShelf(int sampleRate)
{
    constexpr double corner = 1681.97445095553;
    constexpr double q = 0.707175236955419;
    constexpr double highGain = 1.58486470113086; // +4 dB
    constexpr double midGain = 1.25872093023256;
    const double k = std::tan(std::numbers::pi * corner / sampleRate);
    const double a0 = 1 + k / q + k * k;
    return {(highGain + midGain * k / q + k * k) / a0, 2 * (k * k - highGain) / a0,
            (highGain - midGain * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

Section lowCut(int sampleRate)
{
    constexpr double corner = 38.135470876113;
    constexpr double q = 0.500327037325042;
    constexpr double passGain = 1.00499489871469;
    const double k = std::tan(std::numbers::pi * corner / sampleRate);
    const double a0 = 1 + k / q + k * k;
    return {passGain / a0, -2 * passGain / a0, passGain / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
}

} // namespace

double loudestMomentaryLoudness(const std::vector<double>& samples, int sampleRate)
{
    Section shelf = headShelf(sampleRate);
    Section cut = lowCut(sampleRate);
    std::vector<double> power(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double y = cut(shelf(samples[i]));
        power[i] = y * y;
    }
    // 0.4 s rounded to whole samples, e.g. 19200 at 48 kHz. A shorter buffer is measured as a
    // single window over all of it.
    const std::size_t window = std::min(power.size(), static_cast<std::size_t>(std::lround(0.4 * sampleRate)));
    // An empty buffer gives negative infinity.
    if (window == 0) return -HUGE_VAL;
    double sum = 0;
    for (std::size_t i = 0; i < window; ++i) sum += power[i];
    double loudest = sum;
    // Each step moves the window by one sample, adding the newest power and dropping the oldest,
    // instead of summing the window afresh.
    for (std::size_t i = window; i < power.size(); ++i) {
        sum += power[i] - power[i - window];
        loudest = std::max(loudest, sum);
    }
    // The loudest window's mean square in decibels, plus the formula's -0.691 offset. An
    // all-silent window gives log10(0), which is negative infinity.
    return -0.691 + 10 * std::log10(loudest / static_cast<double>(window));
}

} // namespace assetgen
