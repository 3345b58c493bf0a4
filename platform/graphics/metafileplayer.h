#pragma once

#include "platform/graphics/metafile.h"

#include <QFont>
#include <QPainter>
#include <QPen>

namespace platform {

// Draws `metafile` scaled to fill `target` (in the painter's coordinates;
// aspect not kept), with QPainter, over what the target holds. Nothing is
// drawn outside `target`, and the painter's state is as it was afterwards.
// Give it only a metafile that MetafileChecker accepts: every metafile the
// platform holds has been checked so.
void playMetafile(QPainter& painter, const Metafile& metafile, const QRectF& target);

// The Qt pen and font a record's pen and font stand for; the recorder
// records a font only when this gives it back.
QPen qtPen(const metafile::Pen& pen);
QFont qtFont(const metafile::Font& font);

} // namespace platform
