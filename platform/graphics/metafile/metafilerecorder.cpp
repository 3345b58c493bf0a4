/*
 * Records what a QPainter draws as a Metafile, through a paint engine of its own. MetafileEngine
 * takes each painter call, turns the painter's pen, brush, hints, transform and clip into state
 * records, and adds the drawing as a native record when all of that can be expressed. Otherwise it
 * draws the call, with the painter's whole state, into an image of the part of the frame the call
 * can reach, and records that image. Every record passes MetafileChecker first. Going over the
 * budgets, failing to allocate an image, or a frame too large for a bitmap marks the recording
 * failed, after which nothing more is added and the result is empty. MetafileRecorder is the paint
 * device that hands out this engine and reports the frame's metrics; recordMetafile opens a
 * painter on it, runs the caller's drawing, and returns the result once the painter has ended.
 */
#include "platform/graphics/metafile/metafilerecorder.h"

#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile/metafilechecker.h"
#include "platform/graphics/metafile/metafileplan.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace platform {

using namespace metafile;

namespace {

// Metrics report this resolution, so millimetre sizes follow from pixels: a frame 960 pixels wide
// reports qRound(960 * 25.4 / 96) = 254 mm.
constexpr int dotsPerInch = 96;

// The clip as the painter has it, in device (frame) coordinates.
struct DeviceClip {
    // A Rect clip is axis-aligned and can be carried by a SetClipRect record; a Shape clip can
    // only be honoured inside fallback images.
    enum Kind { None, Rect, Shape } kind = None;
    QRectF rect;
    QPainterPath shape;

    // For None the rect is empty, so callers test `kind` before using this.
    QPainterPath asPath() const
    {
        if (kind == Shape) return shape;
        QPainterPath p;
        p.addRect(rect);
        return p;
    }
};

// True only when the path equals its bounding rectangle added as a single rectangle with the same
// fill rule; `rect` is set either way.
bool isRectPath(const QPainterPath& path, QRectF& rect)
{
    rect = path.boundingRect();
    QPainterPath plain;
    plain.addRect(rect);
    plain.setFillRule(path.fillRule());
    return path == plain;
}

// Folds the painter's opacity into the alpha: alpha 200 at opacity 0.5 becomes 100.
QRgb withOpacity(const QColor& color, qreal opacity)
{
    const QRgb rgba = color.rgba();
    return qRgba(qRed(rgba), qGreen(rgba), qBlue(rgba), qRound(qAlpha(rgba) * opacity));
}

// A stored image: opaque pixels as RGB32, others as straight ARGB32.
QImage storedPixels(const QImage& image, qreal opacity)
{
    // An image without alpha, drawn at full opacity, needs no pass over its pixels.
    if (!image.hasAlphaChannel() && opacity >= 1) return image.convertToFormat(QImage::Format_RGB32);
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    bool opaque = true;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Scales each pixel's straight alpha and keeps its colour: alpha 255 at opacity 0.3
            // becomes qRound(76.5) = 77.
            if (opacity < 1) line[x] = (line[x] & 0x00FFFFFFu) | std::uint32_t(qRound(qAlpha(line[x]) * opacity)) << 24;
            opaque = opaque && qAlpha(line[x]) == 255;
        }
    }
    // The alpha channel is dropped only when every pixel ended up fully opaque.
    return opaque ? out.convertToFormat(QImage::Format_RGB32) : out;
}

