#pragma once

#include <QRect>

class QPainter;

namespace platform {

// The keyboard focus mark the platform's controls show: a dotted rectangle
// along `frame` (in the painter's logical coordinates) that inverts every
// other pixel of its edge, from the top-left corner on, so that it shows on
// any picture, light or dark. Each pixel is inverted once, the corners too.
void drawFocusMark(QPainter& painter, const QRect& frame);

} // namespace platform
