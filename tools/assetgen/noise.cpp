#include "noise.h"

#include <cmath>

namespace assetgen {

std::uint64_t Random::next()
{
    // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double Random::uniform()
{
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

std::uint32_t Noise::hash(std::int32_t x, std::int32_t y) const
{
    std::uint32_t h = seed_ * 0x27d4eb2dU;
    h ^= static_cast<std::uint32_t>(x) * 0x85ebca6bU;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xc2b2ae35U;
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

double Noise::gradient(double x, double y) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double dx = x - fx;
    const double dy = y - fy;

    // One of eight unit gradients per lattice point.
    static constexpr double gx[8] = {1, -1, 0, 0, 0.7071, -0.7071, 0.7071, -0.7071};
    static constexpr double gy[8] = {0, 0, 1, -1, 0.7071, 0.7071, -0.7071, -0.7071};
    auto dot = [&](std::int32_t cx, std::int32_t cy, double ox, double oy) {
        const std::uint32_t g = hash(cx, cy) & 7;
        return gx[g] * ox + gy[g] * oy;
    };
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };

    const double n00 = dot(ix, iy, dx, dy);
    const double n10 = dot(ix + 1, iy, dx - 1, dy);
    const double n01 = dot(ix, iy + 1, dx, dy - 1);
    const double n11 = dot(ix + 1, iy + 1, dx - 1, dy - 1);
    const double u = fade(dx);
    const double v = fade(dy);
    const double a = n00 + u * (n10 - n00);
    const double b = n01 + u * (n11 - n01);
    return 1.4142 * (a + v * (b - a));
}

double Noise::fbm(double x, double y, int octaves, double gain) const
{
    double sum = 0;
    double amplitude = 1;
    double norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is shifted so the lattices of the layers do not line up.
        sum += amplitude * gradient(x + 17.3 * i, y - 9.1 * i);
        norm += amplitude;
        amplitude *= gain;
        x *= 2;
        y *= 2;
    }
    return sum / norm;
}

double Noise::white(int x, int y) const
{
    return (hash(x, y) >> 8) * (1.0 / 16777216.0);
}

} // namespace assetgen
