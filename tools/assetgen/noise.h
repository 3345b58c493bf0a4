#pragma once

#include <cstdint>

namespace assetgen {

// Deterministic pseudo-random numbers for textures and sounds: the same seed
// gives the same bytes on every machine (the standard library's distributions
// are not portable, so none is used).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [0, 1).
    double uniform();
    // Uniform in [lo, hi).
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int below(int n) { return static_cast<int>(uniform() * n); }

private:
    std::uint64_t state_;
};

// Seeded two-dimensional gradient noise and its sums over octaves.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}
    // Smooth noise, about -1 to 1, with features one unit apart.
    double gradient(double x, double y) const;
    // Fractal sum of `octaves` layers, each at twice the frequency and `gain`
    // times the amplitude of the one before; normalised to about -1 to 1.
    double fbm(double x, double y, int octaves, double gain = 0.5) const;
    // Independent value per pixel, 0 to 1.
    double white(int x, int y) const;

private:
    std::uint32_t hash(std::int32_t x, std::int32_t y) const;
    std::uint32_t seed_;
};

} // namespace assetgen
