// The game's start-up exactly as the vorbix program does it, reporting its
// first painted frame.

#include "bench/startup/firstframe.h"
#include "game/table/formmain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const int fd = startupprobe::reportFd(argc, argv);
    QApplication app(argc, argv);
    FormMain form;
    startupprobe::FirstFrame firstFrame(&form, fd);
    form.Form_Load();
    return app.exec();
}
