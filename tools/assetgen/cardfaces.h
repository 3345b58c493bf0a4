#pragma once

#include <QImage>

namespace assetgen {

// Card pictures, 71 x 95, in palette colours with the black outline and
// rounded corners. Suit 0..3 clubs, diamonds, hearts, spades; value 1..13 Ace
// to King.
QImage drawFace(int suit, int value);
QImage drawJoker();

} // namespace assetgen
