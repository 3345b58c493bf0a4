#pragma once

#include "platform/graphics/rasterop.h"

#include <QRgb>

namespace platform {

// A solid brush: the pattern (P) of the raster operations and the paint of
// fillRect. Only solid brushes exist here; the colour is a QRgb (0xFFRRGGBB).
class Brush {
public:
    // White, like the brush a fresh drawing surface starts with.
    constexpr Brush() = default;
    constexpr explicit Brush(QRgb color) : color_(color | opaqueAlpha) {}

    constexpr QRgb color() const { return color_; }
    friend constexpr bool operator==(Brush, Brush) = default;

private:
    QRgb color_ = 0xFFFFFFFFu;
};

} // namespace platform
