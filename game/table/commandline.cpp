#include "commandline.h"

#include "translations.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace {

// Qt's own options that QApplication understands, with one or two leading
// dashes; those that take a value take it as the next argument or after "=".
// Laid out by hand: the options in columns.
// clang-format off
constexpr std::array qtOptionsWithValue{"platform",   "platformpluginpath", "platformtheme", "plugin",
                                        "qwindowgeometry", "geometry",     "qwindowicon",   "icon",
                                        "qwindowtitle", "title",           "session",       "style",
                                        "stylesheet", "display",           "name",          "visual",
                                        "qmljsdebugger"};
// clang-format on
constexpr std::array qtFlags{"reverse", "nograb", "dograb", "widgetcount", "sync"};

template <std::size_t N>
bool among(const std::array<const char*, N>& names, const QString& name)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

// The texts are printed before the application, which would carry the
// translators, exists: they are marked for translation here and translated
// through the translations the program has loaded.
QString text(const vorbix::Translations* translations, const char* sourceText)
{
    return translations ? translations->text("CommandLine", sourceText) : QString::fromUtf8(sourceText);
}

CommandLine refuse(const vorbix::Translations* translations, const char* why, const QString& argument)
{
    return {CommandLine::Action::Refuse, text(translations, why).arg(argument)};
}

} // namespace

CommandLine readCommandLine(const QStringList& arguments, const vorbix::Translations* translations)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) return {CommandLine::Action::ShowHelp, {}};
        if (arg == QLatin1String("--version")) return {CommandLine::Action::ShowVersion, {}};
        if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-") || arg == QLatin1String("--"))
            return refuse(translations,
                          QT_TRANSLATE_NOOP("CommandLine", "vorbix: unexpected argument '%1' (try 'vorbix --help')"),
                          arg);

        QString name = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        const bool valueAttached = eq >= 0;
        if (valueAttached) name.truncate(eq);
        if (among(qtOptionsWithValue, name)) {
            if (!valueAttached && ++i >= arguments.size())
                return refuse(
                    translations,
                    QT_TRANSLATE_NOOP("CommandLine", "vorbix: option '%1' needs a value (try 'vorbix --help')"), arg);
            continue;
        }
        if (among(qtFlags, name) && !valueAttached) continue;
        return refuse(translations,
                      QT_TRANSLATE_NOOP("CommandLine", "vorbix: unknown option '%1' (try 'vorbix --help')"), arg);
    }
    return {};
}

QString helpText(const vorbix::Translations* translations)
{
    return text(translations,
                QT_TRANSLATE_NOOP("CommandLine",
                                  "Usage: vorbix [Qt options]\n"
                                  "A casino card game: beat the dealer's card, or go to vorbix on a tie.\n"
                                  "\n"
                                  "  -h, --help     show this help and exit\n"
                                  "      --version  show the version and exit\n"
                                  "\n"
                                  "Qt's usual options are taken too, such as -platform <name> and -style <name>.\n"
                                  "The class registry is $QVPLATFORM_REGISTRY, else ~/.config/qvplatform/classes.ini;\n"
                                  "the card control library beside the program serves where it names none.\n"
                                  "See vorbix(6).\n"));
}

QString versionText()
{
    return QStringLiteral("vorbix " VORBIX_VERSION "\n");
}
