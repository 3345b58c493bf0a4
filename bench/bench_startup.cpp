// The table's start-up and idle cost, against an empty Qt window of the same
// size, in one run:
// - wall time from creating the window to its first painted frame;
// - CPU time used while idle with Timer1 ticking every 100 ms;
// - peak memory (VmHWM) that the full table adds to the empty window.
//   bench_startup [idle seconds, default 10]

#include "game/table/formmain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Runs the event loop until `window` has been painted once.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget* watched) { watched->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted = true;
        return false;
    }
};

void waitForPaint(const FirstPaint& paint)
{
    while (!paint.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const double idleSeconds = argc > 1 ? std::atof(argv[1]) : 10.0;

    QElapsedTimer clock;
    clock.start();
    QWidget empty;
    empty.setFixedSize(620, 473);
    FirstPaint emptyPaint(&empty);
    empty.show();
    waitForPaint(emptyPaint);
    const double emptyMs = clock.nsecsElapsed() / 1e6;
    const long emptyPeak = peakKiB();
    empty.hide();

    clock.restart();
    FormMain form;
    FirstPaint tablePaint(&form);
    form.Form_Load();
    waitForPaint(tablePaint);
    const double tableMs = clock.nsecsElapsed() / 1e6;
    const long tablePeak = peakKiB();

    const double cpuBefore = cpuSeconds();
    QEventLoop idle;
    QTimer::singleShot(static_cast<int>(idleSeconds * 1000), &idle, &QEventLoop::quit);
    idle.exec();
    const double cpuPercent = 100.0 * (cpuSeconds() - cpuBefore) / idleSeconds;

    std::printf("start-up to first paint: empty window %.1f ms, table %.1f ms, ratio %.2f (goal <= 1.5)\n", emptyMs,
                tableMs, tableMs / emptyMs);
    std::printf("idle with Timer1 ticking for %.1f s: %.3f%% of one core (goal < 1%%)\n", idleSeconds, cpuPercent);
    std::printf("peak memory: empty window %ld KiB, with the table %ld KiB, %.1f MiB more (goal < 30 MiB)\n",
                emptyPeak, tablePeak, (tablePeak - emptyPeak) / 1024.0);
    return 0;
}