// The smallest rectangle that holds every pixel of `image` that is not fully transparent.
QRect paintedBounds(const QImage& image)
{
    // The bounds start inverted so that the first painted pixel sets them; if none is found,
    // `right` stays -1 and an empty rectangle comes back.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The longer of the two mapped unit vectors, so a pen width times this bounds its drawn width: for
// a scale of (2, 3) this gives 3.
double lengthScale(const QTransform& m)
{
    return std::max(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
}

} // namespace

class MetafileEngine final : public QPaintEngine {
public:
    // AllFeatures makes QPainter hand every call to this engine instead of emulating it; a frame
    // too large to be a bitmap fails the recording from the start.
    explicit MetafileEngine(QSize frame) : QPaintEngine(AllFeatures), checker_(frame)
    {
        out_.frame = frame;
        failed_ = !Bitmap::sizeAllowed(frame);
    }

    // A failed recording gives nothing at all, not a partial list of records.
    std::optional<Metafile> result() const
    {
        if (failed_) return std::nullopt;
        return out_;
    }

    bool begin(QPaintDevice*) override
    {
        // Each begin starts without a clip; the painter then reports its own clip through
        // updateState.
        clip_ = {};
        clipEnabled_ = false;
        setActive(true);
        return true;
    }
    bool end() override
    {
        setActive(false);
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    // Only the clip is followed here; pen, brush, transform, hints and opacity are read from
    // `state` when a drawing arrives.
    void updateState(const QPaintEngineState& s) override
    {
        const auto dirty = s.state();
        if (dirty & DirtyClipEnabled) clipEnabled_ = s.isClipEnabled();
        if (dirty & DirtyClipRegion) {
            const QRegion region = s.clipRegion();
            QPainterPath path;
            // A region of one rectangle (or none) stays a rectangular path, so it can still become
            // a Rect clip.
            if (region.rectCount() <= 1) path.addRect(QRectF(region.boundingRect()));
            else path.addRegion(region);
            updateClip(s.clipOperation(), path, s.transform());
        }
        if (dirty & DirtyClipPath) updateClip(s.clipOperation(), s.clipPath(), s.transform());
    }

    // Integer rectangles are widened so both overloads are recorded the same way.
    void drawRects(const QRect* rects, int count) override { drawRectList(std::vector<QRectF>(rects, rects + count)); }
    void drawRects(const QRectF* rects, int count) override { drawRectList(std::vector<QRectF>(rects, rects + count)); }

    void drawLines(const QLine* lines, int count) override { drawLineList(std::vector<QLineF>(lines, lines + count)); }
    void drawLines(const QLineF* lines, int count) override { drawLineList(std::vector<QLineF>(lines, lines + count)); }

    void drawEllipse(const QRect& r) override { drawEllipse(QRectF(r)); }
    void drawEllipse(const QRectF& r) override
    {
        // An ellipse is filled with the brush and stroked with the pen, so it needs both.
        record(true, true, Ellipse{r}, r, [r](QPainter& p) { p.drawEllipse(r); });
    }

    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        drawPointList(std::vector<QPointF>(points, points + count), mode);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        drawPointList(std::vector<QPointF>(points, points + count), mode);
    }

    void drawPath(const QPainterPath& path) override
    {
        // Paths have no record of their own and always become images; the control-point rectangle
        // bounds every curve.
        fallback(path.controlPointRect(), [&path](QPainter& p) { p.drawPath(path); });
    }
    void drawPoints(const QPoint* points, int count) override
    {
        const QPolygonF list(QList<QPointF>(points, points + count));
        // Points have no record either and are always drawn into an image.
        fallback(list.boundingRect(), [&list](QPainter& p) { p.drawPoints(list); });
    }
    void drawPoints(const QPointF* points, int count) override
    {
        const QPolygonF list(QList<QPointF>(points, points + count));
        fallback(list.boundingRect(), [&list](QPainter& p) { p.drawPoints(list); });
    }

    void drawPixmap(const QRectF& r, const QPixmap& pixmap, const QRectF& source) override
    {
        const auto draw = [&](QPainter& p) { p.drawPixmap(r, pixmap, source); };
        // A one-bit pixmap draws in the pen's colour: not an image of its own.
        if (pixmap.depth() == 1) fallback(r, draw);
        else recordImage(r, pixmap.toImage(), source, draw);
    }
    void drawImage(const QRectF& r, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
    {
        recordImage(r, image, source, [&](QPainter& p) { p.drawImage(r, image, source); });
    }
    void drawTiledPixmap(const QRectF& r, const QPixmap& pixmap, const QPointF& offset) override
    {
        // Tiled pixmaps are always drawn into an image.
        fallback(r, [&](QPainter& p) { p.drawTiledPixmap(r, pixmap, offset); });
    }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override
    {
        const QRectF bounds(origin.x(), origin.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const auto draw = [&](QPainter& p) { p.drawTextItem(origin, item); };
        // The decorations (underline, ...) reach this engine as rectangles of their own.
        QFont font = item.font();
        font.setUnderline(false);
        font.setOverline(false);
        font.setStrikeOut(false);
        Text text;
        text.origin = origin;
        text.text = item.text();
        text.font.family = font.family();
        // A pixel size is kept when the font has one; otherwise the point size is recorded.
        if (font.pixelSize() > 0) {
            text.font.unit = SizeUnit::Pixels;
            text.font.size = font.pixelSize();
        } else {
            text.font.unit = SizeUnit::Points;
            text.font.size = font.pointSizeF();
        }
        text.font.weight = std::uint16_t(std::clamp(int(font.weight()), 1, 1000));
        text.font.style = font.style() == QFont::StyleItalic ? FontStyle::Italic
            : font.style() == QFont::StyleOblique            ? FontStyle::Oblique
                                                             : FontStyle::Normal;
        // Italic and large glyphs reach past the item's advance.
        const QRectF reach = bounds.adjusted(-item.ascent(), 0, item.ascent(), 0);
        // Text is recorded only when the font record maps back through qtFont to exactly this
        // font; any family, size or style it cannot carry goes to an image.
        if (qtFont(text.font) != font) return fallback(reach, draw);
        // Text is drawn in the pen's colour whatever the pen's other properties.
        const QBrush ink = state->pen().brush();
        if (ink.style() != Qt::SolidPattern) return fallback(reach, draw);
        Pen pen;
        // When the pen itself cannot be recorded, a default pen still carries the text colour.
        if (!penOf(state->pen(), pen)) pen = Pen{};
        pen.color = withOpacity(ink.color(), state->opacity());
        if (!tryNative(&pen, nullptr, text)) fallback(reach, draw);
    }

private:
    void drawRectList(std::vector<QRectF> rects)
    {
        QRectF bounds;
        // Normalized so that rectangles of negative width or height still widen the bounds.
        for (const QRectF& r : rects) bounds |= r.normalized();
        const auto draw = [rects](QPainter& p) { p.drawRects(rects.data(), int(rects.size())); };
        record(true, true, Rects{std::move(rects)}, bounds, draw);
    }

    void drawLineList(std::vector<QLineF> lines)
    {
        QRectF bounds;
        for (const QLineF& l : lines) bounds |= QRectF(l.p1(), l.p2()).normalized();
        const auto draw = [lines](QPainter& p) { p.drawLines(lines.data(), int(lines.size())); };
        // Lines are only stroked, so the brush is not needed and is not recorded.
        record(true, false, Lines{std::move(lines)}, bounds, draw);
    }

    void drawPointList(std::vector<QPointF> points, PolygonDrawMode mode)
    {
        const QPolygonF polygon(QList<QPointF>(points.begin(), points.end()));
        const QRectF bounds = polygon.boundingRect();
        if (mode == PolylineMode) {
            // A polyline is only stroked, so the brush is not needed.
            record(true, false, Polyline{std::move(points)}, bounds, [&](QPainter& p) { p.drawPolyline(polygon); });
            return;
        }
        const FillRule rule = mode == WindingMode ? FillRule::Winding
            : mode == ConvexMode                  ? FillRule::Convex
                                                  : FillRule::OddEven;
        const auto draw = [&](QPainter& p) {
            if (mode == ConvexMode) p.drawConvexPolygon(polygon);
            else p.drawPolygon(polygon, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        };
        record(true, true, Polygon{rule, std::move(points)}, bounds, draw);
    }

    void recordImage(const QRectF& r, const QImage& image, const QRectF& source,
                     const std::function<void(QPainter&)>& draw)
    {
        // A source such as (10, 10, 20, 20) passes; one such as (10.5, 10, 20, 20) rounds to
        // another rectangle, fails the comparison and goes to an image.
        const QRect whole = source.toRect();
        // A source of whole pixels inside the image is cut out and stored; one
        // that samples between pixels is drawn as it is.
        if (QRectF(whole) == source && !whole.isEmpty() && image.rect().contains(whole)
            && Bitmap::sizeAllowed(whole.size())) {
            const QImage part = whole == image.rect() ? image : image.copy(whole);
            // The painter's opacity is baked into the stored pixels.
            if (tryNative(nullptr, nullptr, Image{r, storedPixels(part, state->opacity())})) return;
        }
        fallback(r, draw);
    }

    // One record drawn with the pen (`needPen`) and the brush (`needBrush`)
    // as they are, or drawn on the spot where the records cannot say it.
    void record(bool needPen, bool needBrush, Record drawing, const QRectF& bounds,
                const std::function<void(QPainter&)>& draw)
    {
        Pen pen;
        Brush brush;
        const bool penOk = !needPen || penOf(state->pen(), pen);
        const bool brushOk = !needBrush || brushOf(state->brush(), brush);
        // Passing null for what the drawing does not need keeps tryNative from recording a SetPen
        // or SetBrush for it.
        if (penOk && brushOk && tryNative(needPen ? &pen : nullptr, needBrush ? &brush : nullptr, drawing)) return;
        fallback(bounds, draw);
    }

    // Records the state `drawing` needs, then `drawing`; false when any of it
    // is beyond what the records may hold (or the budgets are spent).
    bool tryNative(const Pen* pen, const Brush* brush, const Record& drawing)
    {
        // Once failed, answering true stops callers from calling fallback, which would add nothing
        // anyway.
        if (failed_) return true;
        const QTransform m = state->transform();
        const DeviceClip clip = effectiveClip();
        // Records hold neither rotation, shear nor a clip of any other shape; false sends the
        // drawing to fallback.
        if (m.type() > QTransform::TxScale || clip.kind == DeviceClip::Shape) return false;
        // A state record refused over budget has already set failed_, so this answers true and the
        // drawing is dropped; an invalid one leaves failed_ false, so the caller tries an image
        // instead.
        if (!syncHints() || !syncTransform(SetTransform{m.m11(), m.m22(), m.dx(), m.dy()}) || !syncClip(clip))
            return failed_;
        if (pen && *pen != pen_) {
            if (!addRecord(SetPen{*pen})) return failed_;
            pen_ = *pen;
        }
        if (brush && *brush != brush_) {
            if (!addRecord(SetBrush{*brush})) return failed_;
            brush_ = *brush;
        }
        // A drawing that would cost more than the budgets allow may still fit
        // as an image of what it draws.
        return addRecord(drawing, false) || failed_;
    }

    // Draws with the painter's whole state into an image of the part of the
    // frame the drawing can reach (`bounds` in the painter's coordinates, the
    // pen's reach added), and records that image.
    void fallback(const QRectF& bounds, const std::function<void(QPainter&)>& draw)
    {
        if (failed_) return;
        const QTransform m = state->transform();
        const QPen qpen = state->pen();
        // Two pixels of margin, plus the pen's width times its miter limit (at least 1.5) for
        // joins and caps: a width of 4 with a miter limit of 2 reaches 2 + 8 = 10 pixels on each
        // side.
        double reach = 2;
        if (qpen.style() != Qt::NoPen) {
            // A cosmetic width is already in device pixels; any other is scaled by the transform;
            // either is taken as at least one pixel.
            const double width = std::max(1.0, qpen.isCosmetic() ? qpen.widthF() : qpen.widthF() * lengthScale(m));
            reach += width * std::max(1.5, qpen.joinStyle() == Qt::MiterJoin ? qpen.miterLimit() : 1.5);
        }
        const DeviceClip clip = effectiveClip();
        QRectF device = m.mapRect(bounds).adjusted(-reach, -reach, reach, reach);
        device &= QRectF(QPointF(0, 0), QSizeF(out_.frame));
        if (clip.kind != DeviceClip::None) device &= clip.asPath().boundingRect();
        // toAlignedRect rounds outwards, and the result is cut again to the frame's whole pixels.
        const QRect area = device.toAlignedRect() & QRect(QPoint(0, 0), out_.frame);
        if (area.isEmpty()) return;

        QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
        if (layer.isNull()) {
            // An image that cannot be allocated ends the whole recording.
            failed_ = true;
            return;
        }
        layer.fill(Qt::transparent);
        {
            QPainter p(&layer);
            // The layer's origin is the area's corner, so the painter's transform and the clip are
            // both shifted by the area's offset.
            const QTransform shift = QTransform::fromTranslate(-area.x(), -area.y());
            if (clip.kind != DeviceClip::None) p.setClipPath(shift.map(clip.asPath()));
            p.setTransform(m * shift);
            p.setRenderHints(state->renderHints());
            p.setPen(qpen);
            p.setBrush(state->brush());
            p.setBrushOrigin(state->brushOrigin());
            p.setFont(state->font());
            p.setBackground(state->backgroundBrush());
            p.setBackgroundMode(state->backgroundMode());
            p.setOpacity(state->opacity());
            draw(p);
        }
        // Only the pixels actually painted are stored; a call that painted nothing adds no record.
        const QRect painted = paintedBounds(layer);
        if (painted.isEmpty()) return;
        // The layer was already drawn with the painter's opacity, so it is not applied a second
        // time.
        const QImage pixels = storedPixels(layer.copy(painted), 1);
        const QRectF target(QPointF(area.topLeft() + painted.topLeft()), QSizeF(painted.size()));
        // The image holds the clip already; its place is in frame coordinates.
        DeviceClip outer = clip;
        // A Shape clip is already in the pixels; a Rect clip is still recorded so that later
        // native drawings keep it.
        if (outer.kind == DeviceClip::Shape) outer = {};
        // The image is placed in frame coordinates, hence the identity transform.
        if (!syncHints() || !syncTransform(SetTransform{}) || !syncClip(outer)) return;
        addRecord(Image{target, pixels});
    }

    // Adds a record the checker accepts. A refusal over the budgets ends the
    // recording, unless `budgetsFinal` is false: the caller has another way.
    bool addRecord(const Record& r, bool budgetsFinal = true)
    {
        if (failed_) return false;
        // The checker sees each record before it is kept, so its running budgets count exactly
        // what out_ holds.
        switch (checker_.add(r)) {
        case MetafileChecker::Verdict::Accepted: out_.records.push_back(r); return true;
        // Over budget ends the recording only when budgetsFinal is true; either way the record is
        // not kept.
        case MetafileChecker::Verdict::OverBudget: failed_ = budgetsFinal; return false;
        // An invalid record leaves the recording going, so the caller can try another way.
        case MetafileChecker::Verdict::Invalid: return false;
        }
        return false;
    }

    bool syncHints()
    {
        // Hints the records do not know are masked off before comparing, so they never cause a
        // SetHints of their own.
        const std::uint32_t hints = std::uint32_t(state->renderHints()) & knownHints;
        if (hints == hints_) return true;
        if (!addRecord(SetHints{hints})) return false;
        hints_ = hints;
        return true;
    }

    bool syncTransform(const SetTransform& t)
    {
        // The comparison is exact: any difference in the four values adds a record.
        if (t.scaleX == transform_.scaleX && t.scaleY == transform_.scaleY && t.dx == transform_.dx
            && t.dy == transform_.dy)
            return true;
        if (!addRecord(t)) return false;
        transform_ = t;
        return true;
    }

    bool syncClip(const DeviceClip& clip)
    {
        // Only Rect and None reach here: tryNative refuses a Shape clip first, and fallback
        // replaces it with None.
        const std::optional<QRectF> wanted = clip.kind == DeviceClip::Rect ? std::optional(clip.rect) : std::nullopt;
        if (wanted == clipRect_) return true;
        if (!(wanted ? addRecord(SetClipRect{*wanted}) : addRecord(ClearClip{}))) return false;
        clipRect_ = wanted;
        return true;
    }

    bool penOf(const QPen& qpen, Pen& pen) const
    {
        pen = Pen{};
        if (qpen.style() == Qt::NoPen) {
            pen.style = PenStyle::None;
            return true;
        }
        // Only solid lines painted with a solid brush can be recorded; dashes and gradients return
        // false.
        if (qpen.style() != Qt::SolidLine || qpen.brush().style() != Qt::SolidPattern) return false;
        pen.color = withOpacity(qpen.color(), state->opacity());
        pen.width = qpen.widthF();
        pen.cosmetic = qpen.isCosmetic();
        switch (qpen.capStyle()) {
        case Qt::FlatCap: pen.cap = CapStyle::Flat; break;
        case Qt::RoundCap: pen.cap = CapStyle::Round; break;
        // Any cap other than flat or round is recorded as square.
        default: pen.cap = CapStyle::Square; break;
        }
        switch (qpen.joinStyle()) {
        case Qt::MiterJoin:
            pen.join = JoinStyle::Miter;
            pen.miterLimit = qpen.miterLimit();
            break;
        case Qt::RoundJoin: pen.join = JoinStyle::Round; break;
        case Qt::BevelJoin: pen.join = JoinStyle::Bevel; break;
        // Any other join, such as Qt::SvgMiterJoin, cannot be recorded.
        default: return false;
        }
        return true;
    }

    bool brushOf(const QBrush& qbrush, Brush& brush) const
    {
        brush = Brush{};
        if (qbrush.style() == Qt::NoBrush) return true;
        // Only no brush and solid brushes can be recorded; patterns, gradients and textures return
        // false.
        if (qbrush.style() != Qt::SolidPattern) return false;
        brush.style = BrushStyle::Solid;
        brush.color = withOpacity(qbrush.color(), state->opacity());
        return true;
    }

    // A disabled clip reads as none, while clip_ is kept for when it is enabled again.
    DeviceClip effectiveClip() const { return clipEnabled_ ? clip_ : DeviceClip{}; }

    void updateClip(Qt::ClipOperation op, const QPainterPath& logical, const QTransform& m)
    {
        // NoClip drops any clip; the other operations build a piece in device coordinates first.
        if (op == Qt::NoClip) {
            clip_ = {};
            return;
        }
        DeviceClip piece;
        QRectF rect;
        // A rectangle under a plain scale stays a Rect; anything else, including a rectangle under
        // rotation, becomes a Shape.
        if (m.type() <= QTransform::TxScale && isRectPath(logical, rect)) {
            piece.kind = DeviceClip::Rect;
            piece.rect = m.mapRect(rect);
        } else {
            piece.kind = DeviceClip::Shape;
            piece.shape = m.map(logical);
        }
        // Replacing, or intersecting with no clip yet, simply takes the new piece.
        if (op == Qt::ReplaceClip || clip_.kind == DeviceClip::None) {
            clip_ = piece;
        } else if (clip_.kind == DeviceClip::Rect && piece.kind == DeviceClip::Rect) {
            // Two rectangles stay a rectangle: their intersection.
            clip_.rect = clip_.rect.intersected(piece.rect);
        } else {
            // Any intersection that involves a Shape is computed as paths and stays a Shape.
            clip_.shape = clip_.asPath().intersected(piece.asPath());
            clip_.kind = DeviceClip::Shape;
        }
    }

    // The records and the checker grow together: a record is pushed into out_ only after checker_
    // has accepted it.
    Metafile out_;
    MetafileChecker checker_;
    bool failed_ = false;
    DeviceClip clip_;
    bool clipEnabled_ = false;
    // What the records so far have set.
    Pen pen_;
    Brush brush_;
    std::uint32_t hints_ = 0;
    SetTransform transform_;
    std::optional<QRectF> clipRect_;
};

// The engine is created once with the frame, so one recorder records one frame size.
MetafileRecorder::MetafileRecorder(QSize frame) : frame_(frame), engine_(std::make_unique<MetafileEngine>(frame)) {}

MetafileRecorder::~MetafileRecorder() = default;

QPaintEngine* MetafileRecorder::paintEngine() const
{
    return engine_.get();
}

std::optional<Metafile> MetafileRecorder::metafile() const
{
    return engine_->result();
}

// The device reports the frame's size at 96 dots per inch, 32 bits deep, with a device pixel ratio
// of 1.
int MetafileRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return frame_.width();
    case PdmHeight: return frame_.height();
    case PdmWidthMM: return qRound(frame_.width() * 25.4 / dotsPerInch);
    case PdmHeightMM: return qRound(frame_.height() * 25.4 / dotsPerInch);
    case PdmNumColors: return 0x7FFFFFFF;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return dotsPerInch;
    case PdmDevicePixelRatio: return 1;
    // The scaled ratio is QPaintDevice's own scale factor times the ratio of 1.
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return QPaintDevice::metric(metric);
    }
}

std::optional<Metafile> recordMetafile(QSize frame, const std::function<void(QPainter&)>& draw)
{
    // A frame too large to be a bitmap is refused before a painter is opened.
    if (!Bitmap::sizeAllowed(frame)) return std::nullopt;
    MetafileRecorder recorder(frame);
    {
        QPainter painter(&recorder);
        // A painter that failed to begin gives no metafile, and `draw` is not called.
        if (!painter.isActive()) return std::nullopt;
        draw(painter);
    }
    return recorder.metafile();
}

} // namespace platform
