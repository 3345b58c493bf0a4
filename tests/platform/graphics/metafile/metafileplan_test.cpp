// What drawing a metafile hands to QPainter and what that is counted to
// cost: the geometry clipped to what can be seen, the work counted at the
// size drawn, a drawing over its budgets drawn from an image of its frame,
// and the pixels unchanged by the clipping.

#include "fuzz/hostilepictures.h"
#include "fuzz/paintprobe.h"
#include "platform/graphics/metafile/metafile.h"
#include "platform/graphics/metafile/metafilechecker.h"
#include "platform/graphics/metafile/metafileplan.h"
#include "platform/graphics/metafile/metafileplayer.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

using namespace platform;
using namespace platform::metafile;
using paintprobe::Probe;

namespace {

// Builds a metafile from a frame size and records; the records are moved in, so callers pass
// temporaries.
Metafile make(QSize frame, std::vector<Record> records)
{
    Metafile m;
    m.frame = frame;
    m.records = std::move(records);
    return m;
}

// A pen of style None, so shapes after it are only filled and the planner has no stroke to count.
const SetPen noPen{Pen{0, 1, PenStyle::None}};
SetBrush solid(QRgb color)
{
    return SetBrush{Brush{color, BrushStyle::Solid}};
}
// Every test pen shares one colour, so cases differ only in width, cap, join and miter limit; the
// defaults give a square cap and a bevel join.
SetPen pen(double width, CapStyle cap = CapStyle::Square, JoinStyle join = JoinStyle::Bevel, double miterLimit = 2)
{
    return SetPen{Pen{0xC0802010u, width, PenStyle::Solid, cap, join, false, miterLimit}};
}

// The cost of the drawing records of `m` drawn onto `size` device pixels
// from (0, 0), and whether they all fit the budgets there.
struct Planned {
    // Summed over every drawing record, including those that did not fit.
    Work work;
    // Starts true and turns false once any record's verdict is not Fits; it never turns back.
    bool fits = true;
};
// Each axis is scaled on its own from frame to device size, and the whole drawn size counts as
// visible. For example, a 1 x 1 frame drawn at 48 x 48 gives scaleX = scaleY = 48.
Planned plannedAt(const Metafile& m, QSizeF size)
{
    View view;
    view.scaleX = size.width() / m.frame.width();
    view.scaleY = size.height() / m.frame.height();
    view.visible = QRectF(QPointF(0, 0), size);
    MetafilePlanner planner(m.frame, view);
    StateStack states;
    Planned out;
    const Work budget = drawingBudget();
    for (const Record& r : m.records) {
        // Records that apply() takes are state changes such as pen, brush, clip or transform; they
        // are folded into the stack and cost nothing here.
        if (states.apply(r)) continue;
        // Each record is planned against what the earlier ones left of the budget, so a drawing
        // whose records each fit alone can still fail once their sum passes a budget.
        const Work left{budget.pixels - out.work.pixels, budget.edges - out.work.edges,
                        budget.shapes - out.work.shapes};
        Work cost;
        // A record over budget marks the whole drawing as not fitting, but its cost is still
        // added, so work reports the full drawing either way.
        if (planner.plan(r, states.state(), left, cost, nullptr) != MetafilePlanner::Verdict::Fits) out.fits = false;
        out.work.add(cost);
    }
    return out;
}

// Puts count points on a circle, each step radians past the last. With a step of 2.6 each edge
// nearly spans the circle (a chord of 2r sin 1.3, about 1.93r), so the polygon's edges cross again
// and again. At radius 1000 that is about 1,930 pixels an edge.
std::vector<QPointF> star(QPointF centre, double radius, int count, double step)
{
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(centre.x() + radius * std::cos(i * step), centre.y() + radius * std::sin(i * step));
    return points;
}

// The records of `m` handed to QPainter whole, each as it stands, inside
// `target` and the clip: what a metafile draws, whatever it costs.
void drawWhole(QPainter& p, const Metafile& m, const QRectF& target)
{
    // The outer save and restore undo the target clip, so the caller's painter is left as it was.
    p.save();
    p.setClipRect(target, Qt::IntersectClip);
    // Maps frame coordinates onto the target: translate to its corner, scale frame to target size,
    // then apply the painter's own transform. A 100 x 80 frame on a target at (7, 9) of 100 x 80
    // gives scale 1 and offset (7, 9).
    const QTransform base = QTransform::fromTranslate(target.x(), target.y())
                                .scale(target.width() / m.frame.width(), target.height() / m.frame.height())
        * p.worldTransform();
    StateStack states;
    for (const Record& record : m.records) {
        if (states.apply(record)) continue;
        const DrawState& s = states.state();
        p.save();
        // The clip is set under the base transform alone, before the record's transform is
        // applied, so a clip rect is in frame coordinates whatever SetTransform was in force.
        if (s.clip) {
            p.setTransform(base);
            p.setClipRect(*s.clip, Qt::IntersectClip);
        }
        // The record's transform holds only scale and offset, with no shear or rotation, and is
        // applied inside the frame mapping.
        p.setTransform(QTransform(s.transform.scaleX, 0, 0, s.transform.scaleY, s.transform.dx, s.transform.dy) * base);
        p.setPen(qtPen(s.pen));
        // Any brush style other than Solid becomes an empty brush, so such shapes are not filled.
        p.setBrush(s.brush.style == BrushStyle::Solid ? QBrush(QColor::fromRgba(s.brush.color)) : QBrush());
        p.setRenderHint(QPainter::Antialiasing, s.hints & hintAntialiasing);
        p.setRenderHint(QPainter::TextAntialiasing, s.hints & hintTextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform, s.hints & hintSmoothImages);
        // State records were skipped above, so only drawing alternatives reach this visit; each
        // branch hands its record to QPainter unchanged.
        std::visit(
            [&](const auto& r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, Rects>) p.drawRects(r.rects.data(), int(r.rects.size()));
                if constexpr (std::is_same_v<R, Lines>) p.drawLines(r.lines.data(), int(r.lines.size()));
                if constexpr (std::is_same_v<R, Polyline>) p.drawPolyline(r.points.data(), int(r.points.size()));
                if constexpr (std::is_same_v<R, Polygon>)
                    p.drawPolygon(r.points.data(), int(r.points.size()),
                                  r.rule == FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
                if constexpr (std::is_same_v<R, Ellipse>) p.drawEllipse(r.rect);
                if constexpr (std::is_same_v<R, Text>) {
                    p.setFont(qtFont(r.font));
                    p.drawText(r.origin, r.text);
                }
                if constexpr (std::is_same_v<R, Image>) p.drawImage(r.target, r.pixels);
            },
            record);
        // A save and restore for each record keep one record's pen, clip and hints from reaching
        // the next.
        p.restore();
    }
    p.restore();
}

// How much any channel of a pixel differs between two images of one size,
// at the most, and where.
struct Difference {
    // Largest difference in any of red, green or blue; alpha is not compared.
    int most = 0;
    QPoint at;
};
// Scans b at a's size, so b must be at least as large. Because the test is a strict greater-than,
// the first pixel in row order with the largest difference is kept; identical images give most 0
// at (0, 0).
Difference worstDifference(const QImage& a, const QImage& b)
{
    Difference worst;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb u = a.pixel(x, y), v = b.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(u) - qRed(v)), std::abs(qGreen(u) - qGreen(v)), std::abs(qBlue(u) - qBlue(v))});
            if (d > worst.most) worst = {d, QPoint(x, y)};
        }
    return worst;
}

} // namespace

