#pragma once

#include <QImage>

namespace assetgen {

// The fourteen stock backs, 71 x 95, in the card control's back order:
// 0 red checks, 1 blue checks, 2 red lattice, 3 blue lattice, 4 robot,
// 5 roses, 6 leaves on black, 7 leaves on blue, 8 fish, 9 conch shell,
// 10 castle, 11 beach, 12 hand, 13 plain blue (the custom slot's stand-in).
inline constexpr int backCount = 14;
// At `scale` 2 or 3, the same back drawn at that many pixels to each of its pixels.
QImage drawBack(int back, int scale = 1);

} // namespace assetgen
