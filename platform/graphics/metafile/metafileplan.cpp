#include "platform/graphics/metafile/metafileplan.h"

#include "platform/graphics/metafile/metafiletext.h"

#include <QImage>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::metafile {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// What is drawn reaches this far past what can be seen, in device pixels:
// antialiasing touches the pixel beyond an edge, and QPainter's own clip
// trims the rest.
constexpr double margin = 2;

Qt::PenCapStyle qtCap(CapStyle cap)
{
    switch (cap) {
    case CapStyle::Flat: return Qt::FlatCap;
    case CapStyle::Round: return Qt::RoundCap;
    default: return Qt::SquareCap;
    }
}

Qt::PenJoinStyle qtJoin(JoinStyle join)
{
    switch (join) {
    case JoinStyle::Miter: return Qt::MiterJoin;
    case JoinStyle::Round: return Qt::RoundJoin;
    default: return Qt::BevelJoin;
    }
}

} // namespace

Work drawingBudget()
{
    return Work{maxCoverage, maxEdgeLength, maxShapeWeight};
}

bool StateStack::apply(const Record& record)
{
    return std::visit(Overloaded{
                          [&](const SetPen& r) { return state_.pen = r.pen, true; },
                          [&](const SetBrush& r) { return state_.brush = r.brush, true; },
                          [&](const SetHints& r) { return state_.hints = r.hints, true; },
                          [&](const Save&) { return saved_.push_back(state_), true; },
                          [&](const Restore&) {
                              if (!saved_.empty()) {
                                  state_ = saved_.back();
                                  saved_.pop_back();
                              }
                              return true;
                          },
                          [&](const SetTransform& r) { return state_.transform = r, true; },
                          [&](const SetClipRect& r) { return state_.clip = r.rect, true; },
                          [&](const ClearClip&) { return state_.clip.reset(), true; },
                          [](const auto&) { return false; },
                      },
                      record);
}

View View::ofFrame(QSize frame)
{
    View view;
    view.visible = view.device = QRectF(QPointF(0, 0), QSizeF(frame));
    return view;
}

// One record's planning: its state mapped to the device, what may be spent,
// and what has been.
struct MetafilePlanner::Context {
    const DrawState& state;
    QTransform toDevice; // the record's coordinates to device pixels
    QRectF seen;         // device pixels that can be seen
    QRectF reach;        // and the margin round them
    QRectF device;       // where QPainter draws lines one pixel wide
    Work left;
    Work& cost;
    DrawPlan& plan;
    bool clipped = false;
    bool over = false;
    bool broken = false;

    bool within() const { return cost.pixels <= left.pixels && cost.edges <= left.edges && cost.shapes <= left.shapes; }

    void spend(const Work& w)
    {
        cost.add(w);
        if (!within()) over = true;
    }

    // A shape within what is left of the budgets.
    ShapeClipper shape() const
    {
        return ShapeClipper(reach, std::max<qint64>(0, left.edges - cost.edges),
                            std::max<qint64>(0, left.shapes - cost.shapes));
    }

    // Ends a shape: counts it, and keeps it (`into`) in case the record is
    // not drawn as it stands. The pixels it may blend are those of its
    // bounds; for the outline of a pen `penWidth` wide (not 0), no more than
    // its edges times that width, as every pixel it covers lies within the
    // width of one of its edges.
    void takeShape(ShapeClipper& shape, Qt::FillRule rule, std::vector<QPainterPath>& into, double penWidth = 0,
                   bool countPixels = true)
    {
        shape.finish();
        if (shape.overLimit()) {
            over = true;
            return;
        }
        const qint64 edges = shape.edges();
        const qint64 weight = shape.weight();
        qint64 pixels = countPixels ? pixelArea(shape.bounds()) : 0;
        if (penWidth > 0) {
            const double reach = std::ceil(penWidth + 2);
            if (double(edges) * reach < double(pixels)) pixels = qint64(double(edges) * reach);
        }
        spend(Work{pixels, edges, weight});
        clipped = clipped || shape.clipped();
        if (!shape.isEmpty()) into.push_back(shape.path(rule));
    }