// Plans each metafile at its drawn size with plannedAt and checks the cost or verdict that its
// case expects.
TEST(MetafilePlanner, WorkIsCountedOnWhatCanBeSeen_atTheSizeDrawn)
{
    // A font 2,048 pixels tall, so each glyph outline has many edges at full size.
    const Font dejaVu{QStringLiteral("DejaVu Sans"), 2048, SizeUnit::Pixels, 400, FontStyle::Normal};
    const struct {
        const char* what;
        Metafile metafile;
        QSizeF drawnAt;
        std::function<void(const Planned&)> expect;
    } cases[] = {
        {"a star of 1,000 edges of 2,000 pixels costs more than the budgets allow",
         make(QSize(2048, 2048),
              {noPen, solid(0xFF00FF00u), Polygon{FillRule::Winding, star({1024, 1024}, 1000, 1000, 2.6)}}),
         QSizeF(2048, 2048), [](const Planned& p) { EXPECT_FALSE(p.fits); }},
        {"the star under a clip of 1 x 1 costs what lies within two pixels of the clip",
         make(QSize(2048, 2048),
              {noPen, solid(0xFF00FF00u), SetClipRect{QRectF(1000, 1000, 1, 1)},
               Polygon{FillRule::Winding, star({1024, 1024}, 1000, 1000, 2.6)}}),
         QSizeF(2048, 2048),
         [](const Planned& p) {
             // Only a few pixels around the clip are counted, so the costly star fits.
             EXPECT_TRUE(p.fits);
             // A 1 x 1 clip widened by two pixels on each side covers 5 x 5 = 25 pixels at most.
             EXPECT_LE(p.work.pixels, 25);
             // Edges crossing the clip still count, but no more than ten for each of the 1,000
             // star edges.
             EXPECT_GT(p.work.edges, 0);
             EXPECT_LE(p.work.edges, 1000 * 10);
         }},
        {"a line of no length under a square cap 16,384 wide paints its square",
         make(QSize(1024, 1024), {pen(16384), Lines{{QLineF(512, 512, 512, 512)}}}), QSizeF(1024, 1024),
         [](const Planned& p) { EXPECT_GE(p.work.pixels, 1024 * 1024); }},
        {"the same under a flat cap paints nothing",
         make(QSize(1024, 1024), {pen(16384, CapStyle::Flat), Lines{{QLineF(512, 512, 512, 512)}}}), QSizeF(1024, 1024),
         [](const Planned& p) { EXPECT_EQ(p.work.edges, 0); }},
        {"miter joins reach ten widths from a path above the frame",
         make(QSize(512, 512),
              {pen(500, CapStyle::Flat, JoinStyle::Miter, 10),
               Polyline{{QPointF(10, -9000), QPointF(12.5, -2600), QPointF(15, -9000)}}}),
         QSizeF(512, 512), [](const Planned& p) { EXPECT_GT(p.work.pixels, 0); }},
        {"the same joins beveled do not reach the frame",
         make(QSize(512, 512),
              {pen(500, CapStyle::Flat, JoinStyle::Bevel),
               Polyline{{QPointF(10, -9000), QPointF(12.5, -2600), QPointF(15, -9000)}}}),
         QSizeF(512, 512), [](const Planned& p) { EXPECT_EQ(p.work.pixels, 0); }},
        {"a stroke 1,000 wide whose middle runs 400 above the frame covers 100 rows",
         make(QSize(1024, 1024), {pen(1000, CapStyle::Flat), Lines{{QLineF(-100, -400, 1124, -400)}}}),
         QSizeF(1024, 1024),
         [](const Planned& p) {
             // Half of a 1,000-wide stroke reaches 500 from y = -400, down to y = 100: 100 rows
             // across the 1,024 columns. The upper bound allows a few rows and columns more.
             EXPECT_GE(p.work.pixels, 1024 * 100);
             EXPECT_LE(p.work.pixels, 1030 * 104);
         }},
        {"glyphs 2,048 pixels tall squeezed across count their outlines",
         make(QSize(1024, 2048), {SetTransform{1.0 / 640, 1, 0, 0}, Text{QPointF(0, 1900), dejaVu, QString(3, u'W')}}),
         QSizeF(1024, 2048), [](const Planned& p) { EXPECT_GT(p.work.edges, 3 * 8000); }},
        {"and 64 of them cost more than the budgets allow",
         make(QSize(1024, 2048), {SetTransform{1.0 / 640, 1, 0, 0}, Text{QPointF(0, 1900), dejaVu, QString(64, u'W')}}),
         QSizeF(1024, 2048), [](const Planned& p) { EXPECT_FALSE(p.fits); }},
        {"a star in a frame of 1 x 1 drawn at 48 x 48 costs 48 times its edges",
         make(QSize(1, 1), {noPen, solid(0xFF0000FFu), Polygon{FillRule::Winding, star({0.5, 0.5}, 0.4, 200, 2.6)}}),
         QSizeF(48, 48),
         [](const Planned& p) {
             // Edges are counted by their length in device pixels. A chord of about 1.93 x 0.4 x
             // 48 is about 37 pixels, so 200 edges give 7,000 to 8,000; at 1 x 1 each is under a
             // pixel and counts once.
             EXPECT_GE(p.work.edges, 200 * 35);
             EXPECT_LE(p.work.edges, 200 * 40);
         }},
        {"and at 1 x 1 one per edge",
         make(QSize(1, 1), {noPen, solid(0xFF0000FFu), Polygon{FillRule::Winding, star({0.5, 0.5}, 0.4, 200, 2.6)}}),
         QSizeF(1, 1), [](const Planned& p) { EXPECT_EQ(p.work.edges, 200); }},
        {"a shape with a cell in every pixel of a row 4,096 wide costs its edges times that width",
         make(QSize(4096, 64),
              {noPen, solid(0xFF000000u),
               Polygon{FillRule::Winding,
                       [] {
                           // Sixteen points 256 apart zigzag between y = 1.004 and y = 1.996, so
                           // every edge runs along pixel row 1 from one end of the 3,840-wide span
                           // to the other.
                           std::vector<QPointF> points;
                           for (int i = 0; i <= 15; ++i) points.emplace_back(i * 256.0, 1 + (i % 2 ? 0.996 : 0.004));
                           return points;
                       }()}}),
         QSizeF(4096, 64), [](const Planned& p) { EXPECT_GE(p.work.shapes, qint64(15 * 256 + 3840) * 3840); }},
        {"a flat ellipse under a wide pen out of sight is not stroked",
         make(QSize(64, 64), {pen(1000, CapStyle::Flat, JoinStyle::Miter), Ellipse{QRectF(-5000, -5000, 4000, 0.001)}}),
         QSizeF(64, 64), [](const Planned& p) { EXPECT_EQ(p.work.edges, 0); }},
        {"across the frame, its four curves each cost their offsetting",
         make(QSize(1, 1), {pen(1000, CapStyle::Flat, JoinStyle::Miter), Ellipse{QRectF(-4000, -499.5, 8001, 0.001)}}),
         QSizeF(1, 1), [](const Planned& p) { EXPECT_GE(p.work.edges, 4 * strokedCurveEdges); }},
        {"an image stretched 256 times costs eight times its pixels",
         make(QSize(256, 256), {Image{QRectF(0, 0, 256, 256), QImage(1, 1, QImage::Format_RGB32)}}), QSizeF(256, 256),
         [](const Planned& p) { EXPECT_EQ(p.work.pixels, 8 * 256 * 256); }},
        {"and stretched 255 times, its pixels",
         make(QSize(255, 255), {Image{QRectF(0, 0, 255, 255), QImage(1, 1, QImage::Format_RGB32)}}), QSizeF(255, 255),
         [](const Planned& p) { EXPECT_EQ(p.work.pixels, 255 * 255); }},
        {"a glyph drawn the first time costs its rendering besides; drawn again, only its copy",
         make(QSize(200, 40),
              {Text{QPointF(2, 20), Font{QStringLiteral("DejaVu Sans"), 12, SizeUnit::Pixels, 400, FontStyle::Normal},
                    QStringLiteral("WWWW")}}),
         QSizeF(200, 40), [](const Planned& p) { EXPECT_EQ(p.work.edges, 4 + newGlyphEdges); }},
        {"a pen 2^14 wide under a scale of 2^16 is wider than any device takes",
         make(QSize(64, 64), {SetTransform{65536, 65536, 0, 0}, pen(16384), Lines{{QLineF(0, 0, 1, 1)}}}),
         QSizeF(64, 64), [](const Planned& p) { EXPECT_FALSE(p.fits); }},
    };
    // SCOPED_TRACE names the case in any failure its expectations report.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.expect(plannedAt(c.metafile, c.drawnAt));
    }
}

