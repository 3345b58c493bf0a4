#include "platform/graphics/metafile.h"

#include "platform/graphics/bitmap.h"

#include <algorithm>
#include <cmath>

namespace platform {

using namespace metafile;

namespace {

bool finite(double v)
{
    return std::isfinite(v);
}

bool inRange(double v)
{
    return finite(v) && std::abs(v) <= kMaxCoordinate;
}

bool rectInRange(const QRectF& r)
{
    return inRange(r.x()) && inRange(r.y()) && inRange(r.width()) && inRange(r.height()) && inRange(r.right())
        && inRange(r.bottom());
}

// Whole pixels a device-space extent covers, counted generously.
qint64 pixelsOf(const QRectF& r)
{
    if (r.isEmpty()) return 1;
    return (qint64(std::ceil(r.width())) + 1) * (qint64(std::ceil(r.height())) + 1);
}

double fontPixels(const Font& font)
{
    return font.unit == SizeUnit::Points ? font.size * 96.0 / 72.0 : font.size;
}

// How much of the segment from a to b lies inside `r` (Liang and Barsky's
// clipping).
double lengthInside(const QPointF& a, const QPointF& b, const QRectF& r)
{
    if (r.isEmpty()) return 0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return 0;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return 0;
    }
    return (t1 - t0) * std::hypot(dx, dy);
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

MetafileChecker::MetafileChecker(QSize frame)
    : frame_(QPointF(0, 0), QSizeF(frame)), frameOk_(Bitmap::sizeAllowed(frame))
{
    state_.visible = frame_;
}

MetafileChecker::Verdict MetafileChecker::refuse(Verdict verdict, QString* why, const QString& reason) const
{
    if (why) *why = reason;
    return verdict;
}

bool MetafileChecker::deviceRect(const QRectF& logical, QRectF& device) const
{
    if (!rectInRange(logical)) return false;
    const QRectF r = logical.normalized();
    device = QRectF(QPointF(r.left() * state_.scaleX + state_.dx, r.top() * state_.scaleY + state_.dy),
                    QPointF(r.right() * state_.scaleX + state_.dx, r.bottom() * state_.scaleY + state_.dy))
                 .normalized();
    return rectInRange(device);
}

double MetafileChecker::devicePenWidth() const
{
    if (!state_.pen) return 0;
    const double scale = state_.penCosmetic ? 1.0 : std::max(std::abs(state_.scaleX), std::abs(state_.scaleY));
    return std::max(1.0, state_.penWidth * scale);
}

qint64 MetafileChecker::areaCost(const QRectF& device) const
{
    return pixelsOf(device.intersected(state_.visible));
}

double MetafileChecker::rawPenWidth() const
{
    if (!state_.pen) return 0;
    if (state_.penCosmetic) return std::max(1.0, state_.penWidth);
    return state_.penWidth * std::max(std::abs(state_.scaleX), std::abs(state_.scaleY));
}

// A shape the rasterizer fills in one pass, its edges `length` long inside
// what is visible. Antialiased, its cost grows with the square of that
// length, as its edges may cross each other at will; apart, shapes add up.
void MetafileChecker::addShape(double length, Cost& cost) const
{
    cost.edges += qint64(std::ceil(length));
    cost.shapes += length * length;
}

// A stroked segment covers about its visible length times the pen's width;
// answers that length.
double MetafileChecker::strokeSegment(const QPointF& a, const QPointF& b, Cost& cost) const
{
    const double width = devicePenWidth();
    const double margin = width / 2 + 1;
    const double length = lengthInside(a, b, state_.visible.adjusted(-margin, -margin, margin, margin));
    cost.edges += 1;
    if (length > 0) cost.pixels += qint64(std::ceil((length + width + 2) * (width + 2)));
    return length;
}

// A stroke whose segments are `length` long together: for a pen wider than a
// pixel, its outline is one shape twice that long; thin pens are drawn line
// by line.
void MetafileChecker::endStroke(double length, Cost& cost) const
{
    if (rawPenWidth() > 1)
        addShape(2 * length, cost);
    else
        cost.edges += qint64(std::ceil(length));
}

// A path stroked with the pen, from point to point, closed or not.
void MetafileChecker::addStroke(const std::vector<QPointF>& device, bool closed, Cost& cost) const
{
    if (!state_.pen || device.empty()) return;
    double total = 0;
    for (std::size_t i = 1; i < device.size(); ++i) total += strokeSegment(device[i - 1], device[i], cost);
    if (closed && device.size() > 2) total += strokeSegment(device.back(), device.front(), cost);
    endStroke(total, cost);
}

// A shape filled with the brush, from point to point and back.
void MetafileChecker::addFill(const std::vector<QPointF>& device, Cost& cost) const
{
    if (!state_.brush || device.size() < 3) return;
    double total = 0;
    QPointF low = device.front(), high = device.front();
    for (std::size_t i = 0; i < device.size(); ++i) {
        total += lengthInside(device[i], device[(i + 1) % device.size()], state_.visible);
        low = QPointF(std::min(low.x(), device[i].x()), std::min(low.y(), device[i].y()));
        high = QPointF(std::max(high.x(), device[i].x()), std::max(high.y(), device[i].y()));
        cost.edges += 1;
    }
    cost.pixels += areaCost(QRectF(low, high));
    addShape(total, cost);
}

// A rectangle, or an ellipse by the rectangle it fits: each is a shape of its own.
void MetafileChecker::addBox(const QRectF& device, Cost& cost) const
{
    const std::vector<QPointF> corners = {device.topLeft(), device.topRight(), device.bottomRight(),
                                          device.bottomLeft()};
    addFill(corners, cost);
    addStroke(corners, true, cost);
}

MetafileChecker::Verdict MetafileChecker::add(const Record& record, QString* why)
{
    if (!frameOk_) return refuse(Verdict::Invalid, why, QStringLiteral("the frame is no size a bitmap may have"));
    if (records_ >= kMaxRecords)
        return refuse(Verdict::OverBudget, why, QStringLiteral("more than %1 records").arg(kMaxRecords));

    State next = state_;
    qint64 points = 0;
    Cost cost;
    qint64 imagePixels = 0;
    qint64 textUnits = 0;
    const QString* newFamily = nullptr;
    const Font* newFont = nullptr;
    enum { Keep, Push, Pop } stack = Keep;

    const auto toDevice = [this](const QPointF& p, QPointF& device) {
        if (!inRange(p.x()) || !inRange(p.y())) return false;
        device = QPointF(p.x() * state_.scaleX + state_.dx, p.y() * state_.scaleY + state_.dy);
        return inRange(device.x()) && inRange(device.y());
    };
    // A polyline's or polygon's points in the device; false when one is out of range.
    const auto devicePoints = [&](const std::vector<QPointF>& pts, std::vector<QPointF>& device) {
        device.resize(pts.size());
        for (std::size_t i = 0; i < pts.size(); ++i)
            if (!toDevice(pts[i], device[i])) return false;
        return true;
    };

    QString error;
    std::visit(
        Overloaded{
            [&](const SetPen& r) {
                const Pen& pen = r.pen;
                if (!finite(pen.width) || pen.width < 0 || pen.width > kMaxWidth)
                    error = QStringLiteral("a pen's width is out of range");
                else if (!finite(pen.miterLimit) || pen.miterLimit < 0 || pen.miterLimit > kMaxMiterLimit)
                    error = QStringLiteral("a pen's miter limit is out of range");
                else if (pen.style > PenStyle::Solid || pen.cap > CapStyle::Round || pen.join > JoinStyle::Round)
                    error = QStringLiteral("a pen has an unknown style");
                next.pen = pen.style == PenStyle::Solid;
                next.penWidth = pen.width;
                next.penCosmetic = pen.cosmetic || pen.width == 0;
            },
            [&](const SetBrush& r) {
                if (r.brush.style > BrushStyle::Solid) error = QStringLiteral("a brush has an unknown style");
                next.brush = r.brush.style == BrushStyle::Solid;
            },
            [&](const SetHints& r) {
                if (r.hints & ~kKnownHints) error = QStringLiteral("unknown render hints");
            },
            [&](const Save&) { stack = Push; },
            [&](const Restore&) {
                if (saved_.empty()) error = QStringLiteral("a restore without a save");
                stack = Pop;
            },
            [&](const SetTransform& r) {
                for (const double s : {r.scaleX, r.scaleY})
                    if (!finite(s) || std::abs(s) > kMaxScale || std::abs(s) < 1 / kMaxScale)
                        error = QStringLiteral("a transform's scale is out of range");
                if (!inRange(r.dx) || !inRange(r.dy)) error = QStringLiteral("a transform's offset is out of range");
                next.scaleX = r.scaleX;
                next.scaleY = r.scaleY;
                next.dx = r.dx;
                next.dy = r.dy;
            },
            [&](const SetClipRect& r) {
                if (!rectInRange(r.rect) || r.rect.width() < 0 || r.rect.height() < 0)
                    error = QStringLiteral("a clip rectangle is out of range");
                next.visible = frame_.intersected(r.rect);
            },
            [&](const ClearClip&) { next.visible = frame_; },
            [&](const Rects& r) {
                for (const QRectF& rect : r.rects) {
                    QRectF device;
                    if (!deviceRect(rect, device)) {
                        error = QStringLiteral("a rectangle lies out of range");
                        return;
                    }
                    addBox(device, cost);
                    points += 4;
                }
            },
            [&](const Lines& r) {
                // Stroked as one path.
                double total = 0;
                for (const QLineF& line : r.lines) {
                    QPointF a, b;
                    if (!toDevice(line.p1(), a) || !toDevice(line.p2(), b)) {
                        error = QStringLiteral("a line lies out of range");
                        return;
                    }
                    if (state_.pen) total += strokeSegment(a, b, cost);
                    points += 2;
                }
                if (state_.pen) endStroke(total, cost);
            },
            [&](const Polyline& r) {
                std::vector<QPointF> device;
                if (!devicePoints(r.points, device)) {
                    error = QStringLiteral("a point lies out of range");
                    return;
                }
                addStroke(device, false, cost);
                points += qint64(r.points.size());
            },
            [&](const Polygon& r) {
                if (r.rule > FillRule::Convex) {
                    error = QStringLiteral("a polygon has an unknown fill rule");
                    return;
                }
                std::vector<QPointF> device;
                if (!devicePoints(r.points, device)) {
                    error = QStringLiteral("a point lies out of range");
                    return;
                }
                addFill(device, cost);
                addStroke(device, true, cost);
                points += qint64(r.points.size());
            },
            [&](const Ellipse& r) {
                QRectF device;
                if (!deviceRect(r.rect, device)) {
                    error = QStringLiteral("an ellipse lies out of range");
                    return;
                }
                addBox(device, cost);
                points += 4;
            },
            [&](const Text& r) {
                const Font& font = r.font;
                const double pixels = fontPixels(font);
                const double scale = std::max(std::abs(state_.scaleX), std::abs(state_.scaleY));
                if (font.unit > SizeUnit::Points || !finite(font.size) || font.size <= 0 || pixels > kMaxFontPixels
                    || pixels * scale > kMaxFontPixels
                    || (font.unit == SizeUnit::Pixels && font.size != std::floor(font.size)))
                    error = QStringLiteral("a font's size is out of range");
                else if (font.weight < 1 || font.weight > 1000)
                    error = QStringLiteral("a font's weight is out of range");
                else if (font.style > FontStyle::Oblique)
                    error = QStringLiteral("a font has an unknown style");
                else if (font.family.size() > kMaxFamilyUnits)
                    error = QStringLiteral("a font's family name is longer than %1").arg(kMaxFamilyUnits);
                else if (r.text.size() > kMaxRunUnits)
                    error = QStringLiteral("a text run is longer than %1").arg(kMaxRunUnits);
                if (!error.isEmpty()) return;
                QPointF origin;
                if (!toDevice(r.origin, origin)) {
                    error = QStringLiteral("a text run lies out of range");
                    return;
                }
                // Generously: each unit at most twice the size wide, the run
                // from two sizes above the baseline to two below.
                const double size = pixels * scale;
                const QRectF device(origin.x() - size, origin.y() - 2 * size, (double(r.text.size()) + 2) * 2 * size,
                                    4 * size);
                if (state_.pen) cost.pixels += areaCost(device);
                textUnits = r.text.size();
                if (std::find(families_.begin(), families_.end(), font.family) == families_.end())
                    newFamily = &font.family;
                if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end()) newFont = &font;
            },
            [&](const Image& r) {
                if (r.pixels.isNull() || !Bitmap::sizeAllowed(r.pixels.size())
                    || (r.pixels.format() != QImage::Format_RGB32 && r.pixels.format() != QImage::Format_ARGB32)) {
                    error = QStringLiteral("an image is empty, too large or of another pixel format");
                    return;
                }
                QRectF device;
                if (!deviceRect(r.target, device)) {
                    error = QStringLiteral("an image's place lies out of range");
                    return;
                }
                cost.pixels += areaCost(device);
                imagePixels = qint64(r.pixels.width()) * r.pixels.height();
            },
        },
        record);
    if (!error.isEmpty()) return refuse(Verdict::Invalid, why, error);

