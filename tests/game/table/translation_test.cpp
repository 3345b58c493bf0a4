// The table and its side windows in the player's language: the program's
// translations installed as it installs them, before the window is built.
// German, French and Spanish show their own words on the controls, in the
// menus, the messages and the names a screen reader speaks, with the money
// as the game writes it; their rule lines fit the labels. Any other locale
// keeps the game's English.

#include "tabletestrig.h"

#include "game/table/translations.h"
#include "game/windows/formabout.h"
#include "game/windows/formoptions.h"
#include "game/windows/picturebox.h"
#include "game/windows/tabcontrol.h"
#include "platform/dialogs/inputboxdialog.h"
#include "platform/hosting/controlwidget.h"
#include "ui_formmain.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFile>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTabBar>

using namespace tabletest;

namespace {

// What the table shows in one language, as its translators wrote it.
struct Language {
    const char* locale;
    const char* placeYourBet;
    const char* surrender;
    const char* wagerCaption;
    const char* wagerName; // the WAGER box as a reader hears it
    const char* ruleLine4;
    const char* gameMenu;
    const char* aboutItem;
    const char* attackRefused;
    const char* atmTitle;
    const char* atmPrompt;
    const char* noMoney;
    const char* cashOut; // after one withdrawal of 50
    const char* dealerCard;
    const char* rosesBack;
    const char* brickPicture;
    const char* optionsCaption;
    const char* cardStyleTab;
    const char* okButton;
    const char* aboutCaption;
    const char* cancelButton; // Qt's own, in the input box
};

// clang-format off
const Language german{
    "de_DE",
    "Einsatz setzen", "Aufgeben", "Einsatz:", "Einsatz",
    "     Einsatz zum „Angreifen“", "&Spiel", "Ü&ber Vorbix!",
    "Sie können nicht mehr setzen, als Sie an Bargeld haben! Ihnen bleibt nichts anderes übrig, als aufzugeben.",
    "Eingebauter Geldautomat",
    "Über den Geldautomaten steht Ihnen unbegrenzt Geld zur Verfügung. (Ist das nicht traumhaft?) Bitte geben Sie "
    "an, wie viel Bargeld Sie abheben möchten.",
    "Kein Geld abgehoben.",
    "Jetons einlösen und auszahlen. Sie nehmen $ 150 Dollar mit nach Hause. [Denken Sie daran: Zu Hause schulden Sie "
    "Ihrem Geldautomaten $ 150 Dollar.] Danke, dass Sie „Vorbix!“ gespielt haben. Klicken Sie auf OK, um ein neues "
    "Spiel zu beginnen.",
    "Karte der Bank", "Rosen", "Dunkelrote Backsteinmauer",
    " Optionen …", "Kartenmotiv", "OK", "Über Vorbix!", "Abbrechen"};

const Language french{
    "fr_FR",
    "Miser", "Abandonner", "Mise\u00a0:", "Mise",
    "     «\u00a0attaquer\u00a0», ou bien", "&Partie", "À &propos de Vorbix!",
    "Vous ne pouvez pas miser plus que l’argent dont vous disposez\u00a0! Il ne vous reste plus qu’à abandonner.",
    "Distributeur intégré",
    "Le distributeur met à votre disposition des fonds illimités. (Ça fait rêver, non\u00a0?) Indiquez le montant que "
    "vous souhaitez retirer.",
    "Aucun retrait effectué.",
    "Échange des jetons et encaissement. Vous repartez avec $ 150 dollars. [N’oubliez pas\u00a0: de retour chez vous, "
    "vous devez $ 150 dollars à votre distributeur.] Merci d’avoir joué à «\u00a0Vorbix!\u00a0». Cliquez sur OK pour "
    "commencer une nouvelle partie.",
    "Carte du croupier", "Roses", "Mur de briques rouge foncé",
    " Options…", "Style de cartes", "OK", "À propos de Vorbix!", "Annuler"};

const Language spanish{
    "es_ES",
    "Apostar", "Rendirse", "Apuesta:", "Apuesta",
    "     para «atacar» o bien", "&Juego", "&Acerca de Vorbix!",
    "¡No puede apostar más dinero del que tiene! No le queda más remedio que rendirse.",
    "Cajero integrado",
    "El cajero pone a su disposición fondos ilimitados. (¿A que parece un sueño?) Indique cuánto dinero quiere "
    "retirar.",
    "No se ha retirado dinero.",
    "Cambio de fichas y cobro. Se lleva a casa $ 150 dólares. [Recuerde que, al llegar a casa, debe $ 150 dólares a "
    "su cajero.] Gracias por jugar a «Vorbix!». Pulse Aceptar para empezar una partida nueva.",
    "Carta de la banca", "Rosas", "Pared de ladrillo rojo oscuro",
    " Opciones…", "Estilo de cartas", "Aceptar", "Acerca de Vorbix!", "Cancelar"};
// clang-format on

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The translations are installed before the table is built, as the program
// does: a base constructed before the table's.
class Speaking {
protected:
    explicit Speaking(const char* locale) : translations(QLocale(QString::fromLatin1(locale)))
    {
        translations.install();
    }
    vorbix::Translations translations;
};

template <const Language& L>
struct In {
    static const Language& language() { return L; }
};

template <class Lang>
class TranslatedTable : protected Speaking, public TableRig {
protected:
    TranslatedTable() : Speaking(Lang::language().locale) {}
    const Language& expected() const { return Lang::language(); }
};

using Languages = ::testing::Types<In<german>, In<french>, In<spanish>>;

struct LanguageName {
    template <class Lang>
    static std::string GetName(int)
    {
        return Lang::language().locale;
    }
};

TYPED_TEST_SUITE(TranslatedTable, Languages, LanguageName);

TYPED_TEST(TranslatedTable, ControlsMenusAndReaderNames_speakTheLanguage)
{
    const Language& l = this->expected();
    const Ui::FormMain& ui = this->ui();
    EXPECT_EQ(this->translations.language(), QString::fromLatin1(l.locale).left(2));
    EXPECT_EQ(ui.Command3->text(), text(l.placeYourBet));
    EXPECT_EQ(ui.Command1->text(), text(l.surrender));
    EXPECT_EQ(this->form->Label2(11)->text(), text(l.wagerCaption));
    EXPECT_EQ(this->form->Label2(4)->text(), text(l.ruleLine4));
    EXPECT_EQ(ui.Menu_Game->title(), text(l.gameMenu));
    EXPECT_EQ(ui.Menu_About->text(), text(l.aboutItem));
    // The game's name, its caption and the symbols on the small buttons are
    // the same in every language; so is the money.
    EXPECT_EQ(this->form->windowTitle(), QStringLiteral("Vorbix! [v1.01]"));
    EXPECT_EQ(ui.Command4->text(), QStringLiteral("$"));
    EXPECT_EQ(ui.Command5->text(), QStringLiteral("\\/"));
    EXPECT_EQ(this->text3(), QStringLiteral("$ 5.00"));

    // What a reader hears is in the language too.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ui.Text3)->text(QAccessible::Name), text(l.wagerName));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(this->form->Card(2))->text(QAccessible::Name), text(l.dealerCard));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(ui.Command4)->text(QAccessible::Name), ui.Command4->toolTip());
    EXPECT_NE(ui.Command4->toolTip(), QStringLiteral("Get More Cash"));
}

TYPED_TEST(TranslatedTable, Messages_speakTheLanguage_withTheMoneyAsTheGameWritesIt)
{
    const Language& l = this->expected();
    this->boxes.answer(QStringLiteral("50")).cancel();
    this->ui().Command4->click();
    this->ui().Command4->click();
    this->ui().Command5->click();
    // A tie, and an Attack the cash cannot cover.
    this->form->Cash = 9;
    this->dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    this->form->Timer1_Timer();
    this->ui().Command2->click();

    const auto shown = this->messages();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0].title, text(l.atmTitle));
    EXPECT_EQ(shown[0].text, text(l.atmPrompt));
    EXPECT_EQ(shown[0].defaultAnswer, QStringLiteral("100"));
    EXPECT_EQ(shown[2].title, text(l.atmTitle));
    EXPECT_EQ(shown[2].text, text(l.noMoney));
    EXPECT_EQ(shown[3].title, QStringLiteral("Vorbix!"));
    EXPECT_EQ(shown[3].text, text(l.cashOut));
    EXPECT_EQ(shown[4].title, QStringLiteral("Vorbix!"));
    EXPECT_EQ(shown[4].text, text(l.attackRefused));
}

