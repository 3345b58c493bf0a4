/*
 * Checks how command lines are read and how the built program answers them. The first test feeds
 * argument lists straight to readCommandLine and checks the chosen Action and error text. The
 * other three start VORBIX_PROGRAM with QProcess, with the display variables removed from its
 * environment. They check its exit code, its standard output and its standard error, first as
 * plain answers and then under different locale settings.
 */
#include "game/table/commandline.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

using Action = CommandLine::Action;

// One row of the table: the arguments, the Action expected, and for a refusal the text its error
// must contain. A null errorNames means the error must be empty.
struct LineCase {
    QStringList arguments;
    Action action;
    const char* errorNames = nullptr; // the argument the error line must name
};

} // namespace

TEST(CommandLine, HelpVersionQtOptionsAndRefusals)
{
    // Rows are checked one by one. Qt options count as Play whether spelled with one dash or two,
    // and the first refused word decides the whole line.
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
        // readCommandLine is called directly, with no process and no QApplication.
        const CommandLine line = readCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        // For a refusal, the error must contain the expected text and hold no newline. For "-" the
        // expected text is "'-'", so the argument must appear in quotes.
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
    // One run of the program: exit code 0 for help and version, 2 for a refusal. oneErrorLine asks
    // for exactly one line on standard error.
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
    // The variables are removed from a copy of the environment, so the test's own process keeps
    // its display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QLatin1String(name));
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VORBIX_PROGRAM), c.arguments);
        // The 30-second wait bounds a program that never exits. ASSERT ends the test there instead
        // of reading the output of a process that is still running.
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.exitCode);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // An empty stdoutStart means standard output must be wholly empty, not just start with
        // nothing.
        if (c.stdoutStart.isEmpty()) EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        else EXPECT_TRUE(out.startsWith(c.stdoutStart)) << out.toStdString();
        if (c.oneErrorLine) {
            // Exactly one newline, and the line names the first argument, e.g. "--no-such-option"
            // or "extra".
            EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(c.arguments.first())) << err.toStdString();
        } else {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        }
    }
}

// The texts the program prints before any window follow the user's locale as
// Qt reads it: LANGUAGE (a list, in order of preference) before LC_ALL,
// LC_MESSAGES and LANG. English, the game's own language, counts as spoken:
// a list that puts it first keeps the English.
TEST(CommandLine, ProgramTexts_followTheLocale)
{
    // The settings for one run, the first line --help must print under them, and the full refusal
    // of --bogus when the row checks one.
    struct LocaleCase {
        QStringList environment;
        const char* firstHelpLine;
        const char* refusal; // for --bogus, or nullptr
    };
    const char* const english = "Usage: vorbix [Qt options]";
    const char* const german = "Aufruf: vorbix [Qt-Optionen]";
    const char* const french = "Utilisation\u00a0: vorbix [options Qt]";
    const char* const spanish = "Uso: vorbix [opciones de Qt]";
    const LocaleCase cases[] = {
        {{"LANG=C"}, english, "vorbix: unknown option '--bogus' (try 'vorbix --help')"},
        {{"LANG=en_US.UTF-8"}, english, nullptr},
        {{"LANG=it_IT.UTF-8"}, english, nullptr},
        {{"LANG=de_DE.UTF-8"}, german, "vorbix: unbekannte Option „--bogus“ (siehe „vorbix --help“)"},
        {{"LANG=de_AT.UTF-8"}, german, nullptr},
        {{"LANG=fr_FR.UTF-8"},
         french,
         "vorbix\u00a0: option inconnue «\u00a0--bogus\u00a0» (essayez «\u00a0vorbix --help\u00a0»)"},
        {{"LANG=es_ES.UTF-8"}, spanish, "vorbix: opción desconocida «--bogus» (pruebe «vorbix --help»)"},
        {{"LANG=de_DE.UTF-8", "LANGUAGE=en:de"}, english, nullptr},
        {{"LANG=en_US.UTF-8", "LANGUAGE=pt_BR:es:de"}, spanish, nullptr},
        {{"LANG=de_DE.UTF-8", "LC_ALL=fr_FR.UTF-8"}, french, nullptr},
        {{"LANG=de_DE.UTF-8", "LC_MESSAGES=es_ES.UTF-8"}, spanish, nullptr},
    };
    // The host's own locale variables are removed too, so only the settings of each row decide the
    // language.
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        base.remove(QLatin1String(name));
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.environment.join(QLatin1Char(' ')).toStdString());
        QProcessEnvironment env = base;
        // "LANG=de_DE.UTF-8" splits at its first '=' into the name LANG and the value de_DE.UTF-8.
        // Everything after that first '=' stays in the value.
        for (const QString& setting : c.environment) env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VORBIX_PROGRAM), {QStringLiteral("--help")});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 0);
        // Only the first line of the help is compared. The rest of the text is left to the
        // C-locale test below.
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()).section(u'\n', 0, 0),
                  QString::fromUtf8(c.firstHelpLine));
        // Rows with a null refusal check only the help line.
        if (!c.refusal) continue;
        // The same QProcess object runs again and keeps the environment set on it above.
        program.start(QStringLiteral(VORBIX_PROGRAM), {QStringLiteral("--bogus")});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), 2);
        // Standard error must match the refusal exactly, followed by a single newline.
        EXPECT_EQ(QString::fromUtf8(program.readAllStandardError()), QString::fromUtf8(c.refusal) + u'\n');
    }
}

// Under the C locale the help is the program's own English, word for word.
TEST(CommandLine, HelpUnderC_isTheProgramsOwnEnglish)
{
    // LANG is set to C and the variables that would override it are removed, so the C locale
    // decides the language.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VORBIX_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(30000));
    // The whole help is compared character for character, including its blank lines and column
    // spacing.
    EXPECT_EQ(QString::fromUtf8(program.readAllStandardOutput()),
              QStringLiteral("Usage: vorbix [Qt options]\n"
                             "A casino card game: beat the dealer's card, or go to vorbix on a tie.\n"
                             "\n"
                             "  -h, --help     show this help and exit\n"
                             "      --version  show the version and exit\n"
                             "\n"
                             "Qt's usual options are taken too, such as -platform <name> and -style <name>.\n"
                             "The class registry is $QVPLATFORM_REGISTRY, else ~/.config/qvplatform/classes.ini;\n"
                             "the card control library beside the program serves where it names none.\n"
                             "See vorbix(6).\n"));
    // Help writes nothing to standard error.
    EXPECT_TRUE(program.readAllStandardError().isEmpty());
}
