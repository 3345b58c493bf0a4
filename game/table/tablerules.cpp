#include "tablerules.h"

#include "platform/runtime/numberreading.h"
#include "platform/runtime/rounding.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vorbix::rules {

bool betRefused(double wager, double cash)
{
    return wager > cash || cash <= 0;
}

bool attackRefused(double wager, double cash)
{
    return 2 * wager > cash;
}

CardFace cardOfDraw(float r)
{
    // In single precision, as the draw number is held.
    const int n = static_cast<int>(std::floor(r * 52.0f + 1.0f));
    const int suit = (n - 1) / 13;
    return {suit, n - 13 * suit};
}

bool heldByTable(CardFace drawn, const std::array<CardFace, 9>& table)
{
    for (std::size_t index = 1; index <= 6; ++index)
        if (table[index] == drawn) return true;
    return false;
}

bool playerWins(int player, int dealer)
{
    return player > dealer ? dealer != 1 : player == 1;
}

ScoredCards scoredCards(int dealStep)
{
    if (dealStep > 3) return {true, 5, 8};
    return {false, 1, 2};
}

Settlement settle(bool vorbixRound, double wager, int player, int dealer)
{
    Settlement settlement;
    settlement.playerWins = playerWins(player, dealer);
    // In a vorbix round the wager is twice the bet placed; equal vorbix cards
    // move no money either way.
    if (settlement.playerWins) {
        if (!vorbixRound) settlement.won = wager;
        else if (player != dealer) settlement.won = wager / 2;
    } else if (!vorbixRound || player != dealer) {
        settlement.loss = wager;
    }
    settlement.wagerAfter = vorbixRound ? wager / 2 : wager;
    return settlement;
}

double surrenderCharge(double wager)
{
    const double half = wager / 2;
    return std::trunc(half) + (half != std::trunc(half) ? 1 : 0);
}

double wagerAtPosition(int position)
{
    return 501 - position;
}

bool wagerRefused(double wager, double cash)
{
    return wager > cash;
}

std::optional<int> positionForCash(double cash)
{
    if (cash < 1) return std::nullopt;
    // Rounds half to even, as the bar's position is set; a cash above every
    // wager rests at the highest one.
    const double position = std::nearbyint(501 - cash);
    return static_cast<int>(std::max(position, double(highestWagerPosition)));
}

std::optional<Withdrawal> withdraw(QStringView answer, float debt, double cash)
{
    if (answer.isEmpty()) return std::nullopt;
    const platform::NumberReading reading = platform::readNumber(answer);
    const double n = platform::roundDown(reading.value);
    const double newDebt = static_cast<double>(debt) + n;
    const double newCash = cash + n;
    if (reading.outOfRange || !std::isfinite(newDebt) || std::fabs(newDebt) > FLT_MAX || !std::isfinite(newCash))
        return std::nullopt;
    return Withdrawal{static_cast<float>(newDebt), newCash};
}

bool blinkOver(int blinkCount)
{
    return blinkCount > 20;
}

} // namespace vorbix::rules
