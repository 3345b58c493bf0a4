#pragma once

#include <QString>
#include <QStringList>

namespace vorbix {
class Translations;
} // namespace vorbix

// The program's own command line, read before any window (or the connection
// to a display) exists, so --help and --version work without a display.
// Qt's usual options (-platform, -style, -display, ...) are let through for
// QApplication to take; every other argument is refused.
struct CommandLine {
    enum class Action { Play, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Play;
    QString error; // one line, for Refuse: which argument and why
};

// The arguments are without the program name. The error line, and the help
// text below, are in the language `translations` has taken, as written without.
CommandLine readCommandLine(const QStringList& arguments, const vorbix::Translations* translations = nullptr);

// The texts the program prints for --help and --version.
QString helpText(const vorbix::Translations* translations = nullptr);
QString versionText();
