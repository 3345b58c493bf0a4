#include "platform/runtime/randomsource.h"
#include "tests/support/scriptedrandomsource.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

using platform::RandomSource;
using platform::SeededRandomSource;

namespace {
std::vector<float> draw(RandomSource& source, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(source.next());
    return values;
}
} // namespace

TEST(RandomSource, BitsMapBelowOneEvenWhenAllAreSet)
{
    // Dividing 32 bits by 2^32 in float rounds 0xFFFFFFFF up to exactly 1.
    EXPECT_EQ(platform::unitIntervalFromBits(0), 0.0f);
    EXPECT_EQ(platform::unitIntervalFromBits(0x80000000u), 0.5f);
    EXPECT_EQ(platform::unitIntervalFromBits(0xFFFFFFFFu), std::nextafter(1.0f, 0.0f));
    EXPECT_LT(platform::unitIntervalFromBits(0xFFFFFFFFu) * 52 + 1, 53.0f);
}

TEST(RandomSource, DrawsStayInRangeAndSpreadEvenly)
{
    // 52 buckets, as the card draw uses them; the seed makes this exact, the
    // tolerance (about 6 standard deviations) keeps it about the generator.
    SeededRandomSource source(12345);
    constexpr int draws = 104000;
    std::array<int, 52> buckets{};
    for (int i = 0; i < draws; ++i) {
        const float r = source.next();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        ++buckets[static_cast<std::size_t>(r * 52)];
    }
    for (std::size_t b = 0; b < buckets.size(); ++b) {
        EXPECT_GT(buckets[b], 1750) << "bucket " << b;
        EXPECT_LT(buckets[b], 2250) << "bucket " << b;
    }
}

TEST(RandomSource, SeedAndReseedsDecideTheSequence)
{
    SeededRandomSource a(7), b(7), other(8);
    const auto first = draw(a, 20);
    EXPECT_EQ(first, draw(b, 20));
    EXPECT_NE(first, draw(other, 20));

    // Same state, same reseed: same values. A reseed changes what follows, and
    // a fraction of a second of the time of day is enough to change it.
    a.reseed(43200.5f);
    b.reseed(43200.5f);
    EXPECT_EQ(draw(a, 20), draw(b, 20));

    SeededRandomSource plain(1), reseeded(1), reseededLater(1);
    reseeded.reseed(43200.5f);
    reseededLater.reseed(43200.75f);
    const auto reseededValues = draw(reseeded, 20);
    EXPECT_NE(draw(plain, 20), reseededValues);
    EXPECT_NE(draw(reseededLater, 20), reseededValues);
}

TEST(ScriptedRandomSource, GivesItsScriptInOrder_notesReseeds_andThrowsOnceSpent)
{
    testing_support::ScriptedRandomSource script{0.0f, 0.5f};
    RandomSource& source = script;
    source.reseed(100.0f);
    EXPECT_EQ(source.next(), 0.0f);
    EXPECT_EQ(source.next(), 0.5f);
    EXPECT_THROW(source.next(), testing_support::ScriptedRandomSource::Exhausted);
    EXPECT_EQ(script.reseeds(), std::vector<double>{100.0});
    EXPECT_THROW(script.then(1.0f), std::invalid_argument);
}
