#pragma once

#include "platform/graphics/metafile/metafile.h"
#include "platform/graphics/metafile/metafilegeometry.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPainterPath>
#include <QPair>
#include <QPen>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

// How each drawing record of a metafile reaches QPainter, and what that costs.
namespace platform::metafile {

// The state the state records set, as a drawing record meets it.
struct DrawState {
    Pen pen;
    Brush brush;
    std::uint32_t hints = 0;
    SetTransform transform;
    std::optional<QRectF> clip; // in frame pixels
};

// Follows the state records of a list in order.
class StateStack {
public:
    // Applies a state record and answers true; a drawing record changes
    // nothing and answers false. A Restore without a Save changes nothing.
    bool apply(const Record& record);
    const DrawState& state() const { return state_; }
    qsizetype depth() const { return qsizetype(saved_.size()); }

private:
    DrawState state_;
    std::vector<DrawState> saved_;
};

// Where a metafile is drawn: its frame's pixels mapped onto device pixels by
// a scale and an offset, the device pixels that may be drawn on (the
// target's within the device's), and the device's (without bounds where
// the device has none it says).
struct View {
    double scaleX = 1, scaleY = 1, dx = 0, dy = 0;
    QRectF visible;
    QRectF device = QRectF(QPointF(-1e18, -1e18), QPointF(1e18, 1e18));

    // The frame drawn at its own size.
    static View ofFrame(QSize frame);
    QTransform transform() const { return QTransform(scaleX, 0, 0, scaleY, dx, dy); }
};

// How one drawing record reaches QPainter.
struct DrawPlan {
    // Drawn as the record stands: nothing of it lies beyond what can be seen,
    // so clipping it would change nothing.
    bool verbatim = false;
    // Otherwise, in this order: shapes filled with the brush and outlines of
    // a wide pen filled with its colour (winding), in device pixels; then
    // what a pen one pixel wide draws, as the record has it, without the
    // brush: the rectangles or lines of the record at these places in its
    // list, or for one of a single path, its path (0).
    std::vector<QPainterPath> fills;
    std::vector<QPainterPath> outlines;
    std::vector<int> hairlines;
    // An image: the part of its target that can be seen (in the record's
    // coordinates) and the part of its pixels that goes there.
    QRectF imageTarget, imageSource;
    // Text, always: the glyphs that can be seen, placed from the run's origin
    // in the record's coordinates; and glyphs drawn as outlines that reach
    // beyond what can be seen, as their outlines clipped, in device pixels.
    QList<QGlyphRun> glyphs;
    QPainterPath glyphOutlines;
};

// The budgets on what drawing a metafile costs, wherever it is drawn.
Work drawingBudget();

// Plans the drawing records of one metafile drawn at one view: reduces each
// to the geometry QPainter will rasterize, in device pixels, clips it to the
// visible part of the frame and the clip in our own code (a record wholly
// inside is left as it stands), and counts the work on exactly that.
class MetafilePlanner {
public:
    enum class Verdict {
        Fits,
        OverBudget, // it would cost more than `left` allows
        BreaksRule, // at this view: a pen wider or a font larger than any device may take
    };

    MetafilePlanner(QSize frame, const View& view);

    // Plans `record` (a drawing record) met with `state`: its cost in `cost`
    // and, when `plan` is given, how to draw it. Stops early once the cost
    // passes `left`, so that planning costs no more than the budgets allow.
    Verdict plan(const Record& record, const DrawState& state, const Work& left, Work& cost, DrawPlan* plan,
                 QString* error = nullptr);

private:
    struct Context;
    QRectF frame_;
    View view_;
    // The glyphs drawn so far, by font and index: QPainter renders each
    // glyph into its cache the first time it draws it.
    QSet<QPair<size_t, quint32>> glyphsSeen_;
};

// The Qt pen and font a record's pen and font stand for; the recorder
// records a font only when this gives it back.
QPen qtPen(const Pen& pen);
QFont qtFont(const Font& font);

} // namespace platform::metafile
