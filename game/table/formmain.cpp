#include "formmain.h"

#include "dealsteps.h"
#include "formlook.h"
#include "soundcues.h"
#include "tableaccessibility.h"
#include "tablepictures.h"
#include "tablerules.h"
#include "wagerbar.h"

#include "game/windows/formabout.h"
#include "game/windows/formoptions.h"
#include "ui_formmain.h"

#include "platform/graphics/layoutscale.h"
#include "platform/hosting/controlwidget.h"
#include "platform/multimedia/playbackwait.h"
#include "platform/runtime/numbertext.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>

#include <fontconfig/fontconfig.h>

#include <future>
#include <utility>

using platform::Money_Text;
using platform::Number_Text;
using vorbix::setFillColor;
using vorbix::setTextColor;
namespace rules = vorbix::rules;

namespace {

// The game's name, the same in every language.
const QString vorbixTitle = QStringLiteral("Vorbix!");
const char* const atmTitle = QT_TRANSLATE_NOOP("FormMain", "Built-In ATM");
//: "CASH box": the box captioned "CASH:"; name it by that caption's translation.
const char* const noMoreThanCash = QT_TRANSLATE_NOOP(
    "FormMain",
    "You can not wager more than the total amount of cash you have!  If you need more cash, press the ATM button "
    "(it's the dollar sign next to the CASH box) to get more.");

} // namespace

FormMain::FormMain(QWidget* parent) : FormMain(Services{}, parent) {}

FormMain::FormMain(Services services, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::make_unique<Ui::FormMain>()),
      services_(vorbix::withRealServices(std::move(services)))
{
    // Decoding the pictures needs no widget and is the longest such step, so
    // it runs on another thread while the window's controls are built.
    std::future<vorbix::TablePictures> pictures = std::async(std::launch::async, &vorbix::decodeTablePictures);
    // The first text box reads the system's font configuration, which the
    // form cannot do without; it is read on another thread meanwhile this one
    // loads the card control's library, which the cards cannot do without.
    std::future<void> fonts = std::async(std::launch::async, [] { FcInit(); });
    vorbix::loadCardLibrary();
    fonts.get();
    ui_->setupUi(this);
    setUpWindow(pictures.get());
    setUpCards();
    connectHandlers();
    vorbix::nameTableForReaders(*this);

    Timer1.setInterval(100);
    Timer1.start();
    Timer2.setInterval(0);
}

FormMain::~FormMain() = default;

void FormMain::setUpWindow(const vorbix::TablePictures& pictures)
{
    // A fixed frame with the system menu and the close button only. It stays a
    // plain top-level window, so it keeps its task-bar entry: on Linux the only
    // window of a program must remain reachable from the task bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowIcon(vorbix::windowIcon(pictures));

    label2_ = {ui_->Label2_0, ui_->Label2_1, ui_->Label2_2, ui_->Label2_3, ui_->Label2_4,  ui_->Label2_5,
               ui_->Label2_6, ui_->Label2_7, ui_->Label2_8, ui_->Label2_9, ui_->Label2_10, ui_->Label2_11};
    line1_ = {ui_->Line1_0, ui_->Line1_1};

    background_ = vorbix::tablePicture(pictures);
    tablePainter_ = new vorbix::TablePainter(ui_->centralwidget, background_);

    vorbix::layOutForm(*ui_);
    vorbix::applyFormLook(*ui_);
    // The logo as the screen shows it: its own pixels at the design's
    // density, else its art for the screen's.
    ui_->Picture1->setPixmap(QPixmap::fromImage(
        vorbix::titleLogo(pictures).shown(platform::layoutScale(), ui_->Picture1->devicePixelRatioF())));
}

void FormMain::setUpCards()
{
    cards_.create(ui_->centralwidget,
                  {nullptr, ui_->Card_1, ui_->Card_2, ui_->Card_3, ui_->Card_4, ui_->Card_5, ui_->Card_6, ui_->Card_7,
                   ui_->Card_8});
    for (int index = 1; index <= 8; ++index)
        connect(Card(index), &platform::ControlWidget::clicked, this, [this, index] { Card_Click(index); });
}

