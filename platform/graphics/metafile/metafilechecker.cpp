#include "platform/graphics/metafile/metafilechecker.h"

#include "platform/graphics/metafile/metafiletext.h"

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
    return finite(v) && std::abs(v) <= maxCoordinate;
}

bool rectInRange(const QRectF& r)
{
    return inRange(r.x()) && inRange(r.y()) && inRange(r.width()) && inRange(r.height()) && inRange(r.right())
        && inRange(r.bottom());
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

} // namespace

MetafileChecker::MetafileChecker(QSize frame)
    : frame_(frame), frameOk_(Bitmap::sizeAllowed(frame)), planner_(frame, View::ofFrame(frame))
{
}

MetafileChecker::Verdict MetafileChecker::refuse(Verdict verdict, QString* error, const QString& reason) const
{
    if (error) *error = reason;
    return verdict;
}

MetafileChecker::Verdict MetafileChecker::add(const Record& record, QString* error)
{
    if (!frameOk_) return refuse(Verdict::Invalid, error, QStringLiteral("the frame is no size a bitmap may have"));
    if (records_ >= maxRecords)
        return refuse(Verdict::OverBudget, error, QStringLiteral("more than %1 records").arg(maxRecords));

    const SetTransform& t = states_.state().transform;
    const auto deviceInRange = [&](const QPointF& p) {
        return inRange(p.x()) && inRange(p.y()) && inRange(p.x() * t.scaleX + t.dx) && inRange(p.y() * t.scaleY + t.dy);
    };
    const auto rectDeviceInRange = [&](const QRectF& r) {
        return rectInRange(r) && deviceInRange(r.topLeft()) && deviceInRange(r.bottomRight())
            && rectInRange(QRectF(QPointF(r.left() * t.scaleX + t.dx, r.top() * t.scaleY + t.dy),
                                  QPointF(r.right() * t.scaleX + t.dx, r.bottom() * t.scaleY + t.dy)));
    };
    const auto pointsInRange = [&](const std::vector<QPointF>& points) {
        return std::all_of(points.begin(), points.end(), deviceInRange);
    };

    qint64 points = 0;
    qint64 imagePixels = 0;
    qint64 textUnits = 0;
    const QString* newFamily = nullptr;
    const Font* newFont = nullptr;
    bool drawing = false;
    bool push = false;

    QString broken;
    std::visit(Overloaded{
                   [&](const SetPen& r) {
                       const Pen& pen = r.pen;
                       if (!finite(pen.width) || pen.width < 0 || pen.width > maxWidth)
                           broken = QStringLiteral("a pen's width is out of range");
                       else if (!finite(pen.miterLimit) || pen.miterLimit < 0 || pen.miterLimit > maxMiterLimit)
                           broken = QStringLiteral("a pen's miter limit is out of range");
                       else if (pen.style > PenStyle::Solid || pen.cap > CapStyle::Round || pen.join > JoinStyle::Round)
                           broken = QStringLiteral("a pen has an unknown style");
                   },
                   [&](const SetBrush& r) {
                       if (r.brush.style > BrushStyle::Solid) broken = QStringLiteral("a brush has an unknown style");
                   },
                   [&](const SetHints& r) {
                       if (r.hints & ~knownHints) broken = QStringLiteral("unknown render hints");
                   },
                   [&](const Save&) { push = true; },
                   [&](const Restore&) {
                       if (states_.depth() == 0) broken = QStringLiteral("a restore without a save");
                   },
                   [&](const SetTransform& r) {
                       for (const double s : {r.scaleX, r.scaleY})
                           if (!finite(s) || std::abs(s) > maxScale || std::abs(s) < 1 / maxScale)
                               broken = QStringLiteral("a transform's scale is out of range");
                       if (!inRange(r.dx) || !inRange(r.dy))
                           broken = QStringLiteral("a transform's offset is out of range");
                   },
                   [&](const SetClipRect& r) {
                       if (!rectInRange(r.rect) || r.rect.width() < 0 || r.rect.height() < 0)
                           broken = QStringLiteral("a clip rectangle is out of range");
                   },
                   [&](const ClearClip&) {},
                   [&](const Rects& r) {
                       drawing = true;
                       if (!std::all_of(r.rects.begin(), r.rects.end(), rectDeviceInRange))
                           broken = QStringLiteral("a rectangle lies out of range");
                       points = 4 * qint64(r.rects.size());
                   },
                   [&](const Lines& r) {
                       drawing = true;
                       for (const QLineF& line : r.lines)
                           if (!deviceInRange(line.p1()) || !deviceInRange(line.p2()))
                               broken = QStringLiteral("a line lies out of range");
                       points = 2 * qint64(r.lines.size());
                   },
                   [&](const Polyline& r) {
                       drawing = true;
                       if (!pointsInRange(r.points)) broken = QStringLiteral("a point lies out of range");
                       points = qint64(r.points.size());
                   },
                   [&](const Polygon& r) {
                       drawing = true;
                       if (r.rule > FillRule::Convex) broken = QStringLiteral("a polygon has an unknown fill rule");
                       else if (!pointsInRange(r.points)) broken = QStringLiteral("a point lies out of range");
                       points = qint64(r.points.size());
                   },
                   [&](const Ellipse& r) {
                       drawing = true;
                       if (!rectDeviceInRange(r.rect)) broken = QStringLiteral("an ellipse lies out of range");
                       points = 4;
                   },
                   [&](const Text& r) {
                       drawing = true;
                       const Font& font = r.font;
                       if (font.unit > SizeUnit::Points || !finite(font.size) || font.size <= 0
                           || fontPixels(font) > maxFontPixels
                           || (font.unit == SizeUnit::Pixels && font.size != std::floor(font.size)))
                           broken = QStringLiteral("a font's size is out of range");
                       else if (font.weight < 1 || font.weight > 1000)
                           broken = QStringLiteral("a font's weight is out of range");
                       else if (font.style > FontStyle::Oblique) broken = QStringLiteral("a font has an unknown style");
                       else if (font.family.size() > maxFamilyUnits)
                           broken = QStringLiteral("a font's family name is longer than %1").arg(maxFamilyUnits);
                       else if (r.text.size() > maxRunUnits)
                           broken = QStringLiteral("a text run is longer than %1").arg(maxRunUnits);
                       else if (!deviceInRange(r.origin)) broken = QStringLiteral("a text run lies out of range");
                       textUnits = r.text.size();
                       if (std::find(families_.begin(), families_.end(), font.family) == families_.end())
                           newFamily = &font.family;
                       if (std::find(fonts_.begin(), fonts_.end(), font) == fonts_.end()) newFont = &font;
                   },
                   [&](const Image& r) {
                       drawing = true;
                       if (r.pixels.isNull() || !Bitmap::sizeAllowed(r.pixels.size())
                           || (r.pixels.format() != QImage::Format_RGB32 && r.pixels.format() != QImage::Format_ARGB32))
                           broken = QStringLiteral("an image is empty, too large or of another pixel format");
                       else if (!rectDeviceInRange(r.target))
                           broken = QStringLiteral("an image's place lies out of range");
                       imagePixels = qint64(r.pixels.width()) * r.pixels.height();
                   },
               },
               record);
    if (!broken.isEmpty()) return refuse(Verdict::Invalid, error, broken);

    if (push && states_.depth() >= maxSaveDepth)
        return refuse(Verdict::OverBudget, error, QStringLiteral("saves nested deeper than %1").arg(maxSaveDepth));
    if (points_ + points > maxPoints)
        return refuse(Verdict::OverBudget, error, QStringLiteral("more than %1 points").arg(maxPoints));
    if (imagePixels_ + imagePixels > maxImagePixels)
        return refuse(Verdict::OverBudget, error, QStringLiteral("images of more than %1 pixels").arg(maxImagePixels));
    if (textUnits_ + textUnits > maxTextUnits)
        return refuse(Verdict::OverBudget, error, QStringLiteral("more than %1 units of text").arg(maxTextUnits));
    if (newFamily && qsizetype(families_.size()) >= maxFamilies)
        return refuse(Verdict::OverBudget, error, QStringLiteral("more than %1 font families").arg(maxFamilies));
    if (newFont && qsizetype(fonts_.size()) >= maxFonts)
        return refuse(Verdict::OverBudget, error, QStringLiteral("more than %1 fonts").arg(maxFonts));

    // What drawing it costs, at the frame's own size.
    Work cost;
    if (drawing) {
        const Work budget = drawingBudget();
        const Work left{budget.pixels - work_.pixels, budget.edges - work_.edges, budget.shapes - work_.shapes};
        QString reason;
        switch (planner_.plan(record, states_.state(), left, cost, nullptr, &reason)) {
        case MetafilePlanner::Verdict::Fits: break;
        case MetafilePlanner::Verdict::OverBudget: return refuse(Verdict::OverBudget, error, reason);
        case MetafilePlanner::Verdict::BreaksRule: return refuse(Verdict::Invalid, error, reason);
        }
    }

    ++records_;
    points_ += points;
    imagePixels_ += imagePixels;
    textUnits_ += textUnits;
    work_.add(cost);
    if (newFamily) families_.push_back(*newFamily);
    if (newFont) fonts_.push_back(*newFont);
    states_.apply(record);
    return Verdict::Accepted;
}

QString MetafileChecker::check(const Metafile& metafile)
{
    MetafileChecker checker(metafile.frame);
    if (!checker.frameOk_) return QStringLiteral("the frame is no size a bitmap may have");
    for (std::size_t i = 0; i < metafile.records.size(); ++i) {
        QString error;
        if (checker.add(metafile.records[i], &error) != Verdict::Accepted)
            return QStringLiteral("record %1: %2").arg(i).arg(error);
    }
    return {};
}

} // namespace platform
