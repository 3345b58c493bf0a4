#include "dealsteps.h"

namespace vorbix {

std::optional<CardDeal> cardDealtAt(int step)
{
    switch (step) {
    case StepPlayerCard: return CardDeal{1, true, StepDealerCard};
    case StepDealerCard: return CardDeal{2, true, StepTieTest};
    case StepPlayerFirstBack: return CardDeal{3, false, StepPlayerSecondBack};
    case StepPlayerSecondBack: return CardDeal{4, false, StepPlayerVorbixCard};
    case StepPlayerVorbixCard: return CardDeal{5, true, StepDealerFirstBack};
    case StepDealerFirstBack: return CardDeal{6, false, StepDealerSecondBack};
    case StepDealerSecondBack: return CardDeal{7, false, StepDealerVorbixCard};
    case StepDealerVorbixCard: return CardDeal{8, true, StepScoreVorbixRound};
    default: return std::nullopt;
    }
}

} // namespace vorbix
