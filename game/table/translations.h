#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace vorbix {

// The game in the player's language: its own translation, compiled into the
// program at build time (":/vorbix/i18n/vorbix_<language>.qm"), and Qt's own
// for the standard buttons of its boxes, from the system's Qt translations.
//
// The language is the first of the locale's user-interface languages (for
// the system's locale Qt reads LANGUAGE, then LC_ALL, LC_MESSAGES and LANG)
// that the game speaks. English, the language the game is written in, counts
// among them: a player who puts English before German gets English. Where
// none is spoken every text stays as written, Qt's too, so that no window
// mixes two languages.
class Translations {
public:
    explicit Translations(const QLocale& locale = QLocale::system());

    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

    // The language of the translation taken ("de", "fr" or "es"), or empty
    // where the game keeps its own texts.
    QString language() const { return language_; }

    // A text of the program's in the language taken, or as written. For the
    // texts wanted before an application object exists, which is what
    // install() needs.
    QString text(const char* context, const char* sourceText) const;

    // Makes the translations the running application's; they stay in use
    // until this object is destroyed.
    void install();

private:
    QString language_;
    QTranslator game_;
    QTranslator qt_;
    bool qtLoaded_ = false;
};

} // namespace vorbix
