#pragma once

#include "pixelart.h"

#include <string>

namespace assetgen {

// Hand-drawn pixel art kept as text in the source tree (the card library's
// res/ folder). A file holds named blocks:
//
//   # comment
//   [name]
//   rows of legend characters, all of one width
//
// Every *.txt of the folder is read on first use. A missing block or a
// ragged one stops the generator: the art must not silently change.
const Glyph& artGlyph(const std::string& name);

} // namespace assetgen
