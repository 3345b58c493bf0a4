// A hand of 52 cards, as a host that shows the whole deck places them:
//
// - Cards: 52 cards created by class id through the host kit (QvCardDeck),
//   each set to one face of the deck, in a window, timed from the first card's
//   creation to the window's first painted frame. The host holds the card's
//   class while it creates them (ClassObjectHold), as the kit has a host that
//   places many controls of one class do; CardsUnheld creates them without,
//   each card looking its class up (no goal);
// - Labels: the same window with 52 plain QLabels showing the same 52 card
//   pictures, cut from the same card sheet, decoded once per hand, timed the
//   same way.
//   Neither hand finds pixels decoded by the one before: the cards free the
//   sheet with the last card, and the labels decode theirs anew.
//   After the run the ratio cards / labels is printed, in wall time and in
//   CPU time, from the medians where the run has repetitions (goal: at most
//   1.5; on a busy machine the CPU time is the steadier of the two);
// - HeldHeap: the heap that the 52 shown cards hold beyond the card sheet
//   and its mask (goal: at most 1 MB), and what the 52 labels hold, as
//   counters, counted as bench_cardpaint counts its cards' heap.
// Without a display the hands are shown on Qt's offscreen platform.

#include "cardctl/control/cardmodel.h"

#include "platform/hosting/classobjecthold.h"

#include <qvcardhost/qvcarddeck.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int handSize = 52;
constexpr int columns = 13;
constexpr int spacing = 4;
const QSize cardSize(cardmodel::cardWidth, cardmodel::cardHeight);

// The card sheet's file, read before any hand is timed: the card library
// holds the same bytes in its resources, already in memory.
const QByteArray& sheetFile()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(CARD_SHEET_PATH));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// Card k of the hand: the suits in turn, Ace to King in each.
std::int16_t suitOf(int k)
{
    return std::int16_t(k / columns);
}
std::int16_t valueOf(int k)
{
    return std::int16_t(k % columns + 1);
}
QPoint placeOf(int k)
{
    return {spacing + (k % columns) * (cardSize.width() + spacing),
            spacing + (k / columns) * (cardSize.height() + spacing)};
}
QSize windowSize()
{
    return {spacing + columns * (cardSize.width() + spacing),
            spacing + (handSize / columns) * (cardSize.height() + spacing)};
}

// Shows `window` and returns once its first frame has been painted and
// flushed: the paint event of the window itself comes first, its children
// are painted in the same pass, and the zero timer fires after it.
void showToFirstFrame(QWidget& window)
{
    class FirstFrame final : public QObject {
    public:
        explicit FirstFrame(QEventLoop& loop) : loop_(loop) {}

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && !seen_) {
                seen_ = true;
                QTimer::singleShot(0, &loop_, &QEventLoop::quit);
            }
            return false;
        }

    private:
        QEventLoop& loop_;
        bool seen_ = false;
    };
    QEventLoop loop;
    FirstFrame firstFrame(loop);
    window.installEventFilter(&firstFrame);
    window.show();
    loop.exec();
    window.removeEventFilter(&firstFrame);
}

std::unique_ptr<QWidget> newWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setFixedSize(windowSize());
    return window;
}

// The 52 cards, each created by class id through the host kit. False when
// the card library cannot be found or loaded.
bool placeCardsUnheld(QWidget& window)
{
    for (int k = 0; k < handSize; ++k) {
        auto* card = new QvCardDeck(&window);
        if (card->isNull()) return false;
        card->setSuit(QvCardDeck::enumSuit(suitOf(k)));
        card->setValue(QvCardDeck::enumValue(valueOf(k)));
        card->move(placeOf(k));
    }
    return true;
}

// The same with the card's class held while they are created.
bool placeCards(QWidget& window)
{
    const platform::ClassObjectHold hold(QString::fromLatin1(QvCardDeck::classId));
    return placeCardsUnheld(window);
}

// The 52 labels, with the pictures cut from one decoding of the sheet.
bool placeLabels(QWidget& window)
{
    const QImage sheet = QImage::fromData(sheetFile(), "BMP");
    if (sheet.isNull()) return false;
    for (int k = 0; k < handSize; ++k) {
        const cardmodel::CardCell cell = cardmodel::cardCell(suitOf(k), valueOf(k), 0);
        auto* label = new QLabel(&window);
        label->setPixmap(QPixmap::fromImage(sheet.copy(QRect(QPoint(cell.left, cell.top), cardSize))));
        label->setGeometry(QRect(placeOf(k), cardSize));
    }
    return true;
}

