#pragma once

// What a card should look like, computed from the card sheet and mask files
// themselves: the reference the pixel tests compare the control against.

#include "cardtestkit.h"

#include "cardctl/control/cardmodel.h"

namespace cardtest {

// The twelve transparent positions of the mask on a 71 x 95 card.
inline const QPoint maskCorners[12] = {{0, 0},  {1, 0},  {0, 1},  {69, 0}, {70, 0},  {70, 1},
                                       {0, 93}, {0, 94}, {1, 94}, {70, 93}, {69, 94}, {70, 94}};

struct CardReference {
    Bitmap sheet = readBitmapFile(QStringLiteral(CARD_SHEET_FILE));
    Bitmap mask = readBitmapFile(QStringLiteral(CARD_MASK_FILE));

    bool loaded() const { return !sheet.isNull() && !mask.isNull(); }
    bool maskWhite(int x, int y) const { return (mask.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu; }

    // The pixel (x, y) of a card drawn at `size` (the card size or larger):
    // each drawn pixel repeats the card pixel it falls on, and the mask's
    // white pixels show the corner colour.
    QRgb pixel(int x, int y, QSize size, cardmodel::CardCell cell, QRgb corner) const
    {
        const int sx = x * cardmodel::cardWidth / size.width();
        const int sy = y * cardmodel::cardHeight / size.height();
        return maskWhite(sx, sy) ? corner : sheet.pixel(cell.left + sx, cell.top + sy);
    }

    std::function<QRgb(int, int)> card(QSize size, cardmodel::CardCell cell, QRgb corner) const
    {
        return [this, size, cell, corner](int x, int y) { return pixel(x, y, size, cell, corner); };
    }
};

} // namespace cardtest
