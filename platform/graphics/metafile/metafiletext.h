#pragma once

#include "platform/graphics/metafile/metafile.h"

#include <QGlyphRun>
#include <QList>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

// A metafile's text as QPainter draws it: laid out at 96 dots per inch on
// every device, as the stored form says, and kept a while, since a picture
// is drawn many times.
namespace platform::metafile {

// A font's size in pixels: points count at 96 dots per inch.
double fontPixels(const Font& font);

// QPainter draws a glyph of up to 64 pixels (by the square of its size in
// the device; a host may set another with QT_MAX_CACHED_GLYPH_SIZE) from
// its glyph cache, a larger one as its outline.
double largestCachedGlyph();

// A run of text laid out as QPainter::drawText lays it out at a point: one
// line, not broken; where the text itself breaks it, the lines follow one
// another on the one baseline. Its glyphs are placed from the run's origin
// on its baseline.
QList<QGlyphRun> laidOutText(const Font& font, const QString& text);

// A glyph's outline at its font's size, placed at the origin.
QPainterPath glyphOutline(const QRawFont& font, quint32 glyph);

// Forgets the text runs and glyph outlines laid out so far: what drawing a
// picture's text for the first time costs can then be measured again.
void forgetLaidOutText();

} // namespace platform::metafile
