// The costliest stored metafiles the budgets allow, each loaded into a picture
// object from its stored form and drawn at its frame's size (IPicture::Image),
// as a host that restores a card and paints its picture does. One benchmark
// per budget that a picture may spend to the full:
//
// - Records: 65,536 records, every other one a new clip rectangle (the
//   costliest state change to draw), the others small antialiased ellipses;
// - Points: four polygons of 65,536 points, antialiased, their short edges
//   winding round and round (one shape of more would cost more than its
//   edges times its width allow);
// - Shape: one polygon of 260 points whose edges of 500 pixels all cross
//   each other, antialiased: the longest edges one shape may have;
// - Edges: 31 such polygons of 33 points: the longest edges a picture may
//   have;
// - ImagePixels: an image of 4096 x 4096 pixels (48 MB stored, within a
//   stored picture's 64 MiB), drawn over a frame of the same size;
// - Text: 16 runs of 4,096 characters 60 pixels high, every one different
//   (from U+0100 on, through every script in that range), in 8 font
//   families that are not installed;
// - Fonts: 32,767 runs of two characters in 64 different fonts, one after
//   another;
// - Coverage: antialiased ellipses over a frame of 1024 x 1024 pixels,
//   outlined with a pen 40 pixels wide, as many as the pixels a picture may
//   blend allow.
//
// And the metafiles within every rule that once cost a host seconds to
// minutes where the budgets were estimated (hostilepictures::costly(): a 1 x 1
// clip over a star of crossing edges, edges beside the frame, zero-length
// lines under a huge square cap, miter spikes reaching in, a font squeezed
// across, a 1 x 1 frame drawn large), each loaded and drawn at its frame's
// size, at 48 x 48 and at 4096 x 4096 (Costly/<file>/<size>).
//
// Goal: each under about a second of CPU, with a peak resident size of a few
// hundred MB (the counter peak_rss_mb, the process's peak so far: run one
// benchmark at a time with --benchmark_filter to read it for that one).

#include "fuzz/hostilepictures.h"
#include "platform/automation/picture.h"
#include "platform/graphics/metafile/metafilechecker.h"
#include "platform/graphics/metafile/metafilecodec.h"
#include "platform/graphics/metafile/metafileplan.h"
#include "platform/graphics/metafile/metafiletext.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>

#include <sys/resource.h>

#include <cmath>

using namespace platform;
using namespace platform::metafile;

