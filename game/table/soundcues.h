#pragma once

#include <cstdint>

namespace vorbix {

// The table's sound cues. Sound_Play takes them by number, the game's own,
// and any other number plays nothing.
enum SoundCue : std::int16_t {
    CueBetAccepted = 1, // START.WAV
    CueCardDealt = 2,   // DEAL.WAV
    CueCardPulled = 3,  // PULL.WAV
    CueCardNotice = 4,  // NOTIFY.WAV
    CueRoundWon = 5,    // WIN.WAV
    CueRoundLost = 6,   // LOSE.WAV
    CueMessage = 7,     // MSG.WAV, before every message box
};

// The wave file of a cue, in the program's folder; null for a number that
// is no cue.
const char* cueFileName(int cue);
// Whether Sound_Play holds the thread until the sound has ended: cues 1 to 4
// do, which paces the dealing; 5 to 7 return at once. A number that is no cue
// plays nothing and waits for a sound still playing.
bool cueWaitsForItsEnd(int cue);

} // namespace vorbix
