#include "loudnessmeter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace assetgen_test {
namespace {

std::vector<double> filtered(const std::vector<double>& x, const Biquad& f)
{
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = f.b0 * x[i] + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = y[i];
    }
    return y;
}

} // namespace

Biquad atSampleRate(const Biquad& d, double sampleRate)
{
    // The bilinear transform of (n0 s^2 + n1 s + n2) / (s^2 + s/q + 1), with
    // s scaled so that the corner lies at 1 and k = tan(pi * corner / rate),
    // has the denominator (1 + k/q + k^2, 2(k^2 - 1), 1 - k/q + k^2) / a0.
    // Sums and differences of the coefficients give k, q and the n back.
    const double a0 = 4 / (1 - d.a1 + d.a2);
    const double k = std::sqrt((1 + d.a1 + d.a2) / (1 - d.a1 + d.a2));
    const double q = k / ((1 - d.a2) * a0 / 2);
    const double n0 = (d.b0 - d.b1 + d.b2) * a0 / 4;
    const double n1 = (d.b0 - d.b2) * a0 / (2 * k);
    const double n2 = (d.b0 + d.b1 + d.b2) * a0 / (4 * k * k);
    const double corner = std::atan(k) * 48000 / std::numbers::pi;

    const double kn = std::tan(std::numbers::pi * corner / sampleRate);
    const double an = 1 + kn / q + kn * kn;
    return {(n0 + n1 * kn + n2 * kn * kn) / an, 2 * (n2 * kn * kn - n0) / an, (n0 - n1 * kn + n2 * kn * kn) / an,
            2 * (kn * kn - 1) / an, (1 - kn / q + kn * kn) / an};
}

double loudestMomentaryLoudness(const std::vector<double>& samples, int sampleRate)
{
    const std::vector<double> weighted =
        filtered(filtered(samples, atSampleRate(headShelfAt48k, sampleRate)), atSampleRate(lowCutAt48k, sampleRate));
    // Energy up to each sample, so that any window's energy is one difference.
    std::vector<double> energy(weighted.size() + 1, 0.0);
    for (std::size_t i = 0; i < weighted.size(); ++i) energy[i + 1] = energy[i] + weighted[i] * weighted[i];
    const std::size_t window = static_cast<std::size_t>(std::lround(0.4 * sampleRate));
    double meanSquare = 0;
    if (weighted.size() <= window) {
        if (weighted.empty()) return -std::numeric_limits<double>::infinity();
        meanSquare = energy.back() / static_cast<double>(weighted.size());
    } else {
        for (std::size_t end = window; end <= weighted.size(); ++end)
            meanSquare = std::max(meanSquare, (energy[end] - energy[end - window]) / static_cast<double>(window));
    }
    return -0.691 + 10 * std::log10(meanSquare);
}

std::vector<double> toFullScale(const std::vector<std::int16_t>& samples)
{
    std::vector<double> out;
    out.reserve(samples.size());
    for (std::int16_t s : samples) out.push_back(s / 32768.0);
    return out;
}

} // namespace assetgen_test
