#pragma once

#include <QImage>

namespace assetgen {

// Geometry of the card sheet: 14 x 5 cells of 74 x 99 pixels, each holding a
// 71 x 95 card picture one pixel in from the cell's top-left corner.
inline constexpr int sheetColumns = 14;
inline constexpr int sheetRows = 5;
inline constexpr int cellWidth = 74;
inline constexpr int cellHeight = 99;
inline constexpr int cardWidth = 71;
inline constexpr int cardHeight = 95;
inline constexpr int sheetWidth = sheetColumns * cellWidth; // 1036
inline constexpr int sheetHeight = sheetRows * cellHeight;  // 495
inline constexpr int maskWidth = 72;
inline constexpr int maskHeight = 97;

// The card sheet as an Indexed8 image with the sixteen-colour table: rows 0..3
// the suits with Ace..King in columns 0..12 and the Joker in column 13, row 4
// the fourteen backs. Every pixel outside the pictures is black.
//
// At `scale` 2 or 3, the sheet for screens of that density: every length
// times the scale (a cell of 74 x 99 becomes one of 148 x 198, its card of
// 142 x 190 two pixels in), each card drawn at that size.
QImage buildCardSheet(int scale = 1);

// The card mask: black, with white at the three outermost pixels of each
// corner of a 71 x 95 card (where the background shows through). At `scale`
// 2 or 3, every length times the scale, white where the denser card's
// rounded corners are cut away (isCardOutlineAt), so that the sheet of that
// scale is black wherever its mask is white.
QImage buildCardMask(int scale = 1);

} // namespace assetgen