void FormMain::connectHandlers()
{
    connect(ui_->Command1, &QPushButton::clicked, this, &FormMain::Command1_Click);
    connect(ui_->Command2, &QPushButton::clicked, this, &FormMain::Command2_Click);
    connect(ui_->Command3, &QPushButton::clicked, this, &FormMain::Command3_Click);
    connect(ui_->Command4, &QPushButton::clicked, this, &FormMain::Command4_Click);
    connect(ui_->Command5, &QPushButton::clicked, this, &FormMain::Command5_Click);
    wagerBar_ = new vorbix::WagerBar(ui_->VScroll1);
    connect(ui_->VScroll1, &QScrollBar::valueChanged, this, &FormMain::VScroll1_Change);
    connect(&Timer1, &QTimer::timeout, this, &FormMain::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &FormMain::Timer2_Timer);
    // A chosen menu item acts once the choice is over, on the next pass of
    // the event loop, however it was chosen: with the mouse or the keyboard
    // the menu has closed by then, and a screen reader's action on the item
    // has had its answer. Run inside the reader's call, a modal box or window
    // would keep the reader waiting and unable to read it.
    connect(ui_->Menu_New, &QAction::triggered, this, &FormMain::Menu_New_Click, Qt::QueuedConnection);
    connect(ui_->Menu_Options, &QAction::triggered, this, &FormMain::Menu_Options_Click, Qt::QueuedConnection);
    connect(ui_->Menu_Exit, &QAction::triggered, this, &FormMain::Menu_Exit_Click, Qt::QueuedConnection);
    connect(ui_->Menu_About, &QAction::triggered, this, &FormMain::Menu_About_Click, Qt::QueuedConnection);
}

void FormMain::Form_Load()
{
    Wager = rules::startingWager;
    Cash = rules::startingCash;
    Won = 0;
    ATM_Debt = rules::startingDebt;

    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    show();
    // The first thing to do is to bet, not to read the WON box.
    ui_->Command3->setFocus();

    Update_for_Deal();
    cards_.turnAllFaceDown();
    Dealing = 0;
    Deal_Step = vorbix::StepBeforeFirstRound;

    services_.player->setNotify(false);
    services_.player->setWait(true);
    services_.player->setShareable(false);
    services_.player->setDeviceType(QStringLiteral("WaveAudio"));
    services_.player->setFileName(soundPath(QString::fromLatin1(vorbix::cueFileName(vorbix::CueBetAccepted))));
    // Opening the sound starts the sound device, which the first frame does
    // not need: it opens once the window's first frame is painted (event).
    soundWaiting_ = true;
}

bool FormMain::event(QEvent* event)
{
    if (event->type() == QEvent::Paint && soundWaiting_) QTimer::singleShot(0, this, &FormMain::openWaitingSound);
    return QMainWindow::event(event);
}

void FormMain::openWaitingSound()
{
    if (!std::exchange(soundWaiting_, false)) return;
    services_.player->setCommand(QStringLiteral("Open"));
}

void FormMain::setMoneyBoxes()
{
    showWon();
    showCash();
    showWager();
}

void FormMain::showWon()
{
    ui_->Text1->setText(Money_Text(Won));
}

void FormMain::showCash()
{
    ui_->Text2->setText(Money_Text(Cash));
}

void FormMain::showWager()
{
    ui_->Text3->setText(Money_Text(Wager));
}

void FormMain::Update_for_Deal()
{
    Cash = Cash + Won;
    setMoneyBoxes();
    Won = 0;
}

int FormMain::cardValue(int index) const
{
    return cards_.value(index);
}

int FormMain::cardSuit(int index) const
{
    return cards_.suit(index);
}

int FormMain::Get_a_Card()
{
    for (;;) {
        const rules::CardFace drawn = rules::cardOfDraw(services_.random->next());
        Card_Suit = drawn.suit;
        std::array<rules::CardFace, 9> table{};
        for (int index = 1; index <= 8; ++index)
            table[static_cast<std::size_t>(index)] = {cardSuit(index), cardValue(index)};
        if (!rules::heldByTable(drawn, table)) return drawn.value;
    }
}

void FormMain::setBettingEnabled(bool on)
{
    ui_->Command3->setEnabled(on);
    ui_->Command4->setEnabled(on);
    ui_->Command5->setEnabled(on);
    ui_->VScroll1->setEnabled(on);
}

void FormMain::Deal()
{
    setBettingEnabled(false);
    services_.random->reseed(services_.clock->secondsSinceMidnight());
    cards_.setAllVisible(false);
    Dealing = 1;
}

void FormMain::messageBox(const QString& text, const QString& title)
{
    Sound_Play(vorbix::CueMessage);
    services_.boxes->messageBox(text, title);
}

void FormMain::Command3_Click()
{
    if (rules::betRefused(Wager, Cash)) {
        messageBox(tr(noMoreThanCash), vorbixTitle);
        return;
    }
    Sound_Play(vorbix::CueBetAccepted);
    Deal();
}

void FormMain::dealFaceUp(int index)
{
    Sound_Play(vorbix::CueCardDealt);
    const int value = Get_a_Card();
    cards_.showFace(index, Card_Suit, value);
}