// Destroys a hand and whatever it left for deletion later, outside the timing.
void dispose(std::unique_ptr<QWidget>& window)
{
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void Hand(benchmark::State& state, bool (*place)(QWidget&))
{
    for (auto _ : state) {
        std::unique_ptr<QWidget> window = newWindow();
        if (!place(*window)) {
            state.SkipWithError("cannot place the hand (is libqvdeck32.so beside the benchmark?)");
            return;
        }
        showToFirstFrame(*window);
        state.PauseTiming();
        dispose(window);
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(Hand, Cards, &placeCards)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Hand, Labels, &placeLabels)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Hand, CardsUnheld, &placeCardsUnheld)->Unit(benchmark::kMillisecond);

double heapInUse()
{
    const auto info = mallinfo2();
    return double(info.uordblks + info.hblkhd);
}

// The heap a hand holds once shown: what its window holds with the hand
// painted, less what the same window held shown and painted without it.
double heldByHand(bool (*place)(QWidget&))
{
    std::unique_ptr<QWidget> window = newWindow();
    showToFirstFrame(*window);
    QCoreApplication::processEvents();
    malloc_trim(0);
    const double before = heapInUse();
    if (!place(*window)) return -1;
    // Children added to a window already shown are shown by hand.
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
    QEventLoop loop;
    window->update();
    QTimer::singleShot(0, &loop, [&] {
        window->repaint();
        loop.quit();
    });
    loop.exec();
    const double after = heapInUse();
    dispose(window);
    return after - before;
}

void HeldHeap(benchmark::State& state)
{
    double cards = 0, labels = 0;
    for (auto _ : state) {
        cards = heldByHand(&placeCards);
        labels = heldByHand(&placeLabels);
    }
    if (cards < 0 || labels < 0) {
        state.SkipWithError("cannot place the hand");
        return;
    }
    // The card sheet and mask decoded whole, as bench_cardpaint counts them.
    const double sheetAndMask = double(cardmodel::sheetWidth * cardmodel::sheetHeight + 72 * 97) * 4;
    state.counters["cards_bytes"] = cards;
    state.counters["sheet_and_mask_bytes"] = sheetAndMask;
    state.counters["cards_beyond_sheet_bytes"] = cards - sheetAndMask; // goal: at most 1 MB
    state.counters["labels_bytes"] = labels;
}
BENCHMARK(HeldHeap)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reports as usual, and keeps every run's time per iteration for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::vector<double>> wallTimes;
    std::map<std::string, std::vector<double>> cpuTimes;
    double beyondSheet = 0;
    bool heapCounted = false;

    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            wallTimes[run.run_name.str()].push_back(run.GetAdjustedRealTime());
            cpuTimes[run.run_name.str()].push_back(run.GetAdjustedCPUTime());
            if (const auto found = run.counters.find("cards_beyond_sheet_bytes"); found != run.counters.end()) {
                beyondSheet = found->second;
                heapCounted = true;
            }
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
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (sheetFile().isEmpty()) {
        std::fprintf(stderr, "cannot read the card sheet %s\n", CARD_SHEET_PATH);
        return 1;
    }
    // The card library is loaded before any hand is timed, as it is in a
    // host that has shown a card before; a card that never shows holds no
    // pixels of the sheet.
    {
        QvCardDeck first;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double wallCards = RatioReporter::median(reporter.wallTimes, "Hand/Cards");
    const double wallLabels = RatioReporter::median(reporter.wallTimes, "Hand/Labels");
    const double cpuCards = RatioReporter::median(reporter.cpuTimes, "Hand/Cards");
    const double cpuLabels = RatioReporter::median(reporter.cpuTimes, "Hand/Labels");
    if (wallCards > 0 && wallLabels > 0 && cpuCards > 0 && cpuLabels > 0)
        std::printf("52 cards / 52 labels to the first frame: %.2f in wall time, %.2f in CPU time (goal: at most "
                    "1.5)\n",
                    wallCards / wallLabels, cpuCards / cpuLabels);
    const double wallUnheld = RatioReporter::median(reporter.wallTimes, "Hand/CardsUnheld");
    const double cpuUnheld = RatioReporter::median(reporter.cpuTimes, "Hand/CardsUnheld");
    if (wallUnheld > 0 && wallLabels > 0 && cpuUnheld > 0 && cpuLabels > 0)
        std::printf("52 cards, each looking its class up / 52 labels: %.2f in wall time, %.2f in CPU time (no goal)\n",
                    wallUnheld / wallLabels, cpuUnheld / cpuLabels);
    if (reporter.heapCounted)
        std::printf("heap the 52 cards hold beyond the card sheet and mask: %.0f KiB (goal: at most 1024 KiB)\n",
                    reporter.beyondSheet / 1024);
    benchmark::Shutdown();
    return 0;
}
