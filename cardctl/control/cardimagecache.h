#pragma once

#include "cardmodel.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/maskedblit.h"
#include "platform/module/library.h"

#include <QByteArray>
#include <QSize>

#include <map>
#include <memory>
#include <utility>

// The card sheet and card mask, shared read-only between the card controls of
// a process. Each control holds its own reference from the first paint that
// loads them until it is destroyed; they are freed with the last reference, so
// 22 cards on a table hold one sheet, not 22.
namespace cardimages {

// The card mask, with its non-black pixels in a card's region listed once for
// all the cards that share it: a paint reads those instead of the whole mask.
struct CardMask {
    platform::Bitmap bitmap;
    platform::MaskPixels pixels;
};
using SharedMask = std::shared_ptr<const CardMask>;

// The card mask in the bitmap resource `id` of `module`, decoded; null (with
// a warning) when the module has no such resource or it is no readable
// bitmap. A failure is not remembered: the next call tries again. `scale` is
// the mask's: 1, or 2 and 3 for the masks of denser screens, whose card
// region is 71 x 95 times that.
SharedMask loadMask(platform::ModuleHandle module, int id, int scale = 1);

// The card sheet, decoded one 71 x 95 cell at a time, the first time a card
// shows that cell: a table that shows a few cards decodes a few cells, not
// the whole sheet, and a new card's first paint stays quick.
class CardSheet {
public:
    // `bmp` is a whole image resource that inspectBmp accepted, of `size`;
    // `scale` is the sheet's: 1, or 2 and 3 for the sheets of denser screens,
    // on which every position and size of the sheet is that many times larger.
    CardSheet(QByteArray bmp, QSize size, int scale = 1) : bmp_(std::move(bmp)), size_(size), scale_(scale) {}

    // The picture of the cell at `cell` (its place on the sheet of scale 1);
    // null when the cell does not lie wholly on the sheet or its pixels
    // cannot be decoded (the card then shows its placeholder). Valid as long
    // as the sheet.
    const platform::Bitmap* picture(cardmodel::CardCell cell);

    QSize size() const { return size_; }
    int scale() const { return scale_; }
    // How many cells are decoded so far.
    std::size_t decodedCells() const { return cells_.size(); }

private:
    QByteArray bmp_;
    QSize size_;
    int scale_;
    std::map<std::pair<int, int>, platform::Bitmap> cells_;
};

using SharedSheet = std::shared_ptr<CardSheet>;

// The card sheet held in the bitmap resource `id` of `module`, checked but not
// yet decoded; null (with a warning) as loadMask. Shared like the mask, with
// its decoded cells.
SharedSheet loadSheet(platform::ModuleHandle module, int id, int scale = 1);

} // namespace cardimages
