// The card control's paint, through libqvdeck32.so as a host creates cards:
//
// - CardPaint: one paint of a 71 x 95 card whose sheet and mask are loaded,
//   into a 71 x 95 image, against PlainCopy, a QPainter copy of the same
//   71 x 95 pixels; the ratio of the two is printed after the run (goal: the
//   paint within 2x of the plain copy);
// - FirstPaint: the first paint of a new card, alone (the sheet is checked
//   and the card's cell decoded) and beside a card that holds it already (the
//   sheet and its decoded cells are shared);
// - TwentyTwoCards: the heap that 22 live, painted cards hold, as counters.

#include "platform/com/comptr.h"
#include "platform/module/library.h"
#include "platform/ole/oleinterfaces.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr CLSID CLSID_QvCardDeck = makeGuid("{42674AEA-87BE-101C-ABBC-00AA00A25549}");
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

bool paint(IViewObject* card, QImage& target)
{
    QPainter painter(&target);
    return succeeded(card->Draw(DVASPECT_CONTENT, painter, cardRect, false));
}

void CardPaint(benchmark::State& state)
{
    const ComPtr<IViewObject> card = newCard();
    QImage target(cardRect.size(), QImage::Format_RGB32);
    if (!card || !paint(card.get(), target)) { // the first paint loads the sheet and mask
        state.SkipWithError("cannot create a card from libqvdeck32.so");
        return;
    }
    for (auto _ : state) {
        paint(card.get(), target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(CardPaint);

void PlainCopy(benchmark::State& state)
{
    QImage source(cardRect.size(), QImage::Format_RGB32);
    source.fill(qRgb(0, 0, 128));
    QImage target(cardRect.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(PlainCopy);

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

// Reports as usual, and keeps each benchmark's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(reports);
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
    const auto paint = reporter.times.find("CardPaint");
    const auto copy = reporter.times.find("PlainCopy");
    if (paint != reporter.times.end() && copy != reporter.times.end() && copy->second > 0)
        std::printf("card paint / plain copy of 71 x 95 pixels: %.2f (goal: at most 2)\n", paint->second / copy->second);
    benchmark::Shutdown();
    return 0;
}