    void fill(const QPainterPath& logical, Qt::FillRule rule)
    {
        ShapeClipper filled = shape();
        filled.addPath(logical, toDevice);
        takeShape(filled, rule, plan.fills);
    }

    // Lines of a pen one pixel wide along `logical`: handed to QPainter
    // whole, or not at all when none of them can be seen. QPainter draws
    // such a line pixel by pixel from its own ends, and draws its part that
    // can be seen differently once cut elsewhere; so it is not cut here, and
    // what it costs is what QPainter walks of it: the part inside the
    // device. Answers whether they are drawn.
    bool hairlines(const QPainterPath& logical, bool closed)
    {
        QRectF bounds;
        bool any = false;
        flattenPath(logical, toDevice, reach, closed, Flattening::LikeHairlines,
                    [&](const QPointF& a, const QPointF& b) {
                        bounds |= QRectF(a, b).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
                        any = true;
                        return true;
                    });
        if (!any || !bounds.intersects(reach)) {
            clipped = true;
            return false;
        }
        if (!reach.contains(bounds)) clipped = true;
        flattenPath(logical, toDevice, reach, closed, Flattening::LikeHairlines,
                    [&](const QPointF& a, const QPointF& b) {
                        QPointF from = a, to = b;
                        if (clipSegment(from, to, device)) count(from, to);
                        return !over;
                    });
        return true;
    }

    void count(const QPointF& a, const QPointF& b)
    {
        const qint64 edge = edgeCost(a, b);
        spend(Work{addSaturated(2 * edge, 2), edge, 0});
    }
};

MetafilePlanner::MetafilePlanner(QSize frame, const View& view) : frame_(QPointF(0, 0), QSizeF(frame)), view_(view) {}

