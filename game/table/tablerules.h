#pragma once

#include <QStringView>

#include <array>
#include <optional>

// The game's rules as functions of plain numbers. No window, card control or
// sound takes part: the table reads its fields and cards, asks these, and
// shows and plays what they answer.
namespace vorbix::rules {

// The money a run starts with, and starts over with after a cash out.
inline constexpr double startingCash = 100;
inline constexpr double startingWager = 5;
inline constexpr float startingDebt = 100.0f;

// "Place Your Bet" is refused for a wager above the cash, or without cash.
bool betRefused(double wager, double cash);
// Attack doubles the wager, so it is refused when the cash cannot cover twice
// the wager.
bool attackRefused(double wager, double cash);

// A card by the numbers of the card control: suit 0 to 3 (Clubs, Diamonds,
// Hearts, Spades), value 0 (the back) or 1 (Ace) to 13 (King).
struct CardFace {
    int suit = 0;
    int value = 0;

    friend bool operator==(const CardFace&, const CardFace&) = default;
};

// The card a value r of the random source (0 <= r < 1) draws: n, the integer
// part of r * 52 + 1, counts Clubs 1 to 13, Diamonds 14 to 26, Hearts 27 to
// 39 and Spades 40 to 52.
CardFace cardOfDraw(float r);
// Whether one of table cards 1 to 6 holds the drawn card, so that it is drawn
// again. `table` is indexed by card number (1 to 8; 0 is unused); cards 7 and
// 8 take no part.
bool heldByTable(CardFace drawn, const std::array<CardFace, 9>& table);

// Whether the player's card beats the dealer's: the Ace ranks above the King,
// and of two equal values only a pair of Aces goes to the player.
bool playerWins(int player, int dealer);

// Which round a score settles and on which table cards: a score after the tie
// test (step 3) settles a vorbix round on cards 5 and 8, one at the tie test
// the first cards 1 and 2.
struct ScoredCards {
    bool vorbixRound = false;
    int playerCard = 1;
    int dealerCard = 2;

    friend bool operator==(const ScoredCards&, const ScoredCards&) = default;
};
ScoredCards scoredCards(int dealStep);

// What a scored round does to the money: `won` is credited to the cash when
// the round closes, `loss` is taken at once, and the wager becomes
// `wagerAfter` (a vorbix round undoes the doubling of Attack).
struct Settlement {
    bool playerWins = false;
    double won = 0;
    double loss = 0;
    double wagerAfter = 0;

    friend bool operator==(const Settlement&, const Settlement&) = default;
};
Settlement settle(bool vorbixRound, double wager, int player, int dealer);

// Surrender costs half the wager, rounded up to a whole number.
double surrenderCharge(double wager);

// The wager bar: position 1 (top) to 500 (bottom) stands for a wager of
// 501 - position.
inline constexpr int lowestWagerPosition = 500;
inline constexpr int highestWagerPosition = 1;
double wagerAtPosition(int position);
// A wager the bar asks for is refused above the cash.
bool wagerRefused(double wager, double cash);
// Where the bar goes after a refusal: the position of a wager equal to the
// cash, a half rounded to the even neighbour. None below a cash of 1, which
// no position stands for.
std::optional<int> positionForCash(double cash);

// The ATM's answer read as an amount: the number the text starts with,
// rounded down, added to the debt (single precision) and to the cash.
struct Withdrawal {
    float debt = 0;
    double cash = 0;

    friend bool operator==(const Withdrawal&, const Withdrawal&) = default;
};
// None when nothing is withdrawn: an empty answer (Cancel), a number too large
// to read, or an amount the money cannot hold (a debt beyond the largest
// single-precision number, a cash that is no longer finite).
std::optional<Withdrawal> withdraw(QStringView answer, float debt, double cash);

// The WON caption changes style on each of the first 20 ticks of Timer2
// after a win; the 21st stops the blinking.
bool blinkOver(int blinkCount);

} // namespace vorbix::rules
