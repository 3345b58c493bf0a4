#pragma once

#include "platform/graphics/bitmap.h"

#include <QPoint>

class QPainter;

namespace platform {

// Copies a bitmap to a painter's target in one step, its top-left corner at
// `at` in the painter's coordinates, replacing what was there. A bitmap of
// `scale` device pixels per pixel (a denser screen, whose ratio may be
// fractional: 1.5) covers 1 / scale of its size in the target's coordinates,
// pixel for pixel, from the device pixel `at` falls on. Where the painter draws
// straight into an image of the bitmap's format with nothing in between (no
// clipping, no opacity, a move by whole device pixels) and the image shares
// its pixels with no other, the rows are copied into the image's memory;
// anywhere else the painter copies them. Nothing is
// drawn for a null bitmap or a scale that is not positive.
void copyBitmapToPainter(QPainter& target, const QPoint& at, const Bitmap& bitmap, qreal scale = 1);

} // namespace platform