// Plays every loadable hostile picture, and a few built here, at four targets, and checks that
// nothing handed to QPainter reaches past the target.
TEST(MetafilePlayer, WhatReachesQPainter_liesWithinWhatCanBeSeen_atEverySize)
{
    std::vector<std::pair<std::string, Metafile>> metafiles;
    // Only pictures marked as loading are kept, since each must also pass the checker below.
    for (const auto& c : hostilepictures::costly())
        if (c.loads) metafiles.emplace_back(c.description, c.metafile);
    QImage tile(40, 30, QImage::Format_RGB32);
    tile.fill(Qt::darkCyan);
    metafiles.emplace_back(
        "a little of everything, half of it beyond the frame",
        make(QSize(40, 30),
             {SetHints{hintAntialiasing | hintSmoothImages}, pen(3, CapStyle::Round, JoinStyle::Round),
              solid(0x80FF0000u), Rects{{QRectF(-10, -10, 30, 30), QRectF(30, 20, 40, 40)}},
              Lines{{QLineF(-50, 15, 90, 15)}}, Ellipse{QRectF(20, -20, 50, 40)},
              Polygon{FillRule::OddEven, {QPointF(-5, 5), QPointF(60, 8), QPointF(20, 40)}},
              SetPen{Pen{0xFF000000u, 0}}, Polyline{{QPointF(-9, -9), QPointF(49, 39), QPointF(-9, 39)}},
              Image{QRectF(25, -5, 40, 30), tile}, SetClipRect{QRectF(5, 5, 10, 10)}, Ellipse{QRectF(0, 0, 40, 30)}}));
    // Found by the metafile fuzz target: a record that draws nothing was
    // handed on as it stood, far beyond what can be seen.
    metafiles.emplace_back(
        "a polyline without a pen reaching far out",
        make(QSize(24, 16), {noPen, Polyline{{QPointF(1, 14), QPointF(6, 0), QPointF(12, 917504)}}}));
    // All three points lie on x = 0, so the polygon has no area and sits on the frame's left edge.
    metafiles.emplace_back(
        "a polygon of no width on the frame's edge",
        make(QSize(24, 16),
             {solid(0xFF000000u), Polygon{FillRule::Winding, {QPointF(0, 0), QPointF(0, 2), QPointF(0, 15)}}}));
    for (const auto& [what, m] : metafiles) {
        // An empty string from check means the metafile is accepted; every later check assumes
        // that.
        ASSERT_EQ(MetafileChecker::check(m), "") << what;
        // The four targets are: the frame's own size, 48 x 48, 4096 x 4096 inside the device, and
        // 4096 x 4096 starting above and left of the device.
        for (const QRectF target : {QRectF(QPointF(5, 7), QSizeF(m.frame)), QRectF(5, 7, 48, 48),
                                    QRectF(5, 7, 4096, 4096), QRectF(-300, -200, 4096, 4096)}) {
            SCOPED_TRACE(what + " drawn at " + std::to_string(target.x()) + "," + std::to_string(target.y()) + " "
                         + std::to_string(target.width()) + " x " + std::to_string(target.height()));
            Probe probe(QSize(5000, 5000));
            {
                QPainter painter(&probe);
                // The painter is given a clip of the whole device before playing, so the player
                // starts from an explicit clip.
                painter.setClipRect(0, 0, 5000, 5000);
                // The painter goes out of scope before the probe is read, which ends painting so
                // that every call has reached the engine.
                playMetafile(painter, m, target);
            }
            const QRectF reached = probe.engine.reached();
            // On failure, prints the bounds the painting actually reached.
            EXPECT_TRUE(paintprobe::within(probe, target)) << "reached " << reached.x() << "," << reached.y() << " to "
                                                           << reached.right() << "," << reached.bottom();
        }
    }
}

