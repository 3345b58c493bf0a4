#include "platform/graphics/metafile/metafileplayer.h"

#include "platform/graphics/metafile/metafileplan.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <optional>

namespace platform {

using namespace metafile;

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

QBrush qtBrush(const Brush& brush)
{
    if (brush.style != BrushStyle::Solid) return Qt::NoBrush;
    return QBrush(QColor::fromRgba(brush.color));
}

// Plans every drawing record at `view`; false once the whole would cost more
// than the budgets allow, or a record breaks a rule at that view.
bool planAll(const Metafile& metafile, const View& view, std::vector<DrawPlan>& plans)
{
    MetafilePlanner planner(metafile.frame, view);
    StateStack states;
    const Work budget = drawingBudget();
    Work spent;
    for (const Record& record : metafile.records) {
        if (states.apply(record)) continue;
        const Work left{budget.pixels - spent.pixels, budget.edges - spent.edges, budget.shapes - spent.shapes};
        Work cost;
        DrawPlan plan;
        if (planner.plan(record, states.state(), left, cost, &plan) != MetafilePlanner::Verdict::Fits) return false;
        spent.add(cost);
        plans.push_back(std::move(plan));
    }
    return true;
}

// The device pixels a painter may draw on: those of the image its engine
// paints (a widget is painted on its window's backing store, where the
// painter places it), where that is an image; without bounds elsewhere.
// The painter's own clip is left out: what is drawn, and whether it is
// drawn from an image, must not change with the part of a window being
// painted again.
QRectF paintable(QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (device && (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap))
        return QRectF(0, 0, device->width(), device->height());
    return QRectF(QPointF(-1e18, -1e18), QPointF(1e18, 1e18));
}

// The state records set, and how much of it the painter has been given.
struct State {
    Pen pen;
    Brush brush;
    std::uint32_t hints = 0;
    SetTransform transform;
    std::optional<QRectF> clip;
};

class Player {
public:
    Player(QPainter& painter, const Metafile& metafile, const QRectF& target, const std::vector<DrawPlan>& plans)
        : p_(painter), plans_(plans)
    {
        // The outer level: the target's clip and a plain composition, kept
        // for every clip record to start from again.
        p_.save();
        p_.setClipRect(target, Qt::IntersectClip);
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p_.setBackgroundMode(Qt::TransparentMode);
        const QSizeF frame(metafile.frame);
        base_ = QTransform::fromTranslate(target.x(), target.y())
                    .scale(target.width() / frame.width(), target.height() / frame.height())
            * p_.worldTransform();
        // The world transform under which coordinates are device pixels.
        deviceWorld_ = p_.deviceTransform().inverted() * p_.worldTransform();
        p_.save();
    }

    ~Player()
    {
        p_.restore();
        p_.restore();
    }

    void play(const Record& record)
    {
        std::visit(Overloaded{
                       [&](const SetPen& r) {
                           state_.pen = r.pen;
                           penSet_ = false;
                       },
                       [&](const SetBrush& r) {
                           state_.brush = r.brush;
                           brushSet_ = false;
                       },
                       [&](const SetHints& r) {
                           state_.hints = r.hints;
                           hintsSet_ = false;
                       },
                       [&](const Save&) { saved_.push_back(state_); },
                       [&](const Restore&) {
                           if (saved_.empty()) return;
                           state_ = saved_.back();
                           saved_.pop_back();
                           penSet_ = brushSet_ = hintsSet_ = transformSet_ = false;
                       },
                       [&](const SetTransform& r) {
                           state_.transform = r;
                           transformSet_ = false;
                       },
                       [&](const SetClipRect& r) { state_.clip = r.rect; },
                       [&](const ClearClip&) { state_.clip.reset(); },
                       [&](const auto& drawing) {
                           if (next_ < plans_.size()) draw(drawing, plans_[next_++]);
                       },
                   },
                   record);
    }

private:
    template <class Drawing>
    void draw(const Drawing& r, const DrawPlan& plan)
    {
        if (!plan.verbatim) {
            drawPlanned(r, plan);
            return;
        }
        prepare();
        draw(r);
    }

