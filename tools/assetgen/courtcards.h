#pragma once

#include "pixelart.h"

namespace assetgen {

// The double-headed portraits of Jack (11), Queen (12) and King (13), framed,
// and the Joker. The corner indices are drawn by the caller.
void drawCourt(CardCanvas& card, int suit, int value);
void drawJokerArt(CardCanvas& card);

} // namespace assetgen
