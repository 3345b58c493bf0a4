#pragma once

#include <QImage>

namespace assetgen {

// The four table pictures, 640 x 480 in full colour. The game draws them
// unscaled from the top-left corner, so the player sees the top-left
// 620 x 453; any lighting is centred on that part.
inline constexpr int kTableWidth = 640;
inline constexpr int kTableHeight = 480;

QImage drawTableCloth();   // green baize, the default
QImage drawTableBrick();   // dark red brick wall
QImage drawTableMarble();  // dark blue marble with white veins
QImage drawTableWood();    // light brown wood grain

} // namespace assetgen