// A star of radius 2.4 in a 1 x 1 frame reaches well past its frame. Its 8,000 long edges are
// cheap at one pixel but far over budget at 4096 x 4096, so the player must draw it as one image.
TEST(MetafilePlayer, DrawingOverItsBudgetsAtTheSizeDrawn_isDrawnFromAnImageOfItsFrame)
{
    // Within the budgets at 1 x 1, far over them at 4096 x 4096.
    const Metafile m =
        make(QSize(1, 1), {noPen, solid(0xFF0000FFu), Polygon{FillRule::Winding, star({0.5, 0.5}, 2.4, 8000, 2.6)}});
    ASSERT_EQ(MetafileChecker::check(m), "");
    // Without this precondition the image check below could pass for a drawing that was never over
    // budget.
    ASSERT_FALSE(plannedAt(m, QSizeF(4096, 4096)).fits);
    Probe probe(QSize(5000, 5000));
    {
        QPainter painter(&probe);
        playMetafile(painter, m, QRectF(3, 4, 4096, 4096));
    }
    // No shape may reach the engine; only one image, covering exactly the target rectangle.
    EXPECT_FALSE(probe.engine.reachedAny()) << "no shape given to QPainter";
    ASSERT_EQ(probe.engine.images.size(), 1u);
    EXPECT_EQ(probe.engine.images.front(), QRectF(3, 4, 4096, 4096));

    // Turned, any metafile is drawn so.
    const Metafile square = make(QSize(10, 10), {noPen, solid(0xFF0000FFu), Rects{{QRectF(2, 2, 6, 6)}}});
    Probe turned(QSize(100, 100));
    {
        QPainter painter(&turned);
        // Under a 30 degree rotation even a small in-budget square is expected to reach the engine
        // as an image and not as shapes.
        painter.rotate(30);
        playMetafile(painter, square, QRectF(20, 0, 40, 40));
    }
    EXPECT_FALSE(turned.engine.reachedAny());
    EXPECT_EQ(turned.engine.images.size(), 1u);
}

