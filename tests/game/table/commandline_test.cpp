#include "game/table/commandline.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

using Action = CommandLine::Action;

struct LineCase {
    QStringList arguments;
    Action action;
    const char* errorNames = nullptr; // the argument the error line must name
};

} // namespace

TEST(CommandLine, HelpVersionQtOptionsAndRefusals)
{
    const LineCase cases[] = {
        {{}, Action::Play},
        {{"--help"}, Action::ShowHelp},
        {{"-h"}, Action::ShowHelp},
        {{"--version"}, Action::ShowVersion},
        {{"-platform", "offscreen", "--version"}, Action::ShowVersion},
        // Qt's own options go on to QApplication, in either spelling.
        {{"-platform", "xcb", "-style", "Fusion", "--reverse"}, Action::Play},
        {{"--platform=offscreen", "-display", ":3"}, Action::Play},
        {{"--bogus"}, Action::Refuse, "--bogus"},
        {{"-v"}, Action::Refuse, "-v"},
        {{"--version=2"}, Action::Refuse, "--version=2"},
        {{"-reverse=yes"}, Action::Refuse, "-reverse=yes"},
        {{"game.sav"}, Action::Refuse, "game.sav"},
        {{"-"}, Action::Refuse, "'-'"},
        // An option that takes a value, at the end without one.
        {{"-style"}, Action::Refuse, "-style"},
        // The first word decides: a refused one before --help is still refused.
        {{"--bogus", "--help"}, Action::Refuse, "--bogus"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = readCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        if (c.errorNames) {
            EXPECT_TRUE(line.error.contains(QLatin1String(c.errorNames))) << line.error.toStdString();
            EXPECT_FALSE(line.error.contains(QLatin1Char('\n')));
        } else {
            EXPECT_TRUE(line.error.isEmpty());
        }
    }
}

// The program itself, with no display and no Qt platform chosen: these
// answers must come before QApplication, which would fail to find a display.
TEST(CommandLine, ProgramAnswersWithoutADisplay)
{
    struct ProgramCase {
        QStringList arguments;
        int exitCode;
        QString stdoutStart; // empty: nothing on standard output
        bool oneErrorLine;
    };
    const ProgramCase cases[] = {
        {{"--help"}, 0, QStringLiteral("Usage: vorbix"), false},
        {{"--version"}, 0, QStringLiteral("vorbix 1.01\n"), false},
        {{"--no-such-option"}, 2, {}, true},
        {{"extra"}, 2, {}, true},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VORBIX_PROGRAM), c.arguments);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        if (c.stdoutStart.isEmpty())
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        else
            EXPECT_TRUE(out.startsWith(c.stdoutStart)) << out.toStdString();
        if (c.oneErrorLine) {
            EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(c.arguments.first())) << err.toStdString();
        } else {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        }
    }
}
