/*
 * Each select swaps in the new bitmap or brush and returns the one it replaced.
 */
#include "platform/graphics/surface.h"

#include <utility>

namespace platform {

Bitmap* Surface::selectBitmap(Bitmap* bitmap)
{
    return std::exchange(bitmap_, bitmap);
}

Brush Surface::selectBrush(Brush brush)
{
    return std::exchange(brush_, brush);
}

} // namespace platform
