#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

// The geometry a metafile hands to QPainter, in device pixels: shapes clipped
// to what can be seen in our own code and measured as the rasterizer walks
// them, so that what drawing costs is counted on what is drawn and nothing
// outside the visible rectangle costs anything.
namespace platform::metafile {

// Sums of non-negative counts that stop at the most a qint64 holds instead of
// wrapping round.
inline qint64 addSaturated(qint64 a, qint64 b)
{
    return b > std::numeric_limits<qint64>::max() - a ? std::numeric_limits<qint64>::max() : a + b;
}
qint64 squareSaturated(qint64 a);

// What drawing costs the rasterizer.
struct Work {
    qint64 pixels = 0; // the pixels it may blend
    qint64 edges = 0; // each edge of a filled shape, and each line a pen one pixel wide draws: its length, at least one
    qint64 shapes = 0; // the sum over filled shapes of each one's weight (shapeWeight)
    void add(const Work& other);
};

// The whole pixels a device rectangle touches (a part row or column counts
// whole); none for an empty one.
qint64 pixelArea(const QRectF& device);

// What one edge costs: its length in whole pixels, and at least one.
qint64 edgeCost(const QPointF& a, const QPointF& b);

// What filling one shape of `edges` within `bounds` costs the rasterizer
// beyond its edges: within a row it keeps the cells its edges touch in
// order, so each cell an edge touches is placed among as many as the row
// holds: at most the shape's edges and at most its columns and one.
qint64 shapeWeight(qint64 edges, const QRectF& bounds);

// The part of the segment from a to b inside `clip`; false when none is.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& clip);

// Builds one filled shape as the rasterizer will get it, in device pixels,
// clipped to a rectangle (Sutherland and Hodgman's clipping, one side at a
// time), so that nothing handed on lies outside it. Clipping a closed
// polygon so keeps the winding number of every point inside the rectangle,
// so the shape fills the same there with either fill rule.
//
// A curve wholly inside the rectangle is kept as a curve, for the rasterizer
// to flatten as it always does; one that reaches outside is halved until its
// pieces are wholly inside (kept), beyond one side (where its control points
// all lie beyond one side, so does the curve, and its chord stands for it),
// or flat to a sixteenth of a pixel. A run of points
// along one side of the rectangle is joined into one edge: the way there and
// back along the side encloses nothing.
//
// Edges are counted as they are made (a curve by the length of its control
// polygon, which is no shorter than the curve), and the builder stops taking
// anything once their cost passes `edgeLimit` or the shape's weight passes
// `weightLimit`: what it does is bounded by those as well.
class ShapeClipper {
public:
    ShapeClipper(const QRectF& clip, qint64 edgeLimit, qint64 weightLimit);

    void moveTo(const QPointF& p);
    void lineTo(const QPointF& p);
    void cubicTo(const QPointF& c1, const QPointF& c2, const QPointF& end);
    // Every subpath of `path` mapped by `toDevice`, each closed as a fill closes it.
    void addPath(const QPainterPath& path, const QTransform& toDevice);
    // Ends the shape; nothing may be added after.
    void finish();

    bool overLimit() const { return overLimit_; }
    // Whether any point given lay outside the rectangle.
    bool clipped() const { return clipped_; }
    qint64 edges() const { return addSaturated(total_, chain_); }
    qint64 weight() const { return shapeWeight(edges(), bounds()); }
    bool isEmpty() const { return polygons_.empty(); }
    // The bounds of what was kept: empty when nothing was.
    QRectF bounds() const;
    QPainterPath path(Qt::FillRule rule) const;

private:
    enum Side { Left, Right, Top, Bottom };
    struct Stage {
        bool started = false;
        QPointF first, previous;
    };
    // A point of the clipped polygon, reached by a line or by a curve.
    struct Vertex {
        QPointF p;
        bool curve = false;
        QPointF c1, c2;
    };

    void closeSubpath();
    void curve(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3, int depth);
    void feed(int side, const QPointF& p);
    void edge(int side, const QPointF& a, const QPointF& b);
    void closeStage(int side);
    bool inside(int side, const QPointF& p) const;
    QPointF crossing(int side, const QPointF& a, const QPointF& b) const;
    void keep(const Vertex& v);
    qint64 cost(const QPointF& from, const Vertex& to) const;
    bool alongOneSide(const QPointF& a, const QPointF& b, const QPointF& c) const;
    void dropLast();
    void dropFirst();
    void note(const QPointF& p);
    void grow(const QPointF& p);

    void checkLimits();

    QRectF clip_;
    qint64 limit_;
    qint64 weightLimit_;
    Stage stages_[4];
    bool open_ = false;
    QPointF current_;
    std::vector<Vertex> polygon_;
    std::vector<std::vector<Vertex>> polygons_;
    qint64 total_ = 0; // the closed polygons' edges
    qint64 chain_ = 0; // the open polygon's edges so far
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    bool any_ = false;
    bool overLimit_ = false;
    bool clipped_ = false;
};

// How a path's curves become lines.
enum class Flattening {
    // Within a sixteenth of a pixel where they can be seen (`clip`), as
    // chords where they cannot.
    Fine,
    // As QPainter's one-pixel pen draws them: halved up to six times, by its
    // own measure of flatness, so that the lines are the ones it draws.
    LikeHairlines,
};

// Flattens `path` mapped by `toDevice` into line segments, each subpath
// closed when `closed`; calls `segment(a, b)` for each segment until it
// answers false.
void flattenPath(const QPainterPath& path, const QTransform& toDevice, const QRectF& clip, bool closed,
                 Flattening flattening, const std::function<bool(const QPointF&, const QPointF&)>& segment);

} // namespace platform::metafile
