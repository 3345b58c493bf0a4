#pragma once

#include <optional>

namespace vorbix {

// The steps of a round, one per tick of Timer1; Deal_Step holds the step the
// next tick performs. The numbers are the game's own.
enum DealStep : int {
    StepBeforeFirstRound = 0, // the first round of a run spends one tick here
    StepPlayerCard = 1,
    StepDealerCard = 2,
    StepTieTest = 3, // repeated while a tie waits for Attack or Surrender
    StepPlayerFirstBack = 4,
    StepPlayerSecondBack = 5,
    StepPlayerVorbixCard = 6,
    StepDealerFirstBack = 7,
    StepDealerSecondBack = 8,
    StepDealerVorbixCard = 9,
    StepScoreVorbixRound = 10,
    StepCloseRound = 11,
};

// A step that deals a card: the table card it deals (1 to 8), whether face
// up (a card drawn) or as a back, and the step that follows.
struct CardDeal {
    int card = 0;
    bool faceUp = false;
    DealStep next = StepBeforeFirstRound;

    friend bool operator==(const CardDeal&, const CardDeal&) = default;
};

// The card that a step deals; none for the steps that deal no card.
std::optional<CardDeal> cardDealtAt(int step);

} // namespace vorbix