TYPED_TEST(TranslatedTable, SideWindows_speakTheLanguage)
{
    const Language& l = this->expected();
    vorbix::FormOptions options(*this->form);
    EXPECT_EQ(options.windowTitle(), text(l.optionsCaption));
    EXPECT_EQ(options.SSTab1()->tabText(0), text(l.cardStyleTab));
    EXPECT_EQ(options.Command1()->text(), text(l.okButton));
    EXPECT_EQ(options.QvCardDeck1(5)->accessibleName(), text(l.rosesBack));
    EXPECT_EQ(options.Picture1(vorbix::FormOptions::Brick)->accessibleName(), text(l.brickPicture));

    vorbix::FormAbout about(*this->form);
    EXPECT_EQ(about.windowTitle(), text(l.aboutCaption));
    EXPECT_EQ(about.Command1()->text(), text(l.okButton));
}

// The ATM's box takes its OK and Cancel from Qt's own translations, where
// the system has them.
TYPED_TEST(TranslatedTable, InputBoxButtons_areQtsOwnInTheLanguage)
{
    const Language& l = this->expected();
    const QString qtTranslation = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_")
        + QString::fromLatin1(l.locale).left(2) + QStringLiteral(".qm");
    if (!QFile::exists(qtTranslation))
        GTEST_SKIP() << "Qt's translations are not installed: " << qtTranslation.toStdString();
    platform::InputBoxDialog box(QStringLiteral("prompt"), QStringLiteral("title"), QStringLiteral("100"));
    auto* buttons = box.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), text(l.cancelButton));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Ok)->text().remove(QLatin1Char('&')), text(l.okButton));
}