namespace {

QByteArray storedPicture(const Metafile& m)
{
    const QByteArray content = writeMetafile(m);
    QByteArray out("lt\0\0", 4);
    for (int i = 0; i < 4; ++i) out.append(char(std::uint32_t(content.size()) >> (8 * i) & 0xFF));
    return out + content;
}

Metafile records()
{
    Metafile m;
    m.frame = QSize(512, 512);
    m.records.push_back(SetHints{hintAntialiasing});
    m.records.push_back(SetPen{Pen{0, 1, PenStyle::None}});
    m.records.push_back(SetBrush{Brush{0x80FF0000u, BrushStyle::Solid}});
    while (m.records.size() + 2 <= std::size_t(maxRecords)) {
        const int i = int(m.records.size());
        m.records.push_back(SetClipRect{QRectF(i % 400, i % 300, 112, 212)});
        m.records.push_back(Ellipse{QRectF(i % 500, i % 480, 4, 6)});
    }
    return m;
}

// A polygon of `count` points on two circles about the frame's centre, each
// `step` radians round from the one before.
Metafile star(qint64 count, double step, double radius, double jitter = 1)
{
    Metafile m;
    m.frame = QSize(2048, 2048);
    m.records.push_back(SetHints{hintAntialiasing});
    m.records.push_back(SetPen{Pen{0, 1, PenStyle::None}});
    m.records.push_back(SetBrush{Brush{0x8000FF00u, BrushStyle::Solid}});
    std::vector<QPointF> points;
    points.reserve(std::size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        const double angle = double(i) * step;
        const double r = i % 2 ? radius : radius - jitter;
        points.emplace_back(1024 + r * std::cos(angle), 1024 + r * std::sin(angle));
    }
    m.records.push_back(Polygon{FillRule::Winding, std::move(points)});
    return m;
}

Metafile points()
{
    Metafile m = star(maxPoints / 4, 0.0004, 1000, 0);
    const metafile::Record polygon = m.records.back();
    for (int i = 1; i < 4; ++i) m.records.push_back(polygon);
    return m;
}

Metafile shape()
{
    return star(260, 2.6, 260);
}

Metafile edges()
{
    Metafile m = star(33, 2.6, 260);
    const metafile::Record polygon = m.records.back();
    for (int i = 1; i < 31; ++i) m.records.push_back(polygon);
    return m;
}

Metafile imagePixels()
{
    Metafile m;
    m.frame = QSize(4096, 4096);
    QImage pixels(4096, 4096, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    m.records.push_back(SetHints{hintSmoothImages});
    m.records.push_back(Image{QRectF(0, 0, 4096, 4096), pixels});
    return m;
}

Metafile text()
{
    Metafile m;
    m.frame = QSize(1024, 1024);
    m.records.push_back(SetHints{hintTextAntialiasing});
    for (int run = 0; run < 16; ++run) {
        QString line(4096, Qt::Uninitialized);
        for (int i = 0; i < line.size(); ++i) line[i] = QChar(char16_t(0x0100 + run * 4096 + i));
        Font font{QStringLiteral("No Such Family %1").arg(run % 8), 60, SizeUnit::Pixels, 400, FontStyle::Italic};
        m.records.push_back(Text{QPointF(-run * 10, 20 + run * 60), font, line});
    }
    return m;
}

Metafile fonts()
{
    Metafile m;
    m.frame = QSize(1024, 1024);
    m.records.push_back(SetHints{hintTextAntialiasing});
    for (int run = 0; run < 32767; ++run) {
        const int k = run % maxFonts;
        Font font{k % 8 ? QStringLiteral("No Such Family %1").arg(k % 8) : QStringLiteral("DejaVu Sans"),
                  double(5 + k / 8), SizeUnit::Pixels, std::uint16_t(100 + 100 * (k % 9)), FontStyle(k % 3)};
        m.records.push_back(Text{QPointF(run % 1000, run % 1000), font, QStringLiteral("Wg")});
    }
    return m;
}

Metafile coverage()
{
    Metafile m;
    m.frame = QSize(1024, 1024);
    m.records.push_back(SetHints{hintAntialiasing});
    m.records.push_back(SetPen{Pen{0x800000FFu, 40, PenStyle::Solid, CapStyle::Round, JoinStyle::Round}});
    m.records.push_back(SetBrush{Brush{0x80FFFF00u, BrushStyle::Solid}});
    MetafileChecker checker(m.frame);
    for (const metafile::Record& r : m.records) checker.add(r);
    for (int i = 0;; ++i) {
        const Ellipse next{QRectF(-i, -i, 1024 + 2 * i, 1024 + i)};
        if (checker.add(next) != MetafileChecker::Verdict::Accepted) break;
        m.records.push_back(next);
    }
    return m;
}

double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void loadAndDraw(benchmark::State& state, Metafile (*make)())
{
    const Metafile m = make();
    if (const QString why = MetafileChecker::check(m); !why.isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("not within the budgets: ") + why));
        return;
    }
    const QByteArray stored = storedPicture(m);
    for (auto _ : state) {
        // As a picture drawn for the first time: its text not laid out yet.
        forgetLaidOutText();
        ComPtr<IPicture> picture = createEmptyPicture();
        if (failed(picture.query<IPersistStream>()->Load(createMemoryStream(stored).get()))) {
            state.SkipWithError("the stored metafile did not load");
            return;
        }
        benchmark::DoNotOptimize(picture->Image());
    }
    state.counters["stored_mb"] = double(stored.size()) / (1024 * 1024);
    state.counters["peak_rss_mb"] = peakRssMb();
}

// A costly metafile loaded and drawn onto a target of `size` (0: its frame's).
void loadAndDrawAt(benchmark::State& state, const hostilepictures::CostlyMetafile& c, int size)
{
    const QByteArray stored = storedPicture(c.metafile);
    const QSize targetSize = size ? QSize(size, size) : c.metafile.frame;
    QImage target(targetSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        forgetLaidOutText();
        ComPtr<IPicture> picture = createEmptyPicture();
        if (failed(picture.query<IPersistStream>()->Load(createMemoryStream(stored).get()))) {
            state.SkipWithError("the stored metafile did not load");
            return;
        }
        target.fill(Qt::white);
        QPainter painter(&target);
        picture->Render(painter, target.rect());
    }
    state.counters["peak_rss_mb"] = peakRssMb();
}

// CPU time is the process's: Qt blends large areas on threads of its own.
#define METAFILE_BENCHMARK(name, make)                                                                                 \
    BENCHMARK_CAPTURE(loadAndDraw, name, make)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime()
METAFILE_BENCHMARK(Records, &records);
METAFILE_BENCHMARK(Points, &points);
METAFILE_BENCHMARK(Shape, &shape);
METAFILE_BENCHMARK(Edges, &edges);
METAFILE_BENCHMARK(ImagePixels, &imagePixels);
METAFILE_BENCHMARK(Fonts, &fonts);
METAFILE_BENCHMARK(Text, &text);
METAFILE_BENCHMARK(Coverage, &coverage);

} // namespace

// One benchmark for each costly metafile that loads, at each size.
void registerCostly()
{
    static const std::vector<hostilepictures::CostlyMetafile> all = hostilepictures::costly();
    for (const auto& c : all) {
        if (!c.loads) continue;
        for (const int size : {0, 48, 4096}) {
            const std::string name = "Costly/" + std::string(c.file) + "/" + (size ? std::to_string(size) : "frame");
            benchmark::RegisterBenchmark(name.c_str(), [&c, size](benchmark::State& s) { loadAndDrawAt(s, c, size); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3)
                ->MeasureProcessCPUTime();
        }
    }
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    registerCostly();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
