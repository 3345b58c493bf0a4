#pragma once
// A paint device that keeps where what QPainter is given lies, in device
// pixels, instead of drawing it: for the tests and the fuzz targets to check
// that what a metafile hands to QPainter lies where it can be seen.
// Header-only.

#include <QBrush>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace paintprobe {

// A paint engine that keeps where what QPainter is given lies, in device
// pixels, instead of drawing it.
class ProbeEngine final : public QPaintEngine {
public:
    ProbeEngine() : QPaintEngine(AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& s) override
    {
        if (s.state() & DirtyTransform) m_ = s.transform();
        if (s.state() & DirtyPen) pen_ = s.pen();
        if (s.state() & DirtyBrush) brush_ = s.brush();
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            see(rects[i].topLeft());
            see(rects[i].bottomRight());
        }
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            see(lines[i].p1());
            see(lines[i].p2());
        }
    }
    void drawEllipse(const QRectF& r) override
    {
        see(r.topLeft());
        see(r.bottomRight());
    }
    void drawPath(const QPainterPath& path) override
    {
        for (int i = 0; i < path.elementCount(); ++i) see(path.elementAt(i));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        for (int i = 0; i < count; ++i) see(points[i]);
    }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        images.push_back(m_.mapRect(r));
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { images.push_back(m_.mapRect(r)); }
    void drawTextItem(const QPointF&, const QTextItem&) override { ++textItems; }

    QRectF reached() const { return any_ ? QRectF(QPointF(left_, top_), QPointF(right_, bottom_)) : QRectF(); }
    bool reachedAny() const { return any_; }
    std::vector<QRectF> images;
    int textItems = 0;
    int hairlines = 0;

private:
    // Lines one pixel wide are handed whole, since QPainter draws them from
    // their own ends; the rest must lie where it can be seen.
    bool hairline() const
    {
        if (pen_.style() == Qt::NoPen || brush_.style() != Qt::NoBrush) return false;
        const double scale = std::max(std::abs(m_.m11()), std::abs(m_.m22()));
        return pen_.isCosmetic() ? pen_.widthF() <= 1 : pen_.widthF() * scale <= 1;
    }

    void see(const QPointF& logical)
    {
        if (hairline()) {
            ++hairlines;
            return;
        }
        const QPointF p = m_.map(logical);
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

    QTransform m_;
    QPen pen_;
    QBrush brush_;
    bool any_ = false;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

class Probe final : public QPaintDevice {
public:
    explicit Probe(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable ProbeEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return qRound(size_.width() * 25.4 / 96);
        case PdmHeightMM: return qRound(size_.height() * 25.4 / 96);
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size_;
};

// Whether everything `probe` was given, but lines one pixel wide (handed
// whole, as QPainter draws them from their own ends), lies within two
// device pixels of `target`, where antialiasing reaches; and every image
// meets it.
inline bool within(const Probe& probe, const QRectF& target)
{
    const QRectF seen = target.normalized().adjusted(-2.001, -2.001, 2.001, 2.001);
    // By their coordinates: QRectF counts a rectangle of no width as
    // contained in none.
    const auto inside = [&](const QRectF& r) {
        return r.left() >= seen.left() && r.right() <= seen.right() && r.top() >= seen.top()
            && r.bottom() <= seen.bottom();
    };
    const auto meets = [&](const QRectF& r) {
        return r.left() <= seen.right() && r.right() >= seen.left() && r.top() <= seen.bottom()
            && r.bottom() >= seen.top();
    };
    if (probe.engine.reachedAny() && !inside(probe.engine.reached())) return false;
    return std::all_of(probe.engine.images.begin(), probe.engine.images.end(), meets);
}

} // namespace paintprobe
