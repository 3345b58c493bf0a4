#include "platform/graphics/metafile/metafilegeometry.h"

#include <algorithm>
#include <cmath>

namespace platform::metafile {

namespace {

// How far a flattened curve may stray from the curve, in device pixels (so
// that its antialiased edge differs from the rasterizer's own flattening by
// a level or two at most), and how often a curve may be halved on the way
// (a curve within coordinates of 2^33 pixels is flat to that long before).
constexpr double flatness = 1.0 / 16;
constexpr int maxSplits = 40;

double distanceToLine(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    if (length == 0) return std::hypot(p.x() - a.x(), p.y() - a.y());
    return std::abs((p.x() - a.x()) * dy - (p.y() - a.y()) * dx) / length;
}

// Whether all of `points` lie beyond one side of `clip`: then so does the
// curve they control, which lies within their convex hull.
bool beyondOneSide(const QPointF (&points)[4], const QRectF& clip)
{
    const auto all = [&](auto test) { return std::all_of(std::begin(points), std::end(points), test); };
    return all([&](const QPointF& p) { return p.x() < clip.left(); })
        || all([&](const QPointF& p) { return p.x() > clip.right(); })
        || all([&](const QPointF& p) { return p.y() < clip.top(); })
        || all([&](const QPointF& p) { return p.y() > clip.bottom(); });
}

// Calls `to(p)` for each end of the segments that stand for the cubic from
// p0: within flatness of it where it may be seen, its chord where it
// lies beyond one side of `clip` (clipped away, or joined into that side, all
// the same for what is inside). Answers false once `to` does.
template <class To>
bool flattenCubic(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, const QRectF& clip,
                  To& to, int depth = 0)
{
    const QPointF points[4] = {p0, c1, c2, p3};
    if (depth >= maxSplits || beyondOneSide(points, clip)
        || std::max(distanceToLine(c1, p0, p3), distanceToLine(c2, p0, p3)) <= flatness)
        return to(p3);
    // de Casteljau at one half.
    const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
    const QPointF d = (a + b) / 2, e = (b + c) / 2;
    const QPointF middle = (d + e) / 2;
    return flattenCubic(p0, a, d, middle, clip, to, depth + 1) && flattenCubic(middle, e, c, p3, clip, to, depth + 1);
}

// Calls `to(p)` for each end of the lines QPainter's one-pixel pen draws for
// the cubic from p0: it halves a curve that its measure does not find flat,
// up to six times.
template <class To>
bool flattenLikeHairlines(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, To& to,
                          int level = 6)
{
    if (level > 0) {
        const double dx = p0.x() - p3.x(), dy = p0.y() - p3.y();
        const double length = 0.25 * (std::abs(dx) + std::abs(dy));
        if (std::abs(dx * (p3.y() - c1.y()) - dy * (p3.x() - c1.x())) >= length
            || std::abs(dx * (p3.y() - c2.y()) - dy * (p3.x() - c2.x())) >= length) {
            const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
            const QPointF d = (a + b) / 2, e = (b + c) / 2;
            const QPointF middle = (d + e) / 2;
            return flattenLikeHairlines(p0, a, d, middle, to, level - 1)
                && flattenLikeHairlines(middle, e, c, p3, to, level - 1);
        }
    }
    return to(p3);
}

} // namespace

qint64 squareSaturated(qint64 a)
{
    constexpr qint64 root = 3037000499; // the largest whose square a qint64 holds
    return a > root ? std::numeric_limits<qint64>::max() : a * a;
}

void Work::add(const Work& other)
{
    pixels = addSaturated(pixels, other.pixels);
    edges = addSaturated(edges, other.edges);
    shapes = addSaturated(shapes, other.shapes);
}

qint64 pixelArea(const QRectF& device)
{
    const QRectF r = device.normalized();
    if (r.isEmpty()) return 0;
    const double columns = std::ceil(r.right()) - std::floor(r.left());
    const double rows = std::ceil(r.bottom()) - std::floor(r.top());
    const double area = columns * rows;
    return area >= 9.0e18 ? std::numeric_limits<qint64>::max() : qint64(area);
}

qint64 shapeWeight(qint64 edges, const QRectF& bounds)
{
    const QRectF r = bounds.normalized();
    const double columns = r.isNull() ? 1 : std::ceil(r.right()) - std::floor(r.left()) + 1;
    const qint64 cells = columns >= 9.0e18 ? std::numeric_limits<qint64>::max() : qint64(columns);
    const qint64 row = std::min(edges, cells);
    if (row > 0 && edges > std::numeric_limits<qint64>::max() / row) return std::numeric_limits<qint64>::max();
    return edges * row;
}

qint64 edgeCost(const QPointF& a, const QPointF& b)
{
    const double length = std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()));
    return length >= 9.0e18 ? std::numeric_limits<qint64>::max() : std::max<qint64>(1, qint64(length));
}

