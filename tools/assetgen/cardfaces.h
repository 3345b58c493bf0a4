#pragma once

#include <QImage>

namespace assetgen {

// Card pictures, 71 x 95, in palette colours with the black outline and
// rounded corners; at `scale` 2 or 3 the same card drawn at that many pixels
// to each of its pixels. Suit 0..3 clubs, diamonds, hearts, spades; value
// 1..13 Ace to King.
QImage drawFace(int suit, int value, int scale = 1);
QImage drawJoker(int scale = 1);

} // namespace assetgen
