#pragma once

class QFont;

namespace vorbix {

// The scale the game's windows are laid out at: the desktop's logical dots
// per inch and its default font against those the windows were designed for
// (8 points at 96 dots per inch), never below 1. It goes in quarter steps,
// rounded down: a desktop whose text is a point larger than the design's
// (Qt's own default, 9 points) keeps the windows pixel for pixel as
// designed, and every box of the design has room for that point.
//
//   96 dpi,  9 pt:  1      144 dpi, 9 pt:  1.5
//   96 dpi, 10 pt:  1.25    96 dpi, 16 pt: 2
double desktopLayoutScale(double logicalDotsPerInch, const QFont& defaultFont);
// The same for the primary screen and the application's font.
double desktopLayoutScale();

} // namespace vorbix
