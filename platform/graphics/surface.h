#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/graphics/brush.h"

namespace platform {

// A memory drawing surface: the drawing operations write into the bitmap
// selected into it and take their pattern from its selected brush. Selecting
// returns what was selected before, so a caller can put it back when done.
//
// The surface does not own its bitmap: the bitmap must outlive its selection.
// A new surface has no bitmap (drawing into it does nothing) and a white brush.
class Surface {
public:
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    Bitmap* selectBitmap(Bitmap* bitmap);
    Brush selectBrush(Brush brush);

    Bitmap* bitmap() const { return bitmap_; }
    Brush brush() const { return brush_; }

private:
    Bitmap* bitmap_ = nullptr;
    Brush brush_;
};

} // namespace platform