// The rules are printed over labels of fixed widths, in the window's design:
// every translated line must fit its label. The money captions may close up
// a little, as "WAGER:" does in English, but no more.
TYPED_TEST(TranslatedTable, Texts_fitTheirFixedPlaces)
{
    const auto fits = [](const QLabel* label, double slack) {
        const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
        return advance <= label->width() * slack;
    };
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8}) {
        const QLabel* line = this->form->Label2(i);
        EXPECT_TRUE(fits(line, 1.0)) << "rule line " << i << " \"" << line->text().toStdString() << "\" is "
                                     << QFontMetrics(line->font()).horizontalAdvance(line->text())
                                     << " pixels wide, its label " << line->width();
    }
    for (const QLabel* label : {this->ui().Label1, this->ui().Label3})
        EXPECT_TRUE(fits(label, 1.0)) << label->text().toStdString();
    for (int i : {9, 10, 11}) {
        QFont design = this->form->Label2(i)->font();
        design.setLetterSpacing(QFont::PercentageSpacing, 100);
        const int advance = QFontMetrics(design).horizontalAdvance(this->form->Label2(i)->text());
        EXPECT_LE(advance, this->form->Label2(i)->width() * 1.1) << this->form->Label2(i)->text().toStdString();
    }
    for (const QPushButton* button : {this->ui().Command1, this->ui().Command2, this->ui().Command3})
        EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();

    vorbix::FormOptions options(*this->form);
    const QTabBar* tabs = options.SSTab1()->tabBar();
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_LT(QFontMetrics(tabs->font()).horizontalAdvance(tabs->tabText(i)), tabs->tabRect(i).width() - 8)
            << tabs->tabText(i).toStdString();
    vorbix::FormAbout about(*this->form);
    for (const QLabel* line : about.Picture3()->findChildren<QLabel*>())
        EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()),
                  about.Picture3()->contentsRect().width() - 4)
            << line->text().toStdString();
}

// English is the language the game is written in: an English locale, C and
// a language the game has no translation for all keep every text as it is,
// Qt's buttons too; a regional German finds the German translation, and the
// texts printed before any window are translated as well.
TEST(Translations, EnglishAndUntranslatedLocales_keepTheGamesOwnTexts)
{
    struct Row {
        const char* locale;
        const char* language; // the one taken, empty for the game's own
        const char* attack;
    };
    const Row rows[] = {
        {"en_US", "", "Attack"},      {"en_GB", "", "Attack"},     {"C", "", "Attack"},
        {"it_IT", "", "Attack"},      {"pt_BR", "", "Attack"},     {"de_AT", "de", "Angreifen"},
        {"de_CH", "de", "Angreifen"}, {"fr_CA", "fr", "Attaquer"}, {"es_MX", "es", "Atacar"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale);
        vorbix::Translations translations{QLocale(QString::fromLatin1(row.locale))};
        EXPECT_EQ(translations.language(), QString::fromLatin1(row.language));
        EXPECT_EQ(translations.text("FormMain", "Attack"), QString::fromUtf8(row.attack));
        translations.install();
        EXPECT_EQ(QCoreApplication::translate("FormMain", "Attack"), QString::fromUtf8(row.attack));
        // Qt's own buttons follow only a language the game speaks.
        const bool qtTranslated = !QByteArray(row.language).isEmpty()
            && QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_")
                             + QString::fromLatin1(row.language) + QStringLiteral(".qm"));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel") != QStringLiteral("Cancel"), qtTranslated);
    }
    EXPECT_EQ(QCoreApplication::translate("FormMain", "Attack"), QStringLiteral("Attack"))
        << "the translations leave with their object";
}

class EnglishTable : protected Speaking, public TableRig {
protected:
    EnglishTable() : Speaking("en_US") {}
};

TEST_F(EnglishTable, ShowsTheGamesOwnTexts_byteForByte)
{
    EXPECT_EQ(ui().Command3->text(), QStringLiteral("Place Your Bet"));
    EXPECT_EQ(form->Label2(4)->text(), QStringLiteral("     bet to 'attack', or you "));
    EXPECT_EQ(ui().Menu_About->text(), QStringLiteral("&About Vorbix!"));
    boxes.answer(QStringLiteral("50"));
    ui().Command4->click();
    ui().Command5->click();
    ASSERT_EQ(messages().size(), 2);
    EXPECT_EQ(messages()[0].text,
              QStringLiteral("You have unlimited funds available through the ATM. (How's that for "
                             "a fantasy?)  Please indicate how much cash you want to withdraw."));
    EXPECT_EQ(messages()[1].text,
              QStringLiteral("Changing Up and Cashing Out.  You're taking home $ 150 dollars.  [Keep in mind you owe "
                             "$ 150 dollars to your ATM when you get home.]  Thanks for playing 'Vorbix!'.  Click OK "
                             "to start a new game."));
}

} // namespace
