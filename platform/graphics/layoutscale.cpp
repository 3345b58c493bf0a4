/*
 * Keeps the process-wide layout scale and converts twips and layout pixels to window-system pixels
 * with it. setLayoutScale holds the stored factor at 1 or above, and each conversion multiplies by
 * it and rounds with lround, halves away from zero. Rectangles are converted by their edges rather
 * than by their sizes.
 */
#include "layoutscale.h"

#include <cmath>

namespace platform {

namespace {

double g_layoutScale = 1.0;

constexpr double twipsPerPixel = 15.0;

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// Each edge from its own exact position, so neighbours stay neighbours.
QRect scaledEdges(double left, double top, double right, double bottom)
{
    const int x = rounded(left);
    const int y = rounded(top);
    // Example: at scale 1.5, x 1 and width 1 give edges 1.5 and 3, rounded to 2 and 3 (width 1),
    // and a neighbour at x 2 starts at 3, so the two still meet.
    return QRect(x, y, rounded(right) - x, rounded(bottom) - y);
}

} // namespace

double layoutScale()
{
    return g_layoutScale;
}

void setLayoutScale(double scale)
{
    g_layoutScale = std::isfinite(scale) && scale > 1.0 ? scale : 1.0;
}

int pixelsFromTwips(int twips)
{
    return rounded(twips * g_layoutScale / twipsPerPixel);
}

QRect pixelsFromTwips(const QRect& twips)
{
    const double k = g_layoutScale / twipsPerPixel;
    return scaledEdges(twips.x() * k, twips.y() * k, (double(twips.x()) + twips.width()) * k,
                       (double(twips.y()) + twips.height()) * k);
}

QRect scaledRect(const QRect& layoutPixels)
{
    const double k = g_layoutScale;
    return scaledEdges(layoutPixels.x() * k, layoutPixels.y() * k,
                       (double(layoutPixels.x()) + layoutPixels.width()) * k,
                       (double(layoutPixels.y()) + layoutPixels.height()) * k);
}

int scaledPixels(int layoutPixels)
{
    return rounded(layoutPixels * g_layoutScale);
}

double scaledPoints(double designPoints, double logicalDotsPerInch)
{
    constexpr double designDotsPerInch = 96.0;
    // A zero or negative dpi falls back to 96, which keeps the division finite.
    const double dpi = logicalDotsPerInch > 0 ? logicalDotsPerInch : designDotsPerInch;
    return designPoints * g_layoutScale * designDotsPerInch / dpi;
}

} // namespace platform