    if (stack == Push && qsizetype(saved_.size()) >= kMaxSaveDepth)
        return refuse(Verdict::OverBudget, why, QStringLiteral("saves nested deeper than %1").arg(kMaxSaveDepth));
    if (points_ + points > kMaxPoints)
        return refuse(Verdict::OverBudget, why, QStringLiteral("more than %1 points").arg(kMaxPoints));
    if (imagePixels_ + imagePixels > kMaxImagePixels)
        return refuse(Verdict::OverBudget, why, QStringLiteral("images of more than %1 pixels").arg(kMaxImagePixels));
    if (textUnits_ + textUnits > kMaxTextUnits)
        return refuse(Verdict::OverBudget, why, QStringLiteral("more than %1 units of text").arg(kMaxTextUnits));
    if (newFamily && qsizetype(families_.size()) >= kMaxFamilies)
        return refuse(Verdict::OverBudget, why, QStringLiteral("more than %1 font families").arg(kMaxFamilies));
    if (newFont && qsizetype(fonts_.size()) >= kMaxFonts)
        return refuse(Verdict::OverBudget, why, QStringLiteral("more than %1 fonts").arg(kMaxFonts));
    if (coverage_ + cost.pixels > kMaxCoverage)
        return refuse(Verdict::OverBudget, why, QStringLiteral("drawing that covers more than %1 pixels").arg(kMaxCoverage));
    if (edges_ + cost.edges > kMaxEdgeLength)
        return refuse(Verdict::OverBudget, why,
                      QStringLiteral("shapes whose edges are longer than %1 pixels together").arg(kMaxEdgeLength));
    if (shapes_ + cost.shapes > kMaxShapeWeight)
        return refuse(Verdict::OverBudget, why, QStringLiteral("shapes whose edges are too long each"));

    ++records_;
    points_ += points;
    imagePixels_ += imagePixels;
    textUnits_ += textUnits;
    coverage_ += cost.pixels;
    edges_ += cost.edges;
    shapes_ += cost.shapes;
    if (newFamily) families_.push_back(*newFamily);
    if (newFont) fonts_.push_back(*newFont);
    switch (stack) {
    case Push:
        saved_.push_back(state_);
        break;
    case Pop:
        next = saved_.back();
        saved_.pop_back();
        break;
    case Keep:
        break;
    }
    state_ = next;
    return Verdict::Accepted;
}

QString MetafileChecker::check(const Metafile& metafile)
{
    MetafileChecker checker(metafile.frame);
    if (!checker.frameOk_) return QStringLiteral("the frame is no size a bitmap may have");
    for (std::size_t i = 0; i < metafile.records.size(); ++i) {
        QString why;
        if (checker.add(metafile.records[i], &why) != Verdict::Accepted)
            return QStringLiteral("record %1: %2").arg(i).arg(why);
    }
    return {};
}

} // namespace platform
