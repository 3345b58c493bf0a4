#pragma once

// What a card should look like, computed from the card sheet and mask files
// themselves: the reference the pixel tests compare the control against.

#include "cardtestkit.h"

#include "cardctl/control/cardmodel.h"

namespace cardtest {

// The twelve transparent positions of the mask on a 71 x 95 card.
inline const QPoint maskCorners[12] = {{0, 0},  {1, 0},  {0, 1},  {69, 0},  {70, 0},  {70, 1},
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

// The same for the art of a denser screen: the card sheet and mask drawn at
// `scale` (2 or 3) pixels to the card pixel, every position on them that
// many times the card sheet's.
struct DenseCardReference {
    explicit DenseCardReference(int scale)
        : scale(scale),
          sheet(readBitmapFile(scale == 2 ? QStringLiteral(CARD_SHEET_2X_FILE) : QStringLiteral(CARD_SHEET_3X_FILE))),
          mask(readBitmapFile(scale == 2 ? QStringLiteral(CARD_MASK_2X_FILE) : QStringLiteral(CARD_MASK_3X_FILE)))
    {
    }

    int scale;
    Bitmap sheet;
    Bitmap mask;

    bool loaded() const { return !sheet.isNull() && !mask.isNull(); }
    bool maskWhite(int x, int y) const { return (mask.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu; }
    QSize size() const { return QSize(cardmodel::cardWidth, cardmodel::cardHeight) * scale; }

    // The card of `cell` (its place on the card sheet of scale 1) at the
    // art's own size: the sheet's pixel, or the corner colour where the mask
    // is white.
    std::function<QRgb(int, int)> card(cardmodel::CardCell cell, QRgb corner) const
    {
        return [this, cell, corner](int x, int y) {
            return maskWhite(x, y) ? corner : sheet.pixel(cell.left * scale + x, cell.top * scale + y);
        };
    }
    // A custom back picture stretched over the art's size, pixel by pixel
    // as the card stretches its pictures, with the mask's corners.
    std::function<QRgb(int, int)> picture(const Bitmap& picture, QRgb corner) const
    {
        return [this, picture, corner](int x, int y) {
            const QSize s = size();
            return maskWhite(x, y) ? corner
                                   : picture.pixel(x * picture.width() / s.width(), y * picture.height() / s.height());
        };
    }
};

} // namespace cardtest