MetafilePlanner::Verdict MetafilePlanner::plan(const Record& record, const DrawState& state, const Work& left,
                                               Work& cost, DrawPlan* out, QString* error)
{
    cost = Work{};
    DrawPlan scratch;
    DrawPlan& plan = out ? *out : scratch;
    plan = DrawPlan{};

    const SetTransform& t = state.transform;
    const QTransform toDevice = QTransform(t.scaleX, 0, 0, t.scaleY, t.dx, t.dy) * view_.transform();
    QRectF seen = view_.transform().mapRect(state.clip ? frame_.intersected(*state.clip) : frame_);
    seen = seen.intersected(view_.visible);
    if (seen.isEmpty()) return Verdict::Fits; // nothing of it can be seen: nothing is drawn
    // QPainter draws lines one pixel wide from a pixel before its device to
    // two after.
    const QRectF device = view_.device.adjusted(-1, -1, 2, 2);
    Context c{state, toDevice, seen, seen.adjusted(-margin, -margin, margin, margin), device, left, cost, plan};

    const Pen& pen = state.pen;
    const bool penOn = pen.style == PenStyle::Solid;
    const bool brushOn = state.brush.style == BrushStyle::Solid;
    const double scaleX = std::abs(toDevice.m11()), scaleY = std::abs(toDevice.m22());
    const bool uniform = qFuzzyCompare(scaleX, scaleY);
    const bool cosmetic = pen.cosmetic || pen.width == 0;
    const double deviceWidth = cosmetic ? std::max(1.0, pen.width) : pen.width * std::max(scaleX, scaleY);
    // As QPainter decides: a pen at most one device pixel wide draws lines
    // pixel by pixel, a wider one fills its outline.
    const bool thin = cosmetic ? pen.width <= 1 : (uniform || !(state.hints & hintAntialiasing)) && deviceWidth <= 1;
    if (penOn && deviceWidth > maxWidth && !std::holds_alternative<Image>(record)
        && !std::holds_alternative<Text>(record)) {
        if (error) *error = QStringLiteral("a pen wider than %1 device pixels").arg(maxWidth);
        return Verdict::BreaksRule;
    }

    // How far a wide pen reaches from the line it draws, in device pixels:
    // half its width, a square cap's corner, or a miter join, which QPainter
    // lets reach its width times the miter limit beyond the join's corner.
    const double penReach = deviceWidth * (pen.join == JoinStyle::Miter ? pen.miterLimit + 0.75 : 0.75) + 2;
    // The outline a wide pen fills along `logical`, as QPainter makes it:
    // in the record's coordinates, or in the device's for a cosmetic pen.
    // Nothing is stroked where the pen cannot reach what can be seen; every
    // curve stroked costs its offsetting besides.
    const auto strokeOutline = [&](const QPainterPath& logical) {
        const QRectF near =
            toDevice.mapRect(logical.controlPointRect()).adjusted(-penReach, -penReach, penReach, penReach);
        if (!near.intersects(c.reach)) {
            c.clipped = true;
            return;
        }
        qint64 curves = 0;
        for (int i = 0; i < logical.elementCount(); ++i)
            if (logical.elementAt(i).type == QPainterPath::CurveToElement) ++curves;
        c.spend(Work{0, curves * strokedCurveEdges, 0});
        if (c.over) return;
        ShapeClipper outline = c.shape();
        QPainterPathStroker stroker;
        stroker.setWidth(pen.width);
        stroker.setCapStyle(qtCap(pen.cap));
        stroker.setJoinStyle(qtJoin(pen.join));
        stroker.setMiterLimit(pen.miterLimit);
        if (cosmetic) outline.addPath(stroker.createStroke(toDevice.map(logical)), QTransform());
        else outline.addPath(stroker.createStroke(logical), toDevice);
        c.takeShape(outline, Qt::WindingFill, plan.outlines, deviceWidth);
    };
    // Answers whether a pen one pixel wide draws it.
    const auto stroke = [&](const QPainterPath& logical, bool closed) {
        if (!penOn) return false;
        if (thin) return c.hairlines(logical, closed);
        strokeOutline(logical);
        return false;
    };

    std::visit(
        Overloaded{
            [&](const Rects& r) {
                // All filled first, then all framed, each on its own, as
                // QPainter draws a list of rectangles.
                if (brushOn) {
                    for (const QRectF& rect : r.rects) {
                        QPainterPath path;
                        path.addRect(rect.normalized());
                        c.fill(path, Qt::OddEvenFill);
                        if (c.over) return;
                    }
                }
                for (int i = 0; i < int(r.rects.size()); ++i) {
                    QPainterPath path;
                    path.addRect(r.rects[std::size_t(i)]);
                    if (stroke(path, true)) plan.hairlines.push_back(i);
                    if (c.over) return;
                }
            },
            [&](const Lines& r) {
                if (!penOn) return;
                if (thin) {
                    for (int i = 0; i < int(r.lines.size()); ++i) {
                        QPainterPath path(r.lines[std::size_t(i)].p1());
                        path.lineTo(r.lines[std::size_t(i)].p2());
                        if (c.hairlines(path, false)) plan.hairlines.push_back(i);
                        if (c.over) return;
                    }
                    return;
                }
                // QPainter fills each line on its own: the pixels they cover
                // count line by line.
                const double reachOfLine = deviceWidth * (pen.cap == CapStyle::Flat ? 0.5 : 0.75) + 1;
                qint64 pixels = 0;
                for (const QLineF& line : r.lines) {
                    const QRectF box = QRectF(toDevice.map(line.p1()), toDevice.map(line.p2()))
                                           .normalized()
                                           .adjusted(-reachOfLine, -reachOfLine, reachOfLine, reachOfLine);
                    pixels = addSaturated(pixels, pixelArea(box.intersected(c.seen)));
                }
                c.spend(Work{pixels, 0, 0});
                ShapeClipper shape = c.shape();
                if (pen.cap != CapStyle::Round && uniform) {
                    // A pen with a flat or square cap: each line is the
                    // quadrilateral QPainter fills for it, a point under a
                    // square cap a square.
                    const double half = deviceWidth / 2;
                    for (const QLineF& line : r.lines) {
                        QPointF a = toDevice.map(line.p1()), b = toDevice.map(line.p2());
                        if (a == b) {
                            if (pen.cap == CapStyle::Flat) continue;
                            const double along = deviceWidth * scaleX / 2;
                            b = a + QPointF(along, 0);
                            a -= QPointF(along, 0);
                        } else if (pen.cap == CapStyle::Square) {
                            const QLineF unit = QLineF(a, b).unitVector();
                            const QPointF d(unit.dx() * half, unit.dy() * half);
                            a -= d;
                            b += d;
                        }
                        const QLineF unit = QLineF(a, b).unitVector();
                        const QPointF n(-unit.dy() * half, unit.dx() * half);
                        shape.moveTo(a + n);
                        shape.lineTo(b + n);
                        shape.lineTo(b - n);
                        shape.lineTo(a - n);
                        if (shape.overLimit()) break;
                    }
                    c.takeShape(shape, Qt::WindingFill, plan.outlines, 0, false);
                    return;
                }
                QPainterPath path;
                for (const QLineF& line : r.lines) {
                    path.moveTo(line.p1());
                    path.lineTo(line.p2());
                }
                QPainterPathStroker stroker;
                stroker.setWidth(pen.width);
                stroker.setCapStyle(qtCap(pen.cap));
                stroker.setJoinStyle(qtJoin(pen.join));
                stroker.setMiterLimit(pen.miterLimit);
                if (cosmetic) shape.addPath(stroker.createStroke(toDevice.map(path)), QTransform());
                else shape.addPath(stroker.createStroke(path), toDevice);
                c.takeShape(shape, Qt::WindingFill, plan.outlines, 0, false);
            },
            [&](const Polyline& r) {
                if (r.points.size() < 2) return;
                QPainterPath path;
                path.addPolygon(QPolygonF(QList<QPointF>(r.points.begin(), r.points.end())));
                if (stroke(path, false)) plan.hairlines.push_back(0);
            },
            [&](const Polygon& r) {
                if (r.points.empty()) return;
                QPainterPath path;
                path.addPolygon(QPolygonF(QList<QPointF>(r.points.begin(), r.points.end())));
                if (brushOn) c.fill(path, r.rule == FillRule::OddEven ? Qt::OddEvenFill : Qt::WindingFill);
                if (c.over) return;
                path.closeSubpath();
                if (stroke(path, true)) plan.hairlines.push_back(0);
            },
            [&](const Ellipse& r) {
                QPainterPath path;
                path.addEllipse(r.rect);
                if (brushOn) c.fill(path, Qt::WindingFill);
                if (c.over) return;
                if (stroke(path, true)) plan.hairlines.push_back(0);
            },
            [&](const Text& r) {
                const double pixels = fontPixels(r.font);
                if (pixels * scaleX > maxFontPixels || pixels * scaleY > maxFontPixels) {
                    c.broken = true;
                    if (error) *error = QStringLiteral("a font larger than %1 device pixels").arg(maxFontPixels);
                    return;
                }
                if (!penOn) return;
                const QList<QGlyphRun> runs = laidOutText(r.font, r.text);
                ShapeClipper outlines = c.shape();
                bool drawnAsOutlines = false;
                // The glyphs shown, and of them those QPainter draws from
                // its glyph cache rather than as outlines.
                QList<QGlyphRun> shown, fromCache;
                for (const QGlyphRun& run : runs) {
                    const QRawFont font = run.rawFont();
                    const QList<quint32> glyphs = run.glyphIndexes();
                    const QList<QPointF> positions = run.positions();
                    const double size = font.pixelSize();
                    const bool large =
                        size * size * std::abs(toDevice.determinant()) > largestCachedGlyph() * largestCachedGlyph();
                    QList<quint32> keptGlyphs, cachedGlyphs;
                    QList<QPointF> keptPositions, cachedPositions;
                    for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
                        const QPointF at = r.origin + positions[i];
                        const QRectF bounds = font.boundingRect(glyphs[i]);
                        const QRectF box =
                            toDevice.mapRect(bounds.translated(at)).adjusted(-margin, -margin, margin, margin);
                        if (!box.intersects(c.reach)) {
                            c.clipped = true;
                            continue;
                        }
                        // Every glyph shown costs its box, made and copied
                        // whole; one drawn as an outline its outline besides.
                        // A large glyph without an outline (a colour or
                        // bitmap font's) QPainter draws from its cache all
                        // the same, four bytes a pixel.
                        const QPainterPath outline = large ? glyphOutline(font, glyphs[i]) : QPainterPath();
                        const bool cached = !large || (outline.isEmpty() && !bounds.isEmpty());
                        const qint64 pixels = pixelArea(box);
                        const bool firstTime = cached && !glyphsSeen_.contains(qMakePair(qHash(font), glyphs[i]));
                        if (firstTime) glyphsSeen_.insert(qMakePair(qHash(font), glyphs[i]));
                        c.spend(Work{cached && large ? addSaturated(pixels, 3 * pixels) : pixels,
                                     firstTime ? 1 + newGlyphEdges : 1, 0});
                        if (c.over) return;
                        if (!cached) {
                            drawnAsOutlines = true;
                            outlines.addPath(outline, QTransform::fromTranslate(at.x(), at.y()) * toDevice);
                            if (outlines.overLimit()) {
                                c.over = true;
                                return;
                            }
                        } else {
                            cachedGlyphs.push_back(glyphs[i]);
                            cachedPositions.push_back(positions[i]);
                        }
                        keptGlyphs.push_back(glyphs[i]);
                        keptPositions.push_back(positions[i]);
                    }
                    const auto keep = [&](QList<QGlyphRun>& into, const QList<quint32>& g, const QList<QPointF>& p) {
                        if (g.isEmpty()) return;
                        QGlyphRun part = run;
                        part.setGlyphIndexes(g);
                        part.setPositions(p);
                        into.push_back(part);
                    };
                    keep(shown, keptGlyphs, keptPositions);
                    keep(fromCache, cachedGlyphs, cachedPositions);
                }
                plan.glyphs = shown;
                if (!drawnAsOutlines) return;
                outlines.finish();
                c.spend(Work{0, outlines.edges(), outlines.weight()});
                // Glyph outlines that reach beyond what can be seen are
                // drawn as their outlines clipped, the others as glyphs.
                if (outlines.clipped()) {
                    plan.glyphOutlines = outlines.path(Qt::WindingFill);
                    plan.glyphs = fromCache;
                }
            },
            [&](const Image& r) {
                const QRectF device = toDevice.mapRect(r.target);
                const QRectF shown = device.intersected(c.seen);
                if (shown.isEmpty() || r.pixels.isNull()) return;
                if (c.reach.contains(device)) {
                    plan.imageTarget = r.target;
                    plan.imageSource = QRectF(r.pixels.rect());
                } else {
                    // Only the part that can be seen, from whole pixels of the
                    // image and one more each side, so that smooth scaling
                    // samples as it would from the whole.
                    c.clipped = true;
                    const QRectF cut = device.intersected(c.reach);
                    const QPointF from = toDevice.map(r.target.topLeft());
                    const QPointF to = toDevice.map(r.target.bottomRight());
                    const auto part = [](double a, double b, double from, double to, int pixels, double& lo,
                                         double& hi) {
                        double fa = (a - from) / (to - from), fb = (b - from) / (to - from);
                        if (fa > fb) std::swap(fa, fb);
                        lo = std::max(0.0, std::floor(fa * pixels) - 1);
                        hi = std::min(double(pixels), std::ceil(fb * pixels) + 1);
                    };
                    double x0, x1, y0, y1;
                    part(cut.left(), cut.right(), from.x(), to.x(), r.pixels.width(), x0, x1);
                    part(cut.top(), cut.bottom(), from.y(), to.y(), r.pixels.height(), y0, y1);
                    if (x1 <= x0 || y1 <= y0) return;
                    const QRectF& target = r.target;
                    plan.imageSource = QRectF(x0, y0, x1 - x0, y1 - y0);
                    plan.imageTarget = QRectF(target.x() + target.width() * x0 / r.pixels.width(),
                                              target.y() + target.height() * y0 / r.pixels.height(),
                                              target.width() * (x1 - x0) / r.pixels.width(),
                                              target.height() * (y1 - y0) / r.pixels.height());
                }
                // QPainter samples a stretched image through its fast path
                // only where the device-to-source mapping is moderate: within
                // 1/100 to 256 times, offset less than 10,000.
                const QPointF a = toDevice.map(plan.imageTarget.topLeft());
                const QPointF b = toDevice.map(plan.imageTarget.bottomRight());
                const double sx = (b.x() - a.x()) / plan.imageSource.width();
                const double sy = (b.y() - a.y()) / plan.imageSource.height();
                const double tx = a.x() - plan.imageSource.x() * sx, ty = a.y() - plan.imageSource.y() * sy;
                const auto moderate = [](double scale, double offset) {
                    const double f = 1 / (scale * scale);
                    return f < 1e4 && f > 1.0 / 65536 && std::abs(offset / scale) < 1e4;
                };
                const qint64 weight = moderate(sx, tx) && moderate(sy, ty) ? 1 : slowImagePixelWeight;
                const qint64 pixels = pixelArea(shown);
                c.spend(Work{pixels > std::numeric_limits<qint64>::max() / weight ? std::numeric_limits<qint64>::max()
                                                                                  : pixels * weight,
                             1, 0});
            },
            [](const auto&) {},
        },
        record);

    if (c.broken) return Verdict::BreaksRule;
    if (c.over || !c.within()) {
        if (error) *error = QStringLiteral("drawing that costs more than the budgets allow");
        return Verdict::OverBudget;
    }
    // A record that draws nothing (no pen, no brush, or none of it in sight)
    // is not handed on at all.
    const bool draws =
        !plan.fills.empty() || !plan.outlines.empty() || !plan.hairlines.empty() || !plan.imageSource.isEmpty();
    plan.verbatim = draws && !c.clipped && !std::holds_alternative<Text>(record);
    if (plan.verbatim) {
        plan.fills.clear();
        plan.outlines.clear();
        plan.hairlines.clear();
    }
    return Verdict::Fits;
}

QPen qtPen(const Pen& pen)
{
    if (pen.style != PenStyle::Solid) return QPen(Qt::NoPen);
    QPen out(QBrush(QColor::fromRgba(pen.color)), pen.width, Qt::SolidLine, qtCap(pen.cap), qtJoin(pen.join));
    out.setCosmetic(pen.cosmetic);
    out.setMiterLimit(pen.miterLimit);
    return out;
}

QFont qtFont(const Font& font)
{
    QFont out;
    if (!font.family.isEmpty()) out.setFamily(font.family);
    if (font.unit == SizeUnit::Pixels) out.setPixelSize(int(font.size));
    else out.setPointSizeF(font.size);
    out.setWeight(QFont::Weight(font.weight));
    out.setStyle(font.style == FontStyle::Italic        ? QFont::StyleItalic
                     : font.style == FontStyle::Oblique ? QFont::StyleOblique
                                                        : QFont::StyleNormal);
    return out;
}

} // namespace platform::metafile
