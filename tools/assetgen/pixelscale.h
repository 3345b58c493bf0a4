#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Hand-drawn pixel art enlarged by 2 or 3 for denser screens, with the
// Scale2x and Scale3x rules: each pixel becomes a block that takes a
// neighbour's colour in a corner where two neighbours of one colour meet
// across it, so that a diagonal edge steps one small pixel at a time instead
// of one block, while straight edges, single pixels and every colour stay as
// drawn. No colour is mixed, so the result keeps the art's palette.
//
// `rows` are rows of characters, one per pixel, all of one width (the
// legend of pixelart.h, '.' and the like for transparent); any other factor
// than 2 or 3 repeats each pixel.
std::vector<std::string> scalePixelArt(const std::vector<std::string>& rows, int factor);

} // namespace assetgen
