// Shared by the two start-up probes: reports a window's first painted frame
// to the benchmark that launched the probe, then ends the probe.
//
// The benchmark passes a pipe's write end as the probe's first argument. At
// the first paint the probe writes one line, "<peak KiB>\n", read from the
// process's VmHWM, and exits at once.

#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace startupprobe {

inline long peakKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Watches `window`; once its first paint has been delivered, reports to `fd`
// and ends the process without any teardown (the benchmark times start-up
// only).
class FirstFrame final : public QObject {
public:
    FirstFrame(QWidget* window, int fd) : fd_(fd) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Report after the paint has been delivered and flushed.
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return false;
    }

private:
    void report() const
    {
        const std::string line = std::to_string(peakKiB()) + "\n";
        if (write(fd_, line.data(), line.size()) < 0) std::_Exit(2);
        std::_Exit(0);
    }

    int fd_;
    bool seen_ = false;
};

inline int reportFd(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <fd>\n  launched by bench_startup, which reads the first frame's report\n",
                     argv[0]);
        std::exit(2);
    }
    return std::atoi(argv[1]);
}

} // namespace startupprobe
