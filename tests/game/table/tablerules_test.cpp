// The table's rules, the round's steps and the sound cues as plain functions,
// without a window: each comparison on both sides of its edge and at it, each
// range at its first and last member and one past it.

#include "game/table/dealsteps.h"
#include "game/table/soundcues.h"
#include "game/table/tablerules.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <limits>
#include <optional>

namespace rules = vorbix::rules;

namespace {

TEST(TableRules, Bet_isRefusedAboveTheCashOrWithoutCash)
{
    const struct {
        double wager, cash;
        bool refused;
    } cases[] = {
        // Strictly greater.
        {99, 100, false},
        {100, 100, false},
        {101, 100, true},
        // No cash at all.
        {0, 0.01, false},
        {0, 0, true},
        {0, -0.01, true},
        {-10, -5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wager " << c.wager << ", cash " << c.cash);
        EXPECT_EQ(rules::betRefused(c.wager, c.cash), c.refused);
    }
}

TEST(TableRules, Attack_isRefusedWhenTheCashCannotCoverTwiceTheWager)
{
    const struct {
        double wager, cash;
        bool refused;
    } cases[] = {
        {5, 11, false}, {5, 10, false}, {5, 9.99, true}, {5, 9, true}, {10, 20, false}, {10.5, 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wager " << c.wager << ", cash " << c.cash);
        EXPECT_EQ(rules::attackRefused(c.wager, c.cash), c.refused);
    }
}

TEST(TableRules, Draw_mapsEachThirteenNumbersToOneSuit)
{
    // r as the draw of card n: (n - 0.5) / 52; 0 and the largest r below 1
    // are the ends of the range.
    const struct {
        float r;
        int suit, value;
    } cases[] = {
        {0.0f, 0, 1},
        // The last Club and the first Diamond, Diamond and Heart, Heart and Spade.
        {12.5f / 52, 0, 13},
        {13.5f / 52, 1, 1},
        {25.5f / 52, 1, 13},
        {26.5f / 52, 2, 1},
        {38.5f / 52, 2, 13},
        {39.5f / 52, 3, 1},
        // The King of Spades, n = 52.
        {51.5f / 52, 3, 13},
        {0.99999994f, 3, 13},
        // The Queen of Hearts, n = 38.
        {37.5f / 52, 2, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.r);
        EXPECT_EQ(rules::cardOfDraw(c.r), (rules::CardFace{c.suit, c.value}));
    }
}

TEST(TableRules, Draw_isRepeatedOnlyForACardThatTableCardsOneToSixHold)
{
    std::array<rules::CardFace, 9> table{};
    table[0] = {3, 9}; // no card
    table[1] = {2, 12};
    table[2] = {0, 1};
    table[3] = {1, 0};
    table[4] = {1, 0};
    table[5] = {1, 7};
    table[6] = {1, 5};
    table[7] = {3, 3};
    table[8] = {0, 13};
    const struct {
        rules::CardFace drawn;
        bool held;
    } cases[] = {
        {{2, 12}, true},  // card 1, the first checked
        {{0, 12}, false}, // the same value in another suit
        {{2, 11}, false}, // the same suit with another value
        {{1, 7}, true},   // card 5
        {{1, 5}, true},   // card 6, the last checked
        {{3, 3}, false},  // card 7, one past
        {{0, 13}, false}, // card 8
        {{3, 9}, false},  // index 0 is no card
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "suit " << c.drawn.suit << ", value " << c.drawn.value);
        EXPECT_EQ(rules::heldByTable(c.drawn, table), c.held);
    }
}

TEST(TableRules, Comparison_ranksTheAceAboveTheKing_andGivesEqualValuesToTheDealer)
{
    const struct {
        int player, dealer;
        bool wins;
    } cases[] = {
        // The higher value wins; an equal one loses.
        {6, 7, false},
        {7, 7, false},
        {8, 7, true},
        {12, 13, false},
        {13, 13, false},
        {13, 12, true},
        // The Ace, and a pair of Aces.
        {1, 13, true},
        {1, 2, true},
        {1, 1, true},
        {13, 1, false},
        {2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << ", dealer " << c.dealer);
        EXPECT_EQ(rules::playerWins(c.player, c.dealer), c.wins);
    }
}

TEST(TableRules, Score_afterTheTieTest_settlesTheVorbixCards)
{
    EXPECT_EQ(rules::scoredCards(0), (rules::ScoredCards{false, 1, 2}));
    EXPECT_EQ(rules::scoredCards(3), (rules::ScoredCards{false, 1, 2}));
    EXPECT_EQ(rules::scoredCards(4), (rules::ScoredCards{true, 5, 8}));
    EXPECT_EQ(rules::scoredCards(10), (rules::ScoredCards{true, 5, 8}));
}

TEST(TableRules, Settlement_movesTheMoneyOfEachOutcome)
{
    const struct {
        const char* outcome;
        bool vorbixRound;
        double wager;
        int player, dealer;
        rules::Settlement expected;
    } cases[] = {
        {"no tie, player wins", false, 5, 1, 13, {true, 5, 0, 5}},
        {"no tie, dealer wins", false, 5, 13, 1, {false, 0, 5, 5}},
        {"no tie, two Aces", false, 5, 1, 1, {true, 5, 0, 5}},
        {"no tie, equal values", false, 5, 7, 7, {false, 0, 5, 5}},
        {"vorbix, player wins", true, 10, 12, 11, {true, 5, 0, 5}},
        {"vorbix, dealer wins", true, 10, 11, 12, {false, 0, 10, 5}},
        {"vorbix, two Aces", true, 10, 1, 1, {true, 0, 0, 5}},
        {"vorbix, two Nines", true, 10, 9, 9, {false, 0, 0, 5}},
        {"vorbix after a new game", true, 5, 12, 11, {true, 2.5, 0, 2.5}},
        {"vorbix after a second Attack", true, 20, 13, 2, {true, 10, 0, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        EXPECT_EQ(rules::settle(c.vorbixRound, c.wager, c.player, c.dealer), c.expected);
    }
}

TEST(TableRules, Surrender_costsHalfTheWagerRoundedUpToAWholeNumber)
{
    const struct {
        double wager, charge;
    } cases[] = {
        {5, 3},
        {10, 5},
        {9, 5},
        {1, 1},
        {0, 0},
        // A half of 1.25: up, not to the nearest.
        {2.5, 2},
        // A half just below, at and just above a whole number.
        {3.999998, 2},
        {4, 2},
        {4.000002, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wager " << c.wager);
        EXPECT_EQ(rules::surrenderCharge(c.wager), c.charge);
    }
}

TEST(TableRules, WagerBar_positionStandsFor501MinusIt_andAWagerAboveTheCashIsRefused)
{
    EXPECT_EQ(rules::wagerAtPosition(1), 500);
    EXPECT_EQ(rules::wagerAtPosition(495), 6);
    EXPECT_EQ(rules::wagerAtPosition(500), 1);

    EXPECT_FALSE(rules::wagerRefused(99, 100));
    EXPECT_FALSE(rules::wagerRefused(100, 100));
    EXPECT_TRUE(rules::wagerRefused(101, 100));
    EXPECT_TRUE(rules::wagerRefused(100, 99.5));
}

TEST(TableRules, WagerBar_afterARefusal_goesToTheCashRoundedHalfToEven)
{
    const struct {
        double cash;
        std::optional<int> position;
    } cases[] = {
        {100, 401},
        {499, 2},
        {500, 1},
        // 401.5 and 402.5 go to the even neighbour.
        {99.5, 402},
        {98.5, 402},
        {1, 500},
        {0.99, std::nullopt},
        {0, std::nullopt},
        {-20, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cash " << c.cash);
        EXPECT_EQ(rules::positionForCash(c.cash), c.position);
    }
}

TEST(TableRules, Atm_addsTheAmountRoundedDown_andRefusesWhatTheMoneyCannotHold)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct {
        const char* answer;
        float debt;
        double cash;
        std::optional<rules::Withdrawal> expected;
    } cases[] = {
        {"100", 100, 100, rules::Withdrawal{200, 200}},
        {"12.9", 100, 100, rules::Withdrawal{112, 112}},
        {"12.999999", 100, 100, rules::Withdrawal{112, 112}},
        {"13", 100, 100, rules::Withdrawal{113, 113}},
        {"-0.5", 100, 100, rules::Withdrawal{99, 99}}, // down, not towards zero
        {"-50", 100, 100, rules::Withdrawal{50, 50}},
        {"abc", 100, 100, rules::Withdrawal{100, 100}},
        {"", 100, 100, std::nullopt},
        // The debt in single precision, the cash in double.
        {"16777217", 100, 100, rules::Withdrawal{16777316.0f, 16777317}},
        // Numbers too large to read.
        {"1E400", 100, 100, std::nullopt},
        {"&HFFFFFFFFFFFFFFFFF", 100, 100, std::nullopt},
        // A debt just below, at and just above the largest single-precision number.
        {"3.4028234663852882E38", 100, 100, rules::Withdrawal{3.4028234663852886e38f, 3.4028234663852882e38}},
        {"3.4028234663852886E38", 100, 100, rules::Withdrawal{3.4028234663852886e38f, 3.4028234663852886e38}},
        {"3.402823466385289E38", 100, 100, std::nullopt},
        {"-3.4028234663852886E38", 100, 100, rules::Withdrawal{-3.4028234663852886e38f, -3.4028234663852886e38}},
        {"-3.402823466385289E38", 100, 100, std::nullopt},
        // A cash that is no longer finite.
        {"0", 100, infinity, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer \"" << c.answer << "\", cash " << c.cash);
        EXPECT_EQ(rules::withdraw(QString::fromLatin1(c.answer), c.debt, c.cash), c.expected);
    }
}

TEST(TableRules, Blink_endsOnTheTwentyFirstTick)
{
    EXPECT_FALSE(rules::blinkOver(1));
    EXPECT_FALSE(rules::blinkOver(20));
    EXPECT_TRUE(rules::blinkOver(21));
}

TEST(DealSteps, EachDealingStepDealsItsCard_andTheOthersDealNone)
{
    const struct {
        int step;
        std::optional<vorbix::CardDeal> deal;
    } cases[] = {
        {-1, std::nullopt},
        {0, std::nullopt},
        {1, vorbix::CardDeal{1, true, vorbix::DealStep(2)}},
        {2, vorbix::CardDeal{2, true, vorbix::DealStep(3)}},
        {3, std::nullopt},
        {4, vorbix::CardDeal{3, false, vorbix::DealStep(5)}},
        {5, vorbix::CardDeal{4, false, vorbix::DealStep(6)}},
        {6, vorbix::CardDeal{5, true, vorbix::DealStep(7)}},
        {7, vorbix::CardDeal{6, false, vorbix::DealStep(8)}},
        {8, vorbix::CardDeal{7, false, vorbix::DealStep(9)}},
        {9, vorbix::CardDeal{8, true, vorbix::DealStep(10)}},
        {10, std::nullopt},
        {11, std::nullopt},
        {12, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        EXPECT_EQ(vorbix::cardDealtAt(c.step), c.deal);
    }
}

TEST(SoundCues, EachCueHasItsFile_andOnlyCuesFiveToSevenReturnAtOnce)
{
    const struct {
        int cue;
        const char* file;
        bool waits;
    } cases[] = {
        {-1, nullptr, true},   {0, nullptr, true},      {1, "START.WAV", true}, {2, "DEAL.WAV", true},
        {3, "PULL.WAV", true}, {4, "NOTIFY.WAV", true}, {5, "WIN.WAV", false},  {6, "LOSE.WAV", false},
        {7, "MSG.WAV", false}, {8, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "cue " << c.cue);
        const char* file = vorbix::cueFileName(c.cue);
        EXPECT_EQ(QString::fromLatin1(file), QString::fromLatin1(c.file));
        EXPECT_EQ(file == nullptr, c.file == nullptr);
        EXPECT_EQ(vorbix::cueWaitsForItsEnd(c.cue), c.waits);
    }
}

} // namespace