void FormMain::dealFaceDown(int index)
{
    Sound_Play(vorbix::CueCardDealt);
    cards_.showBack(index);
}

void FormMain::Timer1_Timer()
{
    if (Dealing == 0) return;
    if (const std::optional<vorbix::CardDeal> deal = vorbix::cardDealtAt(Deal_Step)) {
        if (deal->faceUp) dealFaceUp(deal->card);
        else dealFaceDown(deal->card);
        Deal_Step = deal->next;
        return;
    }
    switch (Deal_Step) {
    case vorbix::StepBeforeFirstRound: break;
    case vorbix::StepTieTest: Check_for_Vorbix(); return;
    case vorbix::StepScoreVorbixRound: Do_Score(); return;
    case vorbix::StepCloseRound: {
        // The focus on Attack or Surrender would pass on to whatever follows
        // them once they are disabled; the next thing to do is to bet.
        const QWidget* focused = focusWidget();
        const bool choiceFocused = focused == ui_->Command1 || focused == ui_->Command2;
        setBettingEnabled(true);
        if (choiceFocused) ui_->Command3->setFocus();
        ui_->Command1->setEnabled(false);
        ui_->Command2->setEnabled(false);
        Dealing = 0;
        Deal_Step = vorbix::StepBeforeFirstRound;
        Update_for_Deal();
        break;
    }
    default: return;
    }
    // The closing rule: between rounds the sequence rests at the first card.
    if (Deal_Step == vorbix::StepBeforeFirstRound) Deal_Step = vorbix::StepPlayerCard;
}

void FormMain::Check_for_Vorbix()
{
    if (cardValue(1) == cardValue(2)) {
        ui_->Command2->setEnabled(true);
        ui_->Command1->setEnabled(true);
    } else {
        Do_Score();
    }
}

void FormMain::Command2_Click()
{
    if (rules::attackRefused(Wager, Cash)) {
        messageBox(tr("You can not wager more than the total amount of cash you have!  You have no "
                      "choice but to surrender."),
                   vorbixTitle);
        return;
    }
    Wager = 2 * Wager;
    showWager();
    Deal_Step = vorbix::StepPlayerFirstBack;
}

void FormMain::Command1_Click()
{
    Cash = Cash - rules::surrenderCharge(Wager);
    showWager();
    Deal_Step = vorbix::StepCloseRound;
}

void FormMain::Do_Score()
{
    Won = 0;
    const rules::ScoredCards scored = rules::scoredCards(Deal_Step);
    const rules::Settlement settlement =
        rules::settle(scored.vorbixRound, Wager, cardValue(scored.playerCard), cardValue(scored.dealerCard));
    if (settlement.playerWins) {
        Sound_Play(vorbix::CueRoundWon);
        Won = settlement.won;
        Blink_Count = 0;
        Timer2.start(50);
    } else {
        Sound_Play(vorbix::CueRoundLost);
        Cash = Cash - settlement.loss;
    }
    Wager = settlement.wagerAfter;
    showWager();
    Deal_Step = vorbix::StepCloseRound;
}

void FormMain::Timer2_Timer()
{
    Blink_Count = static_cast<qint16>(Blink_Count + 1);
    if (rules::blinkOver(Blink_Count)) {
        Timer2.stop();
        Timer2.setInterval(0);
        return;
    }
    QFont font = Label2(9)->font();
    font.setBold(!font.bold());
    Label2(9)->setFont(font);
}

void FormMain::VScroll1_Change()
{
    const double t = rules::wagerAtPosition(ui_->VScroll1->value());
    if (rules::wagerRefused(t, Cash)) {
        // One press, one refusal: the bar is let go before the box opens.
        wagerBar_->letGo();
        messageBox(tr(noMoreThanCash), vorbixTitle);
        const std::optional<int> position = rules::positionForCash(Cash);
        if (!position) {
            // No position can stand for a wager within Cash: rest at the
            // lowest wager and leave Wager as it is, without a second pass
            // that would refuse again.
            const QSignalBlocker quiet(ui_->VScroll1);
            ui_->VScroll1->setValue(ui_->VScroll1->maximum());
            return;
        }
        ui_->VScroll1->setValue(*position);
        return;
    }
    Wager = rules::wagerAtPosition(ui_->VScroll1->value());
    showWager();
}

void FormMain::Command4_Click()
{
    const QString answer = services_.boxes->inputBox(
        tr("You have unlimited funds available through the ATM. (How's that for a fantasy?)  Please "
           "indicate how much cash you want to withdraw."),
        tr(atmTitle), Number_Text(100).trimmed());
    const std::optional<rules::Withdrawal> withdrawal = rules::withdraw(answer, ATM_Debt, Cash);
    if (!withdrawal) {
        messageBox(tr("No money withdrawn."), tr(atmTitle));
        return;
    }
    ATM_Debt = withdrawal->debt;
    Cash = withdrawal->cash;
    showCash();
}

