#pragma once

#include <vector>

namespace assetgen {

// The loudness of a mono signal (full scale 1.0) in LUFS, as ITU-R BS.1770
// defines it: K-weighted, then the mean square over the loudest 400 ms
// window (the highest momentary loudness), or over the whole signal where it
// is shorter than one window.
double loudestMomentaryLoudness(const std::vector<double>& samples, int sampleRate);

} // namespace assetgen