    // The record as it stands, with the painter's state as it is.
    template <class Drawing>
    void draw(const Drawing& r)
    {
        if constexpr (std::is_same_v<Drawing, Rects>) {
            p_.drawRects(r.rects.data(), int(r.rects.size()));
        } else if constexpr (std::is_same_v<Drawing, Lines>) {
            p_.drawLines(r.lines.data(), int(r.lines.size()));
        } else if constexpr (std::is_same_v<Drawing, Polyline>) {
            p_.drawPolyline(r.points.data(), int(r.points.size()));
        } else if constexpr (std::is_same_v<Drawing, Polygon>) {
            if (r.rule == FillRule::Convex) p_.drawConvexPolygon(r.points.data(), int(r.points.size()));
            else
                p_.drawPolygon(r.points.data(), int(r.points.size()),
                               r.rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
        } else if constexpr (std::is_same_v<Drawing, Ellipse>) {
            p_.drawEllipse(r.rect);
        } else if constexpr (std::is_same_v<Drawing, Image>) {
            p_.drawImage(r.target, r.pixels);
        }
    }

    // What the plan has in place of the record as it stands.
    template <class Drawing>
    void drawPlanned(const Drawing& r, const DrawPlan& plan)
    {
        if constexpr (std::is_same_v<Drawing, Text>) {
            prepare();
            for (const QGlyphRun& run : plan.glyphs) p_.drawGlyphRun(r.origin, run);
            if (!plan.glyphOutlines.isEmpty())
                fillDevice(plan.glyphOutlines, state_.pen.color, state_.hints & hintTextAntialiasing);
        } else if constexpr (std::is_same_v<Drawing, Image>) {
            if (plan.imageSource.isEmpty()) return;
            prepare();
            p_.drawImage(plan.imageTarget, r.pixels, plan.imageSource);
        } else {
            const bool antialiased = state_.hints & hintAntialiasing;
            for (const QPainterPath& fill : plan.fills) fillDevice(fill, state_.brush.color, antialiased);
            for (const QPainterPath& outline : plan.outlines) fillDevice(outline, state_.pen.color, antialiased);
            if (!plan.hairlines.empty()) {
                prepare();
                p_.setBrush(Qt::NoBrush);
                brushSet_ = false;
                if constexpr (std::is_same_v<Drawing, Rects>) {
                    std::vector<QRectF> rects;
                    for (const int i : plan.hairlines) rects.push_back(r.rects[std::size_t(i)]);
                    p_.drawRects(rects.data(), int(rects.size()));
                } else if constexpr (std::is_same_v<Drawing, Lines>) {
                    std::vector<QLineF> lines;
                    for (const int i : plan.hairlines) lines.push_back(r.lines[std::size_t(i)]);
                    p_.drawLines(lines.data(), int(lines.size()));
                } else {
                    draw(r);
                }
            }
        }
    }

    // Drawing in device pixels: the state set for the records is given again
    // for the next record.
    void toDevice()
    {
        syncClip();
        p_.setWorldTransform(deviceWorld_);
        penSet_ = brushSet_ = hintsSet_ = transformSet_ = false;
    }

    void fillDevice(const QPainterPath& path, QRgb color, bool antialiased)
    {
        toDevice();
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor::fromRgba(color));
        p_.setRenderHint(QPainter::Antialiasing, antialiased);
        p_.drawPath(path);
    }

    void syncClip()
    {
        if (state_.clip == clipSet_) return;
        // Back to the outer level, then narrowed to the new clip; that
        // undoes the rest of the painter's state too.
        p_.restore();
        p_.save();
        if (state_.clip) {
            p_.setTransform(base_);
            p_.setClipRect(*state_.clip, Qt::IntersectClip);
        }
        clipSet_ = state_.clip;
        penSet_ = brushSet_ = hintsSet_ = transformSet_ = fontSet_ = false;
    }

    // Gives the painter what the next drawing record needs of the state.
    void prepare()
    {
        syncClip();
        if (!transformSet_) {
            const SetTransform& t = state_.transform;
            p_.setTransform(QTransform(t.scaleX, 0, 0, t.scaleY, t.dx, t.dy) * base_);
            transformSet_ = true;
        }
        if (!penSet_) {
            p_.setPen(qtPen(state_.pen));
            penSet_ = true;
        }
        if (!brushSet_) {
            p_.setBrush(qtBrush(state_.brush));
            brushSet_ = true;
        }
        if (!hintsSet_) {
            p_.setRenderHint(QPainter::Antialiasing, state_.hints & hintAntialiasing);
            p_.setRenderHint(QPainter::TextAntialiasing, state_.hints & hintTextAntialiasing);
            p_.setRenderHint(QPainter::SmoothPixmapTransform, state_.hints & hintSmoothImages);
            hintsSet_ = true;
        }
    }

    QPainter& p_;
    const std::vector<DrawPlan>& plans_;
    std::size_t next_ = 0;
    QTransform base_;
    QTransform deviceWorld_;
    State state_;
    std::vector<State> saved_;
    std::optional<QRectF> clipSet_;
    bool penSet_ = false, brushSet_ = false, hintsSet_ = false, transformSet_ = false, fontSet_ = false;
};

void play(QPainter& painter, const Metafile& metafile, const QRectF& target, const std::vector<DrawPlan>& plans)
{
    Player player(painter, metafile, target, plans);
    for (const Record& record : metafile.records) player.play(record);
}

// Draws the metafile at its frame's size into an image, as the checker
// counted it, and scales that onto the target.
void playThroughImage(QPainter& painter, const Metafile& metafile, const QRectF& target)
{
    std::vector<DrawPlan> plans;
    if (!planAll(metafile, View::ofFrame(metafile.frame), plans)) return; // no checker accepted it
    QImage image(metafile.frame, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return;
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        play(p, metafile, QRectF(image.rect()), plans);
    }
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace

void playMetafile(QPainter& painter, const Metafile& metafile, const QRectF& target)
{
    if (!painter.isActive() || metafile.frame.isEmpty() || target.isEmpty()) return;
    const QSizeF frame(metafile.frame);
    const QTransform toDevice = QTransform::fromTranslate(target.x(), target.y())
                                    .scale(target.width() / frame.width(), target.height() / frame.height())
        * painter.deviceTransform();
    if (toDevice.type() <= QTransform::TxScale) {
        View view;
        view.scaleX = toDevice.m11();
        view.scaleY = toDevice.m22();
        view.dx = toDevice.dx();
        view.dy = toDevice.dy();
        view.device = paintable(painter);
        view.visible = toDevice.mapRect(QRectF(QPointF(0, 0), frame)).intersected(view.device);
        if (view.visible.isEmpty()) return;
        std::vector<DrawPlan> plans;
        if (planAll(metafile, view, plans)) return play(painter, metafile, target, plans);
    }
    playThroughImage(painter, metafile, target);
}

} // namespace platform