void FormMain::cashOut()
{
    Sound_Play(vorbix::CueMessage);
    //: %1 is the cash taken home and %2 the debt to the ATM, as the game writes
    //: numbers (" 150", with the blank of a positive number), after "$".
    services_.boxes->messageBox(
        tr("Changing Up and Cashing Out.  You're taking home $%1 dollars.  [Keep in mind you owe $%2 dollars to your "
           "ATM when you get home.]  Thanks for playing 'Vorbix!'.  Click OK to start a new game.")
            .arg(Number_Text(Cash), Number_Text(ATM_Debt)),
        vorbixTitle);
    Wager = rules::startingWager;
    Cash = rules::startingCash;
    Won = 0;
    ATM_Debt = rules::startingDebt;
    setMoneyBoxes();
}

void FormMain::Command5_Click()
{
    cashOut();
}

void FormMain::Menu_New_Click()
{
    cashOut();
}

// Table cards raise their clicks, but the game takes none: a card click that
// moved the sequence on would skip the dealing of a vorbix card and score the
// round on a card left from an earlier round.
void FormMain::Card_Click(int /*Index*/) {}

QString FormMain::soundPath(const QString& fileName) const
{
    // The player reads "\" as a path separator; a doubled separator (a
    // program at the root) reads as one.
    return services_.soundFolder + QLatin1Char('\\') + fileName;
}

void FormMain::Sound_Play(qint16 s)
{
    // A cue opens its own sound; the start sound no longer waits to be opened.
    soundWaiting_ = false;
    if (const char* file = vorbix::cueFileName(s)) {
        services_.player->setCommand(QStringLiteral("Close"));
        services_.player->setFileName(soundPath(QString::fromLatin1(file)));
        services_.player->setCommand(QStringLiteral("Open"));
        services_.player->setCommand(QStringLiteral("Play"));
    }
    if (!vorbix::cueWaitsForItsEnd(s)) return;
    // The bet and dealing cues hold the thread until their sound has ended,
    // which paces the dealing; the wait sleeps between its looks.
    platform::waitUntilEqual(*services_.player);
}

void FormMain::Menu_Options_Click()
{
    // The hourglass shows while the options window loads; its load handler
    // gives the pointer back.
    setCursor(Qt::WaitCursor);
    auto* window = new vorbix::FormOptions(*this, this);
    optionsWindow_ = window;
    window->exec();
    delete window;
}

void FormMain::Menu_About_Click()
{
    auto* window = new vorbix::FormAbout(*this, this);
    aboutWindow_ = window;
    window->exec();
    delete window;
}

platform::ControlWidget* FormMain::card(int number)
{
    return cards_.find(number);
}

void FormMain::setBackgroundPicture(const vorbix::DensePicture& picture)
{
    background_ = picture;
    tablePainter_->setPicture(picture);
}

void FormMain::setLabel1Color(const QColor& color)
{
    setTextColor(ui_->Label1, color);
}

void FormMain::setLabel2Color(int index, const QColor& color)
{
    if (index >= 0 && index < static_cast<int>(label2_.size()))
        setTextColor(label2_[static_cast<std::size_t>(index)], color);
}

QColor FormMain::label2Color(int index) const
{
    if (index < 0 || index >= static_cast<int>(label2_.size())) return {};
    return label2_[static_cast<std::size_t>(index)]->palette().color(QPalette::WindowText);
}

void FormMain::setLine2Color(const QColor& color)
{
    setFillColor(ui_->Line2, color);
}

void FormMain::setDefaultMousePointer()
{
    unsetCursor();
}

void FormMain::Menu_Exit_Click()
{
    // Ends the program at once: no unload handling, so the sound player is
    // not sent its Close.
    hide();
    QCoreApplication::exit(0);
}

void FormMain::Form_Unload(int& /*Cancel*/)
{
    delete aboutWindow_;
    delete optionsWindow_;
    soundWaiting_ = false;
    services_.player->setCommand(QStringLiteral("Close"));
}

void FormMain::closeEvent(QCloseEvent* event)
{
    int Cancel = 0;
    Form_Unload(Cancel);
    event->accept();
}

void FormMain::keyPressEvent(QKeyEvent* event)
{
    // Enter presses the default button, "Place Your Bet", when it is enabled;
    // on another button it presses that one, and otherwise it does nothing.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* target = focused && focused != ui_->Command3 ? focused : ui_->Command3;
        if (target->isEnabled() && target->isVisible()) target->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
