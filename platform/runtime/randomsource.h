#pragma once

#include <cstdint>

namespace platform {

// A source of uniformly distributed random numbers, as the card draw uses it.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // A fresh value r with 0 <= r < 1 at every call.
    virtual float next() = 0;

    // Stirs a number (the game gives the time of day) into the state, so that
    // the values that follow depend on it as well as on what came before.
    virtual void reseed(double number) = 0;
};

// Maps 32 random bits onto [0, 1) in single precision. Only the top 24 bits
// are used: a float holds them exactly, so the largest result is 1 - 2^-24
// and never rounds up to 1.
float unitIntervalFromBits(std::uint32_t bits);

// The default source: a PCG32 generator (64-bit state, 32-bit output), small
// and of good statistical quality. The same seed and the same reseeds give
// the same values, which is what tests rely on.
class SeededRandomSource final : public RandomSource {
public:
    static constexpr std::uint64_t defaultSeed = 0x853c49e6748fea9bULL;

    explicit SeededRandomSource(std::uint64_t seed = defaultSeed);

    float next() override;
    void reseed(double number) override;

    // The raw 32-bit output behind next().
    std::uint32_t nextBits();

private:
    std::uint64_t state_ = 0;
};

} // namespace platform
