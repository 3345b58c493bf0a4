/*
 * Tests the mapping from a stored suit, value and card back to the sheet cell a card is cut from,
 * and the enumerations that name those values. cardCell is checked three ways: against worked
 * cells, over every in-range combination for grid alignment and bounds, and with out-of-range
 * stored values that must fall back to the Joker or the plain back. The last test ties each
 * enumerator to its number and to its entry in the name and help tables.
 */
#include "cardctl/control/cardmodel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace cardmodel;

TEST(CardCell, WorkedValues)
{
    // In the expected cells, faces step 74 pixels right per value and 99 down per suit from (1,
    // 1). Backs sit in the row at 397, one column per back: back 5 gives 1 + 5 * 74 = 371.
    struct Case {
        std::int16_t suit, value, back;
        CardCell cell;
    } cases[] = {
        {0, 1, 0, {1, 1}},      // Ace of clubs
        {2, 10, 0, {667, 199}}, // Ten of hearts
        {3, 13, 0, {889, 298}}, // King of spades
        {0, 0, 0, {1, 397}},    // the back shown: red checks
        {3, 0, 5, {371, 397}},  // roses; the suit plays no part for a back
        {0, 0, 13, {963, 397}}, // the custom back's slot
        {1, 7, 13, {445, 100}}, // Seven of diamonds: a face ignores the back
    };
    for (const auto& c : cases)
        EXPECT_EQ(cardCell(c.suit, c.value, c.back), c.cell) << c.suit << "/" << c.value << "/" << c.back;
}

// Walks all 4 x 14 x 14 = 784 in-range triples, not only the worked cases.
TEST(CardCell, EveryValidCardStaysInsideTheSheetAndOffTheJoker)
{
    for (std::int16_t suit = 0; suit <= 3; ++suit)
        for (std::int16_t value = 0; value <= 13; ++value)
            for (std::int16_t back = 0; back <= 13; ++back) {
                const CardCell c = cardCell(suit, value, back);
                EXPECT_GE(c.left, 1);
                // The bounds are inclusive: a card whose last pixel lands at x 1034 or y 492 still
                // passes, hence the + 1.
                EXPECT_LE(c.left + cardWidth, 1034 + 1);
                EXPECT_LE(c.top + cardHeight, 492 + 1);
                // Cells must start one pixel in and lie on a whole grid step, so a cell between
                // grid positions fails even if it stays inside.
                EXPECT_EQ((c.left - 1) % cellWidth, 0);
                EXPECT_EQ((c.top - 1) % cellHeight, 0);
                // Only faces are kept off the column at 963; backs may use it, since back 13 lands
                // there.
                if (value != 0) {
                    EXPECT_NE(c.left, 963) << "a face reached the Joker column";
                }
            }
}

TEST(CardCell, StoredValuesOutOfRangeShowTheJokerOrThePlainBack)
{
    // Both fallbacks sit at left 963. A bad suit or value gives the top row, a bad back gives the
    // back row, the same cell back 13 uses.
    const CardCell joker{963, 1};
    const CardCell plainBack{963, 397};
    constexpr auto lo = std::numeric_limits<std::int16_t>::min();
    constexpr auto hi = std::numeric_limits<std::int16_t>::max();
    struct Case {
        std::int16_t suit, value, back;
        CardCell cell;
    } cases[] = {
        {0, 14, 0, joker},     {0, -1, 0, joker},     {0, hi, 0, joker},     {0, lo, 0, joker},
        {4, 1, 0, joker},      {-1, 13, 0, joker},    {hi, 5, 0, joker},     {0, 0, 14, plainBack},
        {0, 0, -1, plainBack}, {0, 0, hi, plainBack}, {0, 0, lo, plainBack}, {lo, 0, 3, {223, 397}},
    };
    // The last case shows that a back ignores even the minimum int16 suit: back 3 gives 1 + 3 * 74
    // = 223.
    for (const auto& c : cases)
        EXPECT_EQ(cardCell(c.suit, c.value, c.back), c.cell) << c.suit << "/" << c.value << "/" << c.back;
}

TEST(CardEnumerations, HelpStringsAndNumbersMatchTheirMembers)
{
    EXPECT_EQ(_Clubs, 0);
    EXPECT_EQ(_Diamonds, 1);
    EXPECT_EQ(_Hearts, 2);
    EXPECT_EQ(_Spade, 3);
    EXPECT_EQ(_CardBack, 0);
    EXPECT_EQ(_Ace, 1);
    EXPECT_EQ(_Jack, 11);
    EXPECT_EQ(_King, 13);
    EXPECT_EQ(_RedChecks, 0);
    EXPECT_EQ(_Roses, 5);
    EXPECT_EQ(_Custom, 13);
    EXPECT_EQ(suitMembers[2].name, "_Hearts");
    EXPECT_EQ(suitMembers[3].name, "_Spade");
    EXPECT_EQ(suitMembers[3].helpString, "Spades");
    EXPECT_EQ(valueMembers[0].helpString, "Show card back");
    EXPECT_EQ(cardBackMembers[9].helpString, "Conch Shell");
    EXPECT_EQ(cardBackMembers[13].name, "_Custom");
    // Entry i of each table must carry number i, so indexing a table by a stored value finds that
    // value's own entry.
    for (std::size_t i = 0; i < suitMembers.size(); ++i) EXPECT_EQ(suitMembers[i].number, static_cast<int>(i));
    for (std::size_t i = 0; i < valueMembers.size(); ++i) EXPECT_EQ(valueMembers[i].number, static_cast<int>(i));
    for (std::size_t i = 0; i < cardBackMembers.size(); ++i) EXPECT_EQ(cardBackMembers[i].number, static_cast<int>(i));
}
