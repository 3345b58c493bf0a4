// The words for what a card shows, for the cases a hosted control cannot
// easily be brought into: the custom back picture shown or not, and the
// values that only damaged stored data can bring.

#include "cardctl/control/cardaccessible.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct NameCase {
    std::int16_t suit;
    std::int16_t value;
    std::int16_t cardBack;
    bool customBackShown;
    const char* name;
};

void PrintTo(const NameCase& c, std::ostream* out)
{
    *out << c.name;
}

class CardShownName : public ::testing::TestWithParam<NameCase> {};

TEST_P(CardShownName, NamesWhatTheCardDraws)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(qvcards::cardShownName(c.suit, c.value, c.cardBack, c.customBackShown).toStdString(), c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, CardShownName,
    ::testing::Values(NameCase{2, 12, 0, false, "Queen of Hearts"}, NameCase{3, 1, 13, false, "Ace of Spades"},
                      NameCase{0, 10, 0, false, "Ten of Clubs"},
                      // Backs: the suit plays no part; the custom slot names the picture only when it shows.
                      NameCase{3, 0, 5, false, "Card back, Roses"}, NameCase{0, 0, 12, false, "Card back, Hand"},
                      NameCase{0, 0, 13, true, "Custom card back"}, NameCase{0, 0, 13, false, "Card back, Plain blue"},
                      // From damaged stored data: an unknown face draws the Joker, an unknown back the plain back.
                      NameCase{4, 5, 0, false, "Joker"}, NameCase{1, 14, 0, false, "Joker"},
                      NameCase{-1, 1, 0, false, "Joker"}, NameCase{0, 0, 14, false, "Card back, Plain blue"},
                      NameCase{0, 0, -1, false, "Card back, Plain blue"}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

} // namespace