bool clipSegment(QPointF& a, QPointF& b, const QRectF& clip)
{
    const QRectF r = clip.normalized();
    if (r.isEmpty()) return false;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF start = a;
    if (t0 > 0) a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    if (t1 < 1) b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    // Within the rectangle, whatever the rounding.
    const auto inside = [&](QPointF& p) {
        p = QPointF(std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom()));
    };
    inside(a);
    inside(b);
    return true;
}

void flattenPath(const QPainterPath& path, const QTransform& toDevice, const QRectF& clip, bool closed,
                 Flattening flattening, const std::function<bool(const QPointF&, const QPointF&)>& segment)
{
    QPointF start, current;
    bool open = false;
    bool going = true;
    const auto to = [&](const QPointF& p) {
        if (p != current) going = segment(current, p);
        current = p;
        return going;
    };
    const auto close = [&] {
        if (open && closed) to(start);
        open = false;
    };
    for (int i = 0; i < path.elementCount() && going; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = toDevice.map(QPointF(e.x, e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement:
            close();
            start = current = p;
            open = true;
            break;
        case QPainterPath::LineToElement:
            open = true;
            to(p);
            break;
        case QPainterPath::CurveToElement: {
            if (i + 2 >= path.elementCount()) return;
            const QPointF c2 = toDevice.map(QPointF(path.elementAt(i + 1).x, path.elementAt(i + 1).y));
            const QPointF end = toDevice.map(QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y));
            open = true;
            const QPointF from = current;
            if (flattening == Flattening::Fine) flattenCubic(from, p, c2, end, clip, to);
            else flattenLikeHairlines(from, p, c2, end, to);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement: break;
        }
    }
    if (going) close();
}

ShapeClipper::ShapeClipper(const QRectF& clip, qint64 edgeLimit, qint64 weightLimit)
    : clip_(clip.normalized()), limit_(edgeLimit), weightLimit_(weightLimit)
{
}

void ShapeClipper::checkLimits()
{
    const qint64 edges = addSaturated(total_, chain_);
    if (edges > limit_) overLimit_ = true;
    if (any_ && shapeWeight(edges, QRectF(QPointF(left_, top_), QPointF(right_, bottom_))) > weightLimit_)
        overLimit_ = true;
}

void ShapeClipper::note(const QPointF& p)
{
    if (!clip_.contains(p)) clipped_ = true;
}

void ShapeClipper::moveTo(const QPointF& p)
{
    if (overLimit_) return;
    closeSubpath();
    open_ = true;
    current_ = p;
    note(p);
    feed(Left, p);
}

void ShapeClipper::lineTo(const QPointF& p)
{
    if (overLimit_) return;
    if (!open_) moveTo(current_);
    current_ = p;
    note(p);
    feed(Left, p);
}

void ShapeClipper::cubicTo(const QPointF& c1, const QPointF& c2, const QPointF& end)
{
    if (overLimit_) return;
    if (!open_) moveTo(current_);
    note(c1);
    note(c2);
    note(end);
    curve(current_, c1, c2, end, 0);
    current_ = end;
}

// A curve wholly inside is kept as it is (every side would pass it on so),
// for the rasterizer to flatten as it always does; one beyond one side
// becomes its chord; one across a side is halved until its pieces are one
// or the other, or flat.
void ShapeClipper::curve(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, int depth)
{
    if (overLimit_) return;
    const QPointF points[4] = {p0, c1, c2, p3};
    if (std::all_of(std::begin(points), std::end(points), [&](const QPointF& p) { return clip_.contains(p); })) {
        for (Stage& stage : stages_) stage.previous = p3;
        keep(Vertex{p3, true, c1, c2});
        return;
    }
    if (depth >= maxSplits || beyondOneSide(points, clip_)
        || std::max(distanceToLine(c1, p0, p3), distanceToLine(c2, p0, p3)) <= flatness) {
        feed(Left, p3);
        return;
    }
    const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, c = (c2 + p3) / 2;
    const QPointF d = (a + b) / 2, e = (b + c) / 2;
    const QPointF middle = (d + e) / 2;
    curve(p0, a, d, middle, depth + 1);
    curve(middle, e, c, p3, depth + 1);
}

void ShapeClipper::addPath(const QPainterPath& path, const QTransform& toDevice)
{
    for (int i = 0; i < path.elementCount() && !overLimit_; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QPointF p = toDevice.map(QPointF(e.x, e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement: moveTo(p); break;
        case QPainterPath::LineToElement: lineTo(p); break;
        case QPainterPath::CurveToElement:
            if (i + 2 >= path.elementCount()) break;
            cubicTo(p, toDevice.map(QPointF(path.elementAt(i + 1).x, path.elementAt(i + 1).y)),
                    toDevice.map(QPointF(path.elementAt(i + 2).x, path.elementAt(i + 2).y)));
            i += 2;
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
    closeSubpath();
}

void ShapeClipper::finish()
{
    closeSubpath();
}

void ShapeClipper::closeSubpath()
{
    if (!open_ || overLimit_) return;
    closeStage(Left);
    open_ = false;
}

bool ShapeClipper::inside(int side, const QPointF& p) const
{
    switch (side) {
    case Left: return p.x() >= clip_.left();
    case Right: return p.x() <= clip_.right();
    case Top: return p.y() >= clip_.top();
    default: return p.y() <= clip_.bottom();
    }
}

// Where the segment from a to b crosses a side: on the side exactly, so that
// runs along it are seen as such, and between a and b whatever the rounding.
QPointF ShapeClipper::crossing(int side, const QPointF& a, const QPointF& b) const
{
    if (side == Left || side == Right) {
        const double x = side == Left ? clip_.left() : clip_.right();
        const double y = a.y() + (x - a.x()) / (b.x() - a.x()) * (b.y() - a.y());
        return QPointF(x, std::clamp(y, std::min(a.y(), b.y()), std::max(a.y(), b.y())));
    }
    const double y = side == Top ? clip_.top() : clip_.bottom();
    const double x = a.x() + (y - a.y()) / (b.y() - a.y()) * (b.x() - a.x());
    return QPointF(std::clamp(x, std::min(a.x(), b.x()), std::max(a.x(), b.x())), y);
}

void ShapeClipper::feed(int side, const QPointF& p)
{
    if (side > Bottom) return keep(Vertex{p});
    Stage& s = stages_[side];
    if (!s.started) {
        s.started = true;
        s.first = s.previous = p;
        if (inside(side, p)) feed(side + 1, p);
        return;
    }
    const QPointF previous = s.previous;
    s.previous = p;
    edge(side, previous, p);
}

void ShapeClipper::edge(int side, const QPointF& a, const QPointF& b)
{
    const bool aIn = inside(side, a), bIn = inside(side, b);
    if (aIn && bIn) {
        feed(side + 1, b);
    } else if (aIn) {
        feed(side + 1, crossing(side, a, b));
    } else if (bIn) {
        feed(side + 1, crossing(side, a, b));
        feed(side + 1, b);
    }
}

void ShapeClipper::closeStage(int side)
{
    if (side <= Bottom) {
        Stage& s = stages_[side];
        if (s.started) {
            s.started = false;
            edge(side, s.previous, s.first);
        }
        return closeStage(side + 1);
    }

    // The polygon that came through every side.
    std::vector<Vertex>& poly = polygon_;
    for (;;) {
        const std::size_t n = poly.size();
        if (n >= 2 && !poly[n - 1].curve && poly[n - 1].p == poly[0].p) {
            dropLast();
        } else if (n >= 3 && !poly[n - 1].curve && alongOneSide(poly[n - 2].p, poly[n - 1].p, poly[0].p)) {
            dropLast();
        } else if (n >= 3 && !poly[1].curve && alongOneSide(poly[n - 1].p, poly[0].p, poly[1].p)) {
            dropFirst();
        } else {
            break;
        }
    }
    // Fewer than three points joined by lines enclose nothing.
    const bool curved = std::any_of(poly.begin(), poly.end(), [](const Vertex& v) { return v.curve; });
    if (poly.size() >= 3 || (curved && poly.size() >= 2)) {
        chain_ = addSaturated(chain_, edgeCost(poly.back().p, poly.front().p));
        total_ = addSaturated(total_, chain_);
        polygons_.push_back(poly);
    }
    chain_ = 0;
    poly.clear();
    checkLimits();
}

qint64 ShapeClipper::cost(const QPointF& from, const Vertex& to) const
{
    if (!to.curve) return edgeCost(from, to.p);
    const double length = std::hypot(to.c1.x() - from.x(), to.c1.y() - from.y())
        + std::hypot(to.c2.x() - to.c1.x(), to.c2.y() - to.c1.y())
        + std::hypot(to.p.x() - to.c2.x(), to.p.y() - to.c2.y());
    return std::max<qint64>(1, qint64(std::ceil(length)));
}

void ShapeClipper::dropLast()
{
    std::vector<Vertex>& poly = polygon_;
    const std::size_t n = poly.size();
    if (n >= 2) chain_ -= cost(poly[n - 2].p, poly[n - 1]);
    poly.pop_back();
}

void ShapeClipper::dropFirst()
{
    std::vector<Vertex>& poly = polygon_;
    if (poly.size() >= 2) chain_ -= cost(poly[0].p, poly[1]);
    poly.erase(poly.begin());
}

bool ShapeClipper::alongOneSide(const QPointF& a, const QPointF& b, const QPointF& c) const
{
    const auto allX = [&](double x) { return a.x() == x && b.x() == x && c.x() == x; };
    const auto allY = [&](double y) { return a.y() == y && b.y() == y && c.y() == y; };
    return allX(clip_.left()) || allX(clip_.right()) || allY(clip_.top()) || allY(clip_.bottom());
}

void ShapeClipper::grow(const QPointF& p)
{
    if (!any_) {
        left_ = right_ = p.x();
        top_ = bottom_ = p.y();
        any_ = true;
        return;
    }
    left_ = std::min(left_, p.x());
    right_ = std::max(right_, p.x());
    top_ = std::min(top_, p.y());
    bottom_ = std::max(bottom_, p.y());
}

// A vertex that came through every side. A line along the side the last
// line ran along replaces that line.
void ShapeClipper::keep(const Vertex& v)
{
    if (overLimit_) return;
    std::vector<Vertex>& poly = polygon_;
    const std::size_t n = poly.size();
    if (!v.curve) {
        if (n >= 1 && poly[n - 1].p == v.p) return;
        if (n >= 2 && !poly[n - 1].curve && alongOneSide(poly[n - 2].p, poly[n - 1].p, v.p)) {
            dropLast();
            if (poly.back().p == v.p) return;
        }
    }
    if (!poly.empty()) chain_ = addSaturated(chain_, cost(poly.back().p, v));
    poly.push_back(v);
    grow(v.p);
    if (v.curve) {
        grow(v.c1);
        grow(v.c2);
    }
    checkLimits();
}

QRectF ShapeClipper::bounds() const
{
    if (!any_ || polygons_.empty()) return {};
    return QRectF(QPointF(left_, top_), QPointF(right_, bottom_));
}

QPainterPath ShapeClipper::path(Qt::FillRule rule) const
{
    QPainterPath out;
    out.setFillRule(rule);
    for (const std::vector<Vertex>& polygon : polygons_) {
        out.moveTo(polygon.front().p);
        for (std::size_t i = 1; i < polygon.size(); ++i) {
            const Vertex& v = polygon[i];
            if (v.curve) out.cubicTo(v.c1, v.c2, v.p);
            else out.lineTo(v.p);
        }
        out.closeSubpath();
    }
    return out;
}

} // namespace platform::metafile
