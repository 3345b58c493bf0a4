// The card control's paint, through libqvdeck32.so as a host creates cards:
//
// - CardPaint against PlainCopy, in four pairs: a card at its own size
//   (71 x 95), a card stretched to 142 x 190 (Autosize off), a 71 x 95 card
//   on a target of device pixel ratio 2 (drawn from the art of scale 2) and
//   one on a target of ratio 1.5 (the art of scale 2 reduced, which the card
//   keeps while it shows the same), each against a QPainter copy
//   of the same number of pixels onto the same kind of target. After the run
//   the ratio of each pair is printed, in wall time and in CPU time, from
//   the medians where the run has repetitions (goal: each at most 2.5; on a
//   busy machine the CPU time is the steadier of the two);
// - FirstPaint: the first paint of a new card, alone (the sheet is checked
//   and the card's cell decoded) and beside a card that holds it already (the
//   sheet and its decoded cells are shared);
// - TwentyTwoCards: the heap that 22 live, painted cards hold, as counters.

#include "platform/automation/dispatch.h"
#include "platform/com/comptr.h"
#include "platform/module/library.h"
#include "platform/ole/oleinterfaces.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr CLSID CLSID_QvCardDeck = makeGuid(QVDECK32_CLASS_ID);
const QRect cardRect(0, 0, 71, 95);

DllGetClassObjectFn cardClassObject()
{
    static const DllGetClassObjectFn entry = [] {
        const ModuleHandle library = loadLibrary(QVDECK32_PATH);
        return library ? procAddressAs<DllGetClassObjectFn>(library, "DllGetClassObject") : nullptr;
    }();
    return entry;
}

// A new card, initialised as a host initialises one it has no stored data for.
ComPtr<IViewObject> newCard()
{
    ComPtr<IClassFactory> factory;
    ComPtr<IViewObject> view;
    if (const auto entry = cardClassObject()) entry(CLSID_QvCardDeck, IClassFactory::iid, factory.putVoid());
    if (!factory || failed(factory->CreateInstance(nullptr, IViewObject::iid, view.putVoid()))) return nullptr;
    if (const auto persist = view.query<IPersistStreamInit>()) persist->InitNew();
    return view;
}

bool paint(IViewObject* card, QImage& target, const QRect& bounds = cardRect)
{
    QPainter painter(&target);
    return succeeded(card->Draw(DVASPECT_CONTENT, painter, bounds, false));
}

// The four pairs: what is painted, in the control's pixels, onto a target
// of which device pixel ratio.
enum class Pair { CardSize, Stretched, DoubleDensity, OneAndAHalfDensity };

QSize drawSize(Pair pair)
{
    return pair == Pair::Stretched ? QSize(142, 190) : cardRect.size();
}
qreal density(Pair pair)
{
    return pair == Pair::DoubleDensity ? 2.0 : pair == Pair::OneAndAHalfDensity ? 1.5 : 1.0;
}

QImage targetFor(Pair pair)
{
    QImage target(drawSize(pair) * density(pair), QImage::Format_RGB32);
    target.setDevicePixelRatio(density(pair));
    return target;
}

