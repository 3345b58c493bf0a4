#include "soundcues.h"

namespace vorbix {

const char* cueFileName(int cue)
{
    switch (cue) {
    case CueBetAccepted: return "START.WAV";
    case CueCardDealt: return "DEAL.WAV";
    case CueCardPulled: return "PULL.WAV";
    case CueCardNotice: return "NOTIFY.WAV";
    case CueRoundWon: return "WIN.WAV";
    case CueRoundLost: return "LOSE.WAV";
    case CueMessage: return "MSG.WAV";
    default: return nullptr;
    }
}

bool cueWaitsForItsEnd(int cue)
{
    return cue != CueRoundWon && cue != CueRoundLost && cue != CueMessage;
}

} // namespace vorbix
