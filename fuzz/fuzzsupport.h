#pragma once
// What every harness shares: a quiet Qt on the offscreen platform, created once
// per process, and a registry of its own so that no user's registration is
// read or written.

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace fuzzsupport {

// Readers log what they refuse; at thousands of inputs a second that is noise.
inline void dropMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

inline void quietEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    const QString home = QDir::tempPath() + QStringLiteral("/vorbix-fuzz-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(home);
    qputenv("QVPLATFORM_REGISTRY", (home + QStringLiteral("/registry.ini")).toLocal8Bit());
    qputenv("QVPLATFORM_PROFILE_DIR", (home + QStringLiteral("/profiles")).toLocal8Bit());
    qInstallMessageHandler(dropMessages);
}

// The application object type T (QCoreApplication, QGuiApplication or
// QApplication) for the whole run. It is never destroyed: libFuzzer ends the
// process from exit handlers, after Qt's own statics may be gone.
template <class T>
void startApplication(int* argc, char*** argv)
{
    quietEnvironment();
    static T* app = new T(*argc, *argv);
    Q_UNUSED(app);
}

// The CPU time the process has taken since it was made, in seconds (Qt
// blends large areas on threads of its own): what drawing an input costs,
// whatever else the machine is doing.
class CpuClock {
public:
    CpuClock() : start_(now()) {}
    double seconds() const { return now() - start_; }

private:
    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    double start_;
};

// The most CPU time loading and drawing one picture may take in a fuzz
// target, sanitizers and all: well under the 5 s alarm, so that an input
// that walks round the drawing budgets stops the run as a crash of its own.
inline constexpr double mostDrawingSeconds = 2.5;

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A broken promise of the reader under test: says which, and stops the run
// as a crash.
inline void require(bool condition, const char* what, int line)
{
    if (condition) return;
    std::fprintf(stderr, "broken promise at line %d: %s\n", line, what);
    std::abort();
}

} // namespace fuzzsupport

#define FUZZ_REQUIRE(condition) fuzzsupport::require((condition), #condition, __LINE__)