void CardPaint(benchmark::State& state, Pair pair)
{
    const ComPtr<IViewObject> card = newCard();
    if (card && pair == Pair::Stretched) {
        if (const auto dispatch = card.query<IDispatch>())
            putProperty(dispatch.get(), QStringLiteral("Autosize"), Variant::fromBool(false));
    }
    QImage target = targetFor(pair);
    const QRect bounds(QPoint(0, 0), drawSize(pair));
    if (!card || !paint(card.get(), target, bounds)) { // the first paint loads the sheet and mask
        state.SkipWithError("cannot create a card from libqvdeck32.so");
        return;
    }
    for (auto _ : state) {
        paint(card.get(), target, bounds);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK_CAPTURE(CardPaint, 71x95, Pair::CardSize);
BENCHMARK_CAPTURE(CardPaint, 142x190, Pair::Stretched);
BENCHMARK_CAPTURE(CardPaint, 71x95_dpr2, Pair::DoubleDensity);
BENCHMARK_CAPTURE(CardPaint, 71x95_dpr1_5, Pair::OneAndAHalfDensity);

void PlainCopy(benchmark::State& state, Pair pair)
{
    QImage source = targetFor(pair);
    source.fill(qRgb(0, 0, 128));
    QImage target = targetFor(pair);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK_CAPTURE(PlainCopy, 71x95, Pair::CardSize);
BENCHMARK_CAPTURE(PlainCopy, 142x190, Pair::Stretched);
BENCHMARK_CAPTURE(PlainCopy, 71x95_dpr2, Pair::DoubleDensity);
BENCHMARK_CAPTURE(PlainCopy, 71x95_dpr1_5, Pair::OneAndAHalfDensity);

void FirstPaint(benchmark::State& state)
{
    const bool besideAnotherCard = state.range(0) != 0;
    ComPtr<IViewObject> holder;
    QImage target(cardRect.size(), QImage::Format_RGB32);
    if (besideAnotherCard) {
        holder = newCard();
        if (!holder || !paint(holder.get(), target)) {
            state.SkipWithError("cannot create a card from libqvdeck32.so");
            return;
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        ComPtr<IViewObject> card = newCard();
        state.ResumeTiming();
        paint(card.get(), target);
        state.PauseTiming();
        card = nullptr;
        state.ResumeTiming();
    }
    state.SetLabel(besideAnotherCard ? "beside a card that holds the sheet" : "alone: decodes its cell");
}
BENCHMARK(FirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void TwentyTwoCards(benchmark::State& state)
{
    constexpr int cards = 22;
    double heldBytes = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const auto before = mallinfo2();
        std::vector<ComPtr<IViewObject>> table;
        QImage target(cardRect.size(), QImage::Format_RGB32);
        for (int i = 0; i < cards; ++i) {
            table.push_back(newCard());
            if (table.back()) paint(table.back().get(), target);
        }
        const auto after = mallinfo2();
        heldBytes = double(after.uordblks + after.hblkhd) - double(before.uordblks + before.hblkhd);
        table.clear();
    }
    state.counters["bytes_held"] = heldBytes;
    state.counters["bytes_per_card"] = heldBytes / cards;
    // What a design that decodes a whole sheet and a mask for each card would
    // add per card.
    state.counters["sheet_and_mask_bytes"] = double(1036 * 495 + 72 * 97) * 4;
}
BENCHMARK(TwentyTwoCards)->Iterations(3)->Unit(benchmark::kMillisecond);

// Reports as usual, and keeps every run's time per iteration for the ratios:
// the wall time, and the CPU time, which other programs on a busy machine
// disturb far less.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> wallTimes;
    std::map<std::string, std::vector<double>> cpuTimes;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration) continue;
            wallTimes[run.run_name.str()].push_back(run.GetAdjustedRealTime());
            cpuTimes[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(reports);
    }

    // The median time of a benchmark's runs; 0 when it did not run.
    static double median(const std::map<std::string, std::vector<double>>& times, const std::string& name)
    {
        const auto found = times.find(name);
        if (found == times.end() || found->second.empty()) return 0;
        std::vector<double> sorted = found->second;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char* name;
        const char* what;
    } pairs[] = {{"71x95", "a 71 x 95 card"},
                 {"142x190", "a card stretched to 142 x 190"},
                 {"71x95_dpr2", "a 71 x 95 card at device pixel ratio 2"},
                 {"71x95_dpr1_5", "a 71 x 95 card at device pixel ratio 1.5"}};
    for (const auto& pair : pairs) {
        const std::string paint = std::string("CardPaint/") + pair.name, copy = std::string("PlainCopy/") + pair.name;
        const double wallPaint = RatioReporter::median(reporter.wallTimes, paint);
        const double wallCopy = RatioReporter::median(reporter.wallTimes, copy);
        const double cpuPaint = RatioReporter::median(reporter.cpuTimes, paint);
        const double cpuCopy = RatioReporter::median(reporter.cpuTimes, copy);
        if (wallPaint > 0 && wallCopy > 0 && cpuPaint > 0 && cpuCopy > 0)
            std::printf("card paint / plain copy, %s: %.2f in wall time, %.2f in CPU time (goal: at most 2.5)\n",
                        pair.what, wallPaint / wallCopy, cpuPaint / cpuCopy);
    }
    benchmark::Shutdown();
    return 0;
}
