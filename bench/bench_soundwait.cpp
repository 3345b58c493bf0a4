#include "platform/multimedia/multimediaplayer.h"
#include "platform/multimedia/playbackwait.h"
#include "platform/multimedia/sdlaudiooutput.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

using namespace platform;

namespace {

// A 200 ms wave file: 16-bit mono PCM at 22050 Hz, silent.
QByteArray twoHundredMilliseconds()
{
    const quint32 dataBytes = 22050 / 5 * 2;
    QByteArray bytes(44 + dataBytes, '\0');
    char* header = bytes.data();
    auto put16 = [&](int at, quint16 value) { qToLittleEndian<quint16>(value, header + at); };
    auto put32 = [&](int at, quint32 value) { qToLittleEndian<quint32>(value, header + at); };
    memcpy(header, "RIFF", 4);
    put32(4, 36 + dataBytes);
    memcpy(header + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 22050);
    put32(28, 22050 * 2);
    put16(32, 2);
    put16(34, 16);
    memcpy(header + 36, "data", 4);
    put32(40, dataBytes);
    return bytes;
}

// An output that takes every sound and plays nothing, so that only the wait
// itself is measured.
class SilentOutput final : public AudioOutput {
public:
    bool isUsable() override { return true; }
    bool open(const PcmFormat&) override { return true; }
    bool play(const QByteArray&) override { return true; }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

double cpuSeconds(clockid_t which)
{
    timespec now{};
    clock_gettime(which, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Plays the 200 ms sound and waits for its end, as the game does for the cues
// it waits for. The counter cpu_per_wall is the CPU time the wait used over
// the wall time it took: the goal is far below 0.01 (1% of one core). With
// SDL the whole process's time counts, the audio device's thread included
// (the conversion of the sound at Play, before the wait, does not).
void waitForSound(benchmark::State& state, bool throughSdl)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("DEAL.WAV"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(twoHundredMilliseconds()) < 0) {
        state.SkipWithError("cannot write the sound file");
        return;
    }
    file.close();

    std::unique_ptr<AudioOutput> output;
    if (throughSdl) output = std::make_unique<SdlAudioOutput>();
    else output = std::make_unique<SilentOutput>();
    MultimediaPlayer player(std::move(output), systemSteadyClock());
    player.setFileName(path);
    player.setCommand(QStringLiteral("Open"));
    if (player.length() != 200) {
        state.SkipWithError("the sound did not open (no audio device?)");
        return;
    }

    const clockid_t cpuClock = throughSdl ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        player.setCommand(QStringLiteral("Play"));
        const double cpuStart = cpuSeconds(cpuClock);
        const auto wallStart = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(waitUntilEqual(player));
        cpu += cpuSeconds(cpuClock) - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    state.counters["cpu_per_wall"] = wall > 0 ? cpu / wall : 0;
    player.setCommand(QStringLiteral("Close"));
}

} // namespace

BENCHMARK_CAPTURE(waitForSound, wait_only, false)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(waitForSound, through_sdl, true)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Never sounds out loud where no driver is chosen: SDL's dummy driver then
// takes the audio and plays it nowhere.
int main(int argc, char** argv)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
