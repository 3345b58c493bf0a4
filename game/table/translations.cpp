#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace vorbix {

namespace {

const QString gameTranslations = QStringLiteral(":/vorbix/i18n");

bool writtenLanguage(const QString& language)
{
    const QLocale::Language spoken = QLocale(language).language();
    return spoken == QLocale::English || spoken == QLocale::C;
}

} // namespace

Translations::Translations(const QLocale& locale)
{
    for (QString language : locale.uiLanguages()) {
        if (writtenLanguage(language)) return;
        // "de-AT" is looked up as vorbix_de_AT, then vorbix_de.
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        if (game_.load(QStringLiteral("vorbix_") + language, gameTranslations)) {
            language_ = game_.language();
            break;
        }
    }
    if (language_.isEmpty()) return;
    qtLoaded_ = qt_.load(QStringLiteral("qtbase_") + language_, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

QString Translations::text(const char* context, const char* sourceText) const
{
    const QString translated = language_.isEmpty() ? QString() : game_.translate(context, sourceText);
    return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
}

void Translations::install()
{
    if (language_.isEmpty()) return;
    QCoreApplication::installTranslator(&game_);
    if (qtLoaded_) QCoreApplication::installTranslator(&qt_);
}

} // namespace vorbix
