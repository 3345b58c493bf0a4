#include "platform/runtime/randomsource.h"

#include <bit>

namespace platform {

namespace {

// The PCG32 multiplier and stream increment (O'Neill's reference constants).
constexpr std::uint64_t pcgMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t pcgIncrement = 1442695040888963407ULL;

// SplitMix64's finaliser: spreads every input bit over the whole word, so
// reseeds that differ in one low bit (43200.5 and 43200.75 seconds) still
// lead to unrelated states.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

float unitIntervalFromBits(std::uint32_t bits)
{
    return static_cast<float>(bits >> 8) * 0x1p-24f;
}

SeededRandomSource::SeededRandomSource(std::uint64_t seed)
{
    nextBits();
    state_ += seed;
    nextBits();
}

std::uint32_t SeededRandomSource::nextBits()
{
    const std::uint64_t old = state_;
    state_ = old * pcgMultiplier + pcgIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<int>(old >> 59);
    return std::rotr(xorShifted, rotation);
}

float SeededRandomSource::next()
{
    return unitIntervalFromBits(nextBits());
}

void SeededRandomSource::reseed(double number)
{
    if (number == 0) number = 0; // both zeros stir alike
    state_ ^= mix(std::bit_cast<std::uint64_t>(number));
    nextBits();
}

} // namespace platform
