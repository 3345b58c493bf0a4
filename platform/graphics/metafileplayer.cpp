/*
 * Replays a metafile's records onto a QPainter, scaled from the metafile's frame onto a target
 * rectangle. playMetafile builds a Player, which wraps the painter in two save levels: the outer
 * one holds the target's clip and plain composition, and the inner one is dropped and made again
 * whenever the recorded clip changes. Records that set the pen, brush, hints or transform only
 * change the Player's State and mark it as not yet given. prepare, called before each drawing
 * record, hands the painter only what is marked. Save and Restore records work on the Player's own
 * stack, never the painter's.
 */
#include "platform/graphics/metafileplayer.h"

#include <optional>

namespace platform {

using namespace metafile;

namespace {

// Lets std::visit take one lambda for each kind of record.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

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

QBrush qtBrush(const Brush& brush)
{
    // Any brush style other than solid fills nothing.
    if (brush.style != BrushStyle::Solid) return Qt::NoBrush;
    return QBrush(QColor::fromRgba(brush.color));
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
    Player(QPainter& painter, const Metafile& metafile, const QRectF& target) : p_(painter)
    {
        // The outer level: the target's clip and a plain composition, kept
        // for every clip record to start from again.
        p_.save();
        p_.setClipRect(target, Qt::IntersectClip);
        p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p_.setBackgroundMode(Qt::TransparentMode);
        // Frame to target: for a 100x50 frame and a target at (10,20) sized 200x100, points are
        // scaled by 2 and shifted by (10,20). The painter's existing world transform is applied
        // after that mapping.
        const QSizeF frame(metafile.frame);
        base_ = QTransform::fromTranslate(target.x(), target.y())
                    .scale(target.width() / frame.width(), target.height() / frame.height())
                * p_.worldTransform();
        // The inner level, which prepare restores and saves again on each clip change; the
        // destructor's two restores undo these two saves.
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
                       [&](const SetPen& r) { state_.pen = r.pen; penSet_ = false; },
                       [&](const SetBrush& r) { state_.brush = r.brush; brushSet_ = false; },
                       [&](const SetHints& r) { state_.hints = r.hints; hintsSet_ = false; },
                       [&](const Save&) { saved_.push_back(state_); },
                       [&](const Restore&) {
                           // A Restore with nothing saved is ignored.
                           if (saved_.empty()) return;
                           state_ = saved_.back();
                           saved_.pop_back();
                           // The painter may still hold values set before the restore, so all of
                           // them are given again. The font is not part of State and keeps its
                           // flag.
                           penSet_ = brushSet_ = hintsSet_ = transformSet_ = false;
                       },
                       [&](const SetTransform& r) { state_.transform = r; transformSet_ = false; },
                       [&](const SetClipRect& r) { state_.clip = r.rect; },
                       [&](const ClearClip&) { state_.clip.reset(); },
                       [&](const Rects& r) {
                           prepare();
                           p_.drawRects(r.rects.data(), int(r.rects.size()));
                       },
                       [&](const Lines& r) {
                           prepare();
                           p_.drawLines(r.lines.data(), int(r.lines.size()));
                       },
                       [&](const Polyline& r) {
                           prepare();
                           p_.drawPolyline(r.points.data(), int(r.points.size()));
                       },
                       [&](const Polygon& r) {
                           prepare();
                           if (r.rule == FillRule::Convex)
                               p_.drawConvexPolygon(r.points.data(), int(r.points.size()));
                           else
                               p_.drawPolygon(r.points.data(), int(r.points.size()),
                                              r.rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
                       },
                       [&](const Ellipse& r) {
                           prepare();
                           p_.drawEllipse(r.rect);
                       },
                       [&](const Text& r) {
                           prepare();
                           // The QFont is rebuilt only when the record's font differs from the
                           // last one. fontSet_ tracks separately whether the painter still has
                           // it, because a clip change resets the painter.
                           if (!font_ || fontKey_ != r.font) {
                               fontKey_ = r.font;
                               font_ = qtFont(r.font);
                               fontSet_ = false;
                           }
                           if (!fontSet_) p_.setFont(*font_);
                           fontSet_ = true;
                           p_.drawText(r.origin, r.text);
                       },
                       [&](const Image& r) {
                           prepare();
                           p_.drawImage(r.target, r.pixels);
                       },
                   },
                   record);
    }

private:
    // Gives the painter what the next drawing record needs of the state.
    void prepare()
    {
        // Equal when both have no clip, or both have the same rectangle.
        if (state_.clip != clipSet_) {
            // Back to the outer level, then narrowed to the new clip; that
            // undoes the rest of the painter's state too.
            p_.restore();
            p_.save();
            if (state_.clip) {
                // The clip is given in frame coordinates under base_ alone, not the recorded
                // transform; transformSet_ is cleared below so the recorded transform follows.
                p_.setTransform(base_);
                p_.setClipRect(*state_.clip, Qt::IntersectClip);
            }
            clipSet_ = state_.clip;
            penSet_ = brushSet_ = hintsSet_ = transformSet_ = fontSet_ = false;
        }
        if (!transformSet_) {
            const SetTransform& t = state_.transform;
            // The recorded transform maps into the frame, then base_ maps to the device. With
            // scaleX 2 and dx 5, x = 1 lands at 7 in the frame.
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
            // Each hint bit switches its render hint on or off, so a cleared bit also turns off a
            // hint the caller set.
            p_.setRenderHint(QPainter::Antialiasing, state_.hints & kHintAntialiasing);
            p_.setRenderHint(QPainter::TextAntialiasing, state_.hints & kHintTextAntialiasing);
            p_.setRenderHint(QPainter::SmoothPixmapTransform, state_.hints & kHintSmoothImages);
            hintsSet_ = true;
        }
    }

    QPainter& p_;
    QTransform base_;
    State state_;
    std::vector<State> saved_;
    std::optional<QRectF> clipSet_;
    std::optional<QFont> font_;
    Font fontKey_;
    bool penSet_ = false, brushSet_ = false, hintsSet_ = false, transformSet_ = false, fontSet_ = false;
};

} // namespace

QPen qtPen(const Pen& pen)
{
    // A pen of any style other than solid draws no stroke.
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
    if (font.unit == SizeUnit::Pixels)
        out.setPixelSize(int(font.size));
    else
        out.setPointSizeF(font.size);
    out.setWeight(QFont::Weight(font.weight));
    out.setStyle(font.style == FontStyle::Italic    ? QFont::StyleItalic
                 : font.style == FontStyle::Oblique ? QFont::StyleOblique
                                                    : QFont::StyleNormal);
    return out;
}

void playMetafile(QPainter& painter, const Metafile& metafile, const QRectF& target)
{
    // An empty frame would divide by zero in the target scale, so nothing is drawn.
    if (!painter.isActive() || metafile.frame.isEmpty() || target.isEmpty()) return;
    Player player(painter, metafile, target);
    for (const Record& record : metafile.records) player.play(record);
}

} // namespace platform
