// An empty Qt window of the table's size: the yardstick for the table's
// start-up. It links Qt Widgets only, as the smallest windowed program does.

#include "bench/startup/firstframe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    const int fd = startupprobe::reportFd(argc, argv);
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(620, 473);
    startupprobe::FirstFrame firstFrame(&window, fd);
    window.show();
    return app.exec();
}
