#pragma once

namespace platform {

// HIMETRIC units, 1/100 mm, in which controls state their extents and
// pictures their sizes.
constexpr int himetricPerInch = 2540;
// The resolution pixels count at where there is no screen to ask, and at
// which pictures state their sizes: 71 x 95 pixels are 1879 x 2514 HIMETRIC.
constexpr double defaultDotsPerInch = 96.0;

// The one conversion between pixels and HIMETRIC units at a resolution in
// dots per inch: rounded to the nearest whole number, a half away from zero,
// and held to the range of int, so that any 32-bit extent, however damaged,
// converts to a number a caller can test.
int pixelsToHimetric(int pixels, double dotsPerInch);
int himetricToPixels(int himetric, double dotsPerInch);

} // namespace platform
