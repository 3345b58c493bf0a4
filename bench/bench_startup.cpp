// The table's start-up and idle cost:
// - StartUp: wall time and CPU time from launching a program to its first
//   painted frame, for three programs launched in turn in one run: an empty
//   window of the table's size (startup/emptywindow), the table's bare form
//   with its widgets, texts and fonts but no cards, pictures, sound or game
//   state (startup/bareform), and the game's start-up (startup/tablewindow).
//   It reports the median times and peak memory of each and the ratios of
//   medians, as counters and as closing summary lines. Goals: the table at
//   most 1.15 x its bare form (in wall time; on a busy machine the CPU time
//   is the steadier), with a peak memory within about 12 MiB of the bare
//   form's. The empty window shows what the form itself costs; it has no
//   goal, since reading the font configuration, which anything that shows
//   text does, outweighs the rest of its start-up;
// - IdleWithTimer1: CPU time the table uses while idle for 10 s with Timer1
//   ticking every 100 ms (goal: under 1 % of one core).
// Without a display the probes run on Qt's offscreen platform.

#include "game/table/formmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Launch {
    double milliseconds = 0;
    double cpuMilliseconds = 0; // the program's own, all its threads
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
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (report.find('\n') == std::string::npos) {
        error = std::string(program) + " reported no first frame";
        return std::nullopt;
    }
    const double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    return Launch{std::chrono::duration<double, std::milli>(end - start).count(), cpu, std::stol(report)};
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The three programs, from the smallest.
struct Probe {
    const char* name;
    const char* path;
    std::vector<double> milliseconds;
    std::vector<double> cpuMilliseconds;
    std::vector<double> peakMiB;
};

std::string startUpSummary;

void StartUp(benchmark::State& state)
{
    Probe probes[] = {{"empty", EMPTY_PROBE, {}, {}, {}},
                      {"bareform", BAREFORM_PROBE, {}, {}, {}},
                      {"table", TABLE_PROBE, {}, {}, {}}};
    constexpr int count = 3;
    int first = 0;
    for (auto _ : state) {
        // Each launch in turn goes first, so that none gains from the others'
        // warm caches more than the rest.
        for (int k = 0; k < count; ++k) {
            Probe& probe = probes[(first + k) % count];
            std::string error;
            const std::optional<Launch> launch = launchToFirstFrame(probe.path, error);
            if (!launch) {
                state.SkipWithError(error.c_str());
                return;
            }
            probe.milliseconds.push_back(launch->milliseconds);
            probe.cpuMilliseconds.push_back(launch->cpuMilliseconds);
            probe.peakMiB.push_back(static_cast<double>(launch->peakKiB) / 1024.0);
            if (&probe == &probes[2]) state.SetIterationTime(launch->milliseconds / 1000.0);
        }
        first = (first + 1) % count;
    }
    const double empty = median(probes[0].milliseconds), bare = median(probes[1].milliseconds),
                 table = median(probes[2].milliseconds);
    const double emptyCpu = median(probes[0].cpuMilliseconds), bareCpu = median(probes[1].cpuMilliseconds),
                 tableCpu = median(probes[2].cpuMilliseconds);
    for (const Probe& probe : probes) {
        state.counters[std::string(probe.name) + "_ms"] = median(probe.milliseconds);
        state.counters[std::string(probe.name) + "_cpu_ms"] = median(probe.cpuMilliseconds);
        state.counters[std::string(probe.name) + "_MiB"] = median(probe.peakMiB);
    }
    state.counters["table_per_bareform"] = table / bare;                                 // goal: at most 1.15
    state.counters["table_per_bareform_cpu"] = tableCpu / bareCpu;                       // the same in CPU time
    state.counters["extra_MiB"] = median(probes[2].peakMiB) - median(probes[1].peakMiB); // goal: about 12 at most

    char line[1024];
    std::snprintf(line, sizeof line,
                  "start-up to the first frame, medians of %zu launches each, wall (CPU) time: empty window %.1f "
                  "(%.1f) ms, %.1f MiB; bare form %.1f (%.1f) ms, %.1f MiB; table %.1f (%.1f) ms, %.1f MiB\n"
                  "table / bare form: %.2f in wall time, %.2f in CPU time (goal: at most 1.15); peak memory %+.1f "
                  "MiB (goal: within about 12 MiB)\n"
                  "table / empty window: %.2f in wall time, %.2f in CPU time (no goal)\n",
                  probes[2].milliseconds.size(), empty, emptyCpu, median(probes[0].peakMiB), bare, bareCpu,
                  median(probes[1].peakMiB), table, tableCpu, median(probes[2].peakMiB), table / bare,
                  tableCpu / bareCpu, median(probes[2].peakMiB) - median(probes[1].peakMiB), table / empty,
                  tableCpu / emptyCpu);
    startUpSummary = line;
}
BENCHMARK(StartUp)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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
    std::fputs(startUpSummary.c_str(), stdout);
    benchmark::Shutdown();
    return 0;
}
