#pragma once

// Loudness as ITU-R BS.1770 defines it, written for the tests on their own
// from the standard's published 48 kHz filter, so that it checks the
// generator's levelling rather than repeating it.

#include <cstdint>
#include <vector>

namespace assetgen_test {

// One second-order section, a0 = 1.
struct Biquad {
    double b0, b1, b2, a1, a2;
};

// The standard's K-weighting stages as it tabulates them for 48 kHz.
inline constexpr Biquad headShelfAt48k = {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                                          0.73248077421585};
inline constexpr Biquad lowCutAt48k = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};

// The same filter at another sample rate: the section is taken back to the
// analog one that the bilinear transform made of it, and transformed again
// at `sampleRate` with the same prewarped corner.
Biquad atSampleRate(const Biquad& at48k, double sampleRate);

// K-weighted loudness in LUFS of a mono signal (full scale 1.0): the mean
// square of the loudest 400 ms window (the highest momentary loudness), or of
// the whole signal where it is shorter than one window.
double loudestMomentaryLoudness(const std::vector<double>& samples, int sampleRate);

// 16-bit samples as fractions of full scale (32768).
std::vector<double> toFullScale(const std::vector<std::int16_t>& samples);

} // namespace assetgen_test
