/*
 * Converts between pixels and HIMETRIC by scaling through inches in double, then rounding and
 * clamping to int.
 */
#include "himetric.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {

int roundedToInt(double value)
{
    // Example: 71 pixels at 96 dpi is 71·2540/96 ≈ 1878.54, rounded to 1879.
    const double rounded = std::round(value);
    return static_cast<int>(
        std::clamp(rounded, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

} // namespace

int pixelsToHimetric(int pixels, double dotsPerInch)
{
    return roundedToInt(double(pixels) * himetricPerInch / dotsPerInch);
}

int himetricToPixels(int himetric, double dotsPerInch)
{
    return roundedToInt(double(himetric) * dotsPerInch / himetricPerInch);
}

} // namespace platform
