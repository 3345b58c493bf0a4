#pragma once

#include "platform/graphics/brush.h"
#include "platform/graphics/rasterop.h"
#include "platform/graphics/surface.h"

#include <QRect>

namespace platform {

// The drawing operations on memory surfaces. Each writes into the bitmap
// selected into the destination surface and is clipped to it (and to the
// source bitmap where one is read): no rectangle, however far out of range,
// reads or writes outside a bitmap. A zero or negative size draws nothing.
//
// They return false only when a surface cannot take part: the destination has
// no bitmap, or the operation uses a source and there is none. Drawing nothing
// because of clipping or an empty size is success.

// Paints `rect` (x, y, width, height) with the brush's colour.
bool fillRect(Surface& destination, const QRect& rect, Brush brush);

// Combines the width × height block of the source at (sourceX, sourceY) into the
// destination at (x, y) with `rop`; the pattern is the destination's brush.
// `source` may be null for codes that do not use it (BLACKNESS, PATINVERT, ...).
// Source and destination may be the same bitmap: the source is read as it was
// before the call.
bool bitBlt(Surface& destination, int x, int y, int width, int height, const Surface* source, int sourceX, int sourceY,
            RasterOp rop, RopEvaluation evaluation = RopEvaluation::Fast);

// Like bitBlt, but the source block (sourceWidth × sourceHeight) is scaled to the
// destination block. Per axis, destination pixel i covers source pixels
// [floor(i·sw/dw), floor((i+1)·sw/dw)), at least one:
// - enlarging repeats source pixels (nearest pixel);
// - shrinking combines each kept pixel with the dropped ones by bitwise AND, so
//   thin black lines on white survive.
// The mapping depends only on the two rectangles, never on clipping, so a mask
// and a picture stretched separately from the same source rectangle onto the
// same destination rectangle stay aligned pixel for pixel. Source pixels outside
// the source bitmap take no part; a destination pixel none of whose source
// pixels lies inside it is left as it was.
bool stretchBlt(Surface& destination, int x, int y, int width, int height, const Surface* source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, RasterOp rop,
                RopEvaluation evaluation = RopEvaluation::Fast);

} // namespace platform
