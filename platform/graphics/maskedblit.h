#pragma once

#include "platform/graphics/bitmap.h"

#include <QRect>
#include <QRgb>

#include <span>
#include <vector>

namespace platform {

// The pixels of a mask's region that are not black (some colour bit set),
// row by row, with their values. Where the mask is black, both compositions
// below give the picture's pixel whatever the pattern, so with this at hand
// they read only these few pixels of a mostly black mask (a card mask: its
// twelve corner pixels). Built once from a mask and kept beside it; it must
// be built from the very mask it goes with.
class MaskPixels {
public:
    struct Pixel {
        int x; // in the region
        QRgb value;
    };

    MaskPixels() = default;
    // Null when the region is empty or does not lie wholly inside the mask.
    MaskPixels(const Bitmap& mask, const QRect& region);

    bool isNull() const { return rowStart_.empty(); }
    QRect region() const { return region_; }
    // The non-black pixels of row y of the region, left to right.
    std::span<const Pixel> row(int y) const
    {
        const auto begin = std::size_t(rowStart_[std::size_t(y)]);
        const auto end = std::size_t(rowStart_[std::size_t(y) + 1]);
        return std::span<const Pixel>(pixels_.data() + begin, end - begin);
    }
    std::size_t count() const { return pixels_.size(); }

private:
    QRect region_;
    std::vector<int> rowStart_;
    std::vector<Pixel> pixels_;
};

// Mask-keyed compositions in one pass. Each gives, pixel for pixel, what a
// sequence of stretchBlt calls over the whole destination gives, but writes
// every destination pixel once instead of running one whole-image raster
// operation after another. Mask and picture are sampled exactly as stretchBlt
// samples them (nearest pixel when enlarging, the dropped pixels ANDed in when
// shrinking), each from its own source rectangle onto the whole destination.
//
// `maskPixels`, when given for `maskRect` of this mask, spares reading the
// mask's black pixels. Both return false, drawing nothing, when the destination is null or a
// source rectangle is empty or does not lie wholly inside its bitmap: the
// caller then runs the raster operations one by one, which clip as they go.

// destination = fill with `pattern`, then the mask with SRCAND, then the
// picture with SRCINVERT: where the mask is white (and the picture black)
// the pattern colour, where it is black the picture.
bool composeMaskAndInvert(Bitmap& destination, QRgb pattern, const Bitmap& mask, const QRect& maskRect,
                          const Bitmap& picture, const QRect& pictureRect, const MaskPixels* maskPixels = nullptr);

// destination = the picture with SRCCOPY, then the mask with DSna, then the
// mask with DPSao and `pattern` as the brush: where the mask is white the
// pattern colour, where it is black the picture.
bool composePictureMaskSelect(Bitmap& destination, QRgb pattern, const Bitmap& mask, const QRect& maskRect,
                              const Bitmap& picture, const QRect& pictureRect, const MaskPixels* maskPixels = nullptr);

} // namespace platform