// Compares the player's clipped output with the records drawn whole by drawWhole, pixel by pixel,
// on devices that cut the target at two device pixel ratios.
TEST(MetafilePlayer, ClippedDrawing_matchesDrawingWhole_whereItCanBeSeen)
{
    QImage tile(8, 6, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x) tile.setPixel(x, y, qRgb(x * 30, y * 40, 200 - x * 20));
    const Font big{QStringLiteral("DejaVu Sans"), 90, SizeUnit::Pixels, 700, FontStyle::Normal};
    const Font small{QStringLiteral("DejaVu Sans"), 11, SizeUnit::Pixels, 400, FontStyle::Normal};
    // A common prefix of hints and a translucent solid brush, put before each case's records.
    const std::vector<Record> state = {SetHints{hintAntialiasing | hintTextAntialiasing | hintSmoothImages},
                                       solid(0xA0FF4000u)};
    // Where a curve is cut, its pieces across the cut are flattened by us,
    // not by the rasterizer: an antialiased edge there may differ by a tenth;
    // where a straight edge is cut, by a level or few, from where the cut
    // falls between two representable points. Lines one pixel wide are not
    // cut: they are drawn the same.
    const int cutCurve = 26, cutLine = 8;
    const struct {
        const char* what;
        std::vector<Record> records;
        int tolerance;
    } cases[] = {
        {"rectangles under a wide pen",
         {pen(5, CapStyle::Round, JoinStyle::Miter, 4), Rects{{QRectF(3.5, 4.25, 50, 30), QRectF(60, 40, 30, 30)}}},
         cutCurve},
        {"a polygon under a wide pen",
         {pen(5, CapStyle::Flat, JoinStyle::Miter, 4), Polygon{FillRule::OddEven, star({50, 40}, 45, 9, 2.8)}},
         cutLine},
        {"an ellipse under a wide pen",
         {pen(5, CapStyle::Round, JoinStyle::Miter, 4), Ellipse{QRectF(10, 30, 80, 40)}},
         cutCurve},
        {"lines under a square cap", {pen(7), Lines{{QLineF(0, 70, 99, 5), QLineF(20, 20, 20, 20)}}}, cutLine},
        {"a polyline one pixel wide",
         {SetPen{Pen{0xFF000000u, 0}}, Polyline{{QPointF(1, 1), QPointF(98, 70), QPointF(50, 2), QPointF(2, 78)}}},
         0},
        {"a polyline one pixel wide beyond the frame",
         {SetPen{Pen{0xFF000000u, 0}},
          Polyline{{QPointF(-20, 5), QPointF(120, 60), QPointF(40, -30), QPointF(30, 95)}}},
         0},
        {"an ellipse one pixel wide (two at a ratio of two)",
         {SetPen{Pen{0xFF000000u, 1}}, SetBrush{}, Ellipse{QRectF(10, 30, 80, 40)}},
         cutCurve},
        {"large text", {SetPen{Pen{0xFF203080u, 1}}, Text{QPointF(4, 75), big, QStringLiteral("Qv")}}, cutCurve},
        {"small text", {SetPen{Pen{0xFF203080u, 1}}, Text{QPointF(30, 20), small, QStringLiteral("Ace of Spades")}}, 0},
        {"an image", {Image{QRectF(40, 10, 45, 35), tile}}, 0},
        {"an image mirrored", {Image{QRectF(85, 45, -45, -35), tile}}, 0},
    };
    // Drawn onto devices that cut the target, against the records handed to
    // QPainter whole on the same device.
    for (const auto& c : cases) {
        std::vector<Record> records = state;
        records.insert(records.end(), c.records.begin(), c.records.end());
        const Metafile m = make(QSize(100, 80), records);
        ASSERT_EQ(MetafileChecker::check(m), "") << c.what;
        // Four placements cut the target on different sides, some at fractional offsets, and each
        // is drawn at ratios 1 and 2.
        for (const qreal ratio : {1.0, 2.0}) {
            for (const auto& placement :
                 {std::pair{QPointF(7, 9), QSize(60, 50)}, std::pair{QPointF(-30, -20), QSize(120, 100)},
                  std::pair{QPointF(-40.5, 30.25), QSize(50, 70)}, std::pair{QPointF(30.5, 20.25), QSize(200, 150)}}) {
                const QPointF at = placement.first;
                const QSize device = placement.second;
                SCOPED_TRACE(std::string(c.what) + " at a device pixel ratio of " + std::to_string(ratio) + ", at "
                             + std::to_string(at.x()) + "," + std::to_string(at.y()));
                // Draws both versions on identical devices: the image has device x ratio physical
                // pixels and the same logical size and background.
                const auto drawn = [&](bool whole) {
                    QImage image(device * ratio, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(ratio);
                    image.fill(qRgb(250, 240, 230));
                    QPainter painter(&image);
                    if (whole) drawWhole(painter, m, QRectF(at, QSizeF(100, 80)));
                    else playMetafile(painter, m, QRectF(at, QSizeF(100, 80)));
                    return image;
                };
                // The worst channel difference must stay within the case's tolerance; the failure
                // reports where it occurred.
                const Difference d = worstDifference(drawn(false), drawn(true));
                EXPECT_LE(d.most, c.tolerance) << "at " << d.at.x() << "," << d.at.y();
            }
        }
    }
}

// The painter's window is 400 x 300 over a 40 x 30 device, so logical units are a tenth of a
// pixel; the whole picture must still cover every device pixel.
TEST(MetafilePlayer, APainterWithAWindowOrADevicePixelRatio_drawsTheWholePicture)
{
    // Found in review: the painter's window transform was taken for the
    // device's, which then seemed a tenth of its size.
    const Metafile m = make(QSize(4, 3), {noPen, solid(0xFF0000FFu), Rects{{QRectF(0, 0, 4, 3)}}});
    for (const qreal ratio : {1.0, 2.0}) {
        QImage image(QSize(40, 30) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setWindow(0, 0, 400, 300);
            playMetafile(painter, m, QRectF(0, 0, 400, 300));
        }
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) blue += image.pixel(x, y) == qRgb(0, 0, 255);
        EXPECT_EQ(blue, image.width() * image.height()) << "at a device pixel ratio of " << ratio;
    }
}

