// The game's start-up exactly as the vorbix program does it, its translations
// included, reporting its first painted frame.

#include "bench/startup/firstframe.h"
#include "game/table/formmain.h"
#include "game/table/translations.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const int fd = startupprobe::reportFd(argc, argv);
    vorbix::Translations translations;
    QApplication app(argc, argv);
    translations.install();
    FormMain form;
    startupprobe::FirstFrame firstFrame(&form, fd);
    form.Form_Load();
    return app.exec();
}
