#pragma once

#include <QImage>

namespace assetgen {

// The four table pictures, 640 x 480 in full colour. The game draws them
// unscaled from the top-left corner, so the player sees the top-left
// 620 x 453; any lighting is centred on that part.
inline constexpr int tableWidth = 640;
inline constexpr int tableHeight = 480;

// At `scale` 2 or 3, the same picture worked out at that many pixels to each
// of its pixels, for denser screens: its light, veins, grain and joints where
// they are, its finest grain as fine as the pixels.
QImage drawTableCloth(int scale = 1);  // green baize, the default
QImage drawTableBrick(int scale = 1);  // dark red brick wall
QImage drawTableMarble(int scale = 1); // dark blue marble with white veins
QImage drawTableWood(int scale = 1);   // light brown wood grain

} // namespace assetgen