// Point-sized text must come out the same whatever resolution the device reports.
TEST(MetafilePlayer, TextInPoints_isSizedAtNinetySixDotsPerInch_onEveryDevice)
{
    const Metafile m =
        make(QSize(120, 40),
             {SetPen{Pen{0xFF000000u, 1}},
              Text{QPointF(2, 30), Font{QStringLiteral("DejaVu Sans"), 18, SizeUnit::Points, 400, FontStyle::Normal},
                   QStringLiteral("Vorbix 10")}});
    const auto drawnAt = [&](int dotsPerMeter) {
        QImage image(120, 40, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        QPainter painter(&image);
        playMetafile(painter, m, QRectF(image.rect()));
        return image;
    };
    // 3,780 dots per metre is about 96 dpi (96 / 0.0254 = 3,779.5), and 7,559 is about 192.
    const QImage at96 = drawnAt(3780), at192 = drawnAt(7559);
    // The player ignores the device's resolution when it sizes text in points.
    EXPECT_EQ(at96, at192);
    // And the same as the text drawn at 24 pixels (18 points at 96 dpi).
    QImage direct(120, 40, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::white);
    {
        QPainter painter(&direct);
        QFont font(QStringLiteral("DejaVu Sans"));
        // 18 points at 96 dpi is 18 x 96 / 72 = 24 pixels.
        font.setPixelSize(24);
        painter.setFont(font);
        painter.drawText(QPointF(2, 30), QStringLiteral("Vorbix 10"));
    }
    // Drawing through the player must match drawing the text directly at that pixel size.
    EXPECT_EQ(at96, direct);
}
