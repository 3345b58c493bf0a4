// The table's start-up and idle cost against an empty Qt window:
// - StartUp: wall time from launching a program to its first painted frame,
//   the game's start-up (startup/tablewindow) against an empty window of the
//   same size (startup/emptywindow), launched alternately in one run; and
//   the peak memory each had by then;
// - IdleWithTimer1: CPU time the table uses while idle for 10 s with Timer1
//   ticking every 100 ms.
// Without a display the probes run on Qt's offscreen platform.

#include "game/table/formmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

extern char** environ;

namespace {

struct Launch {
    double milliseconds = 0;
    long peakKiB = 0;
};

// Launches `program` with a pipe's write end as its argument and waits for
// its first-frame report; the probe exits right after reporting.
std::optional<Launch> launchToFirstFrame(const char* program, std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = "pipe failed";
        return std::nullopt;
    }
    const std::string fdText = std::to_string(fds[1]);
    char* const args[] = {const_cast<char*>(program), const_cast<char*>(fdText.c_str()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, nullptr, nullptr, args, environ);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        error = std::string("cannot launch ") + program;
        return std::nullopt;
    }

    std::string report;
    pollfd readable{fds[0], POLLIN, 0};
    char buffer[64];
    while (report.find('\n') == std::string::npos) {
        if (poll(&readable, 1, 30'000) <= 0) break;
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        report.append(buffer, static_cast<size_t>(got));
    }
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);

    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (report.find('\n') == std::string::npos) {
        error = std::string(program) + " reported no first frame";
        return std::nullopt;
    }
    return Launch{std::chrono::duration<double, std::milli>(end - start).count(), std::stol(report)};
}

void StartUp(benchmark::State& state)
{
    double emptyMs = 0, tableMs = 0;
    double emptyKiB = 0, tableKiB = 0;
    bool tableFirst = false;
    for (auto _ : state) {
        std::string error;
        std::optional<Launch> empty, table;
        // Alternate the order so that neither gains from the other's warm caches.
        if (tableFirst) table = launchToFirstFrame(TABLE_PROBE, error);
        empty = launchToFirstFrame(EMPTY_PROBE, error);
        if (!tableFirst) table = launchToFirstFrame(TABLE_PROBE, error);
        tableFirst = !tableFirst;
        if (!empty || !table) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(table->milliseconds / 1000.0);
        emptyMs += empty->milliseconds;
        tableMs += table->milliseconds;
        emptyKiB += static_cast<double>(empty->peakKiB);
        tableKiB += static_cast<double>(table->peakKiB);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["empty_ms"] = emptyMs / n;
    state.counters["table_ms"] = tableMs / n;
    state.counters["ratio"] = tableMs / emptyMs; // goal: at most 1.5
    state.counters["extra_MiB"] = (tableKiB - emptyKiB) / n / 1024.0; // goal: under 30
}
BENCHMARK(StartUp)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void IdleWithTimer1(benchmark::State& state)
{
    FormMain form;
    form.Form_Load();
    QCoreApplication::processEvents();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double before = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        QEventLoop idle;
        QTimer::singleShot(10'000, &idle, &QEventLoop::quit);
        idle.exec();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += cpuSeconds() - before;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall; // of one core; goal: under 1
}
BENCHMARK(IdleWithTimer1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
