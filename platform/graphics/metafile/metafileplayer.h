#pragma once

#include "platform/graphics/metafile/metafile.h"

#include <QPainter>

namespace platform {

// Draws `metafile` scaled to fill `target` (in the painter's coordinates;
// aspect not kept), with QPainter, over what the target holds. Nothing is
// drawn outside `target`, and the painter's state is as it was afterwards.
// Give it only a metafile that MetafileChecker accepts: every metafile the
// platform holds has been checked so.
//
// What QPainter is given is bounded by the budgets of metafile.h, counted
// at the size drawn: each record is reduced to the geometry QPainter will
// rasterize and clipped in our own code to what can be seen of the target
// (metafileplan.h). A drawing that would cost more than that at the size
// drawn, or that the painter turns or shears, is drawn at the frame's own
// size into an image, as the checker counted it, and that image is scaled
// onto the target.
void playMetafile(QPainter& painter, const Metafile& metafile, const QRectF& target);

} // namespace platform
