#include "game/table/commandline.h"
#include "game/table/formmain.h"
#include "game/table/translations.h"
#include "game/windows/desktopscale.h"

#include "platform/graphics/layoutscale.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    // The command line is read before QApplication, which would need a display.
    vorbix::Translations translations;
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = readCommandLine(arguments, &translations);
    switch (line.action) {
    case CommandLine::Action::ShowHelp: std::fputs(helpText(&translations).toLocal8Bit().constData(), stdout); return 0;
    case CommandLine::Action::ShowVersion: std::fputs(versionText().toLocal8Bit().constData(), stdout); return 0;
    case CommandLine::Action::Refuse: std::fprintf(stderr, "%s\n", line.error.toLocal8Bit().constData()); return 2;
    case CommandLine::Action::Play: break;
    }

    QApplication app(argc, argv);
    // The windows grow as a unit with the desktop's text: its dots per inch
    // and its default font, against those the windows were designed for.
    platform::setLayoutScale(vorbix::desktopLayoutScale());
    translations.install();
    FormMain form;
    form.Form_Load();
    return app.exec();
}
