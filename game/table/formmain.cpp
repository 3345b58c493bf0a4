#include "formmain.h"
#include "formlook.h"
#include "tableaccessibility.h"

#include "game/windows/formabout.h"
#include "game/windows/formoptions.h"
#include "ui_formmain.h"

#include "platform/dialogs/modalboxes.h"
#include "platform/hosting/classlookup.h"
#include "platform/graphics/bmpcodec.h"
#include "platform/graphics/syscolors.h"
#include "platform/hosting/controlwidget.h"
#include "platform/multimedia/multimediaplayer.h"
#include "platform/multimedia/playbackwait.h"
#include "platform/runtime/numberreading.h"
#include "platform/runtime/numbertext.h"
#include "platform/runtime/programfolder.h"
#include "platform/runtime/randomsource.h"
#include "platform/runtime/rounding.h"
#include "platform/runtime/timeofday.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLayout>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QScrollBar>

#include <fontconfig/fontconfig.h>

#include <cfloat>
#include <future>
#include <cmath>

using platform::Money_Text;
using platform::Number_Text;
using vorbix::setFillColor;
using vorbix::setTextColor;

Q_LOGGING_CATEGORY(lcTable, "vorbix.table", QtWarningMsg)

const QString FormMain::cardClassId = QStringLiteral("{42674AEA-87BE-101C-ABBC-00AA00A25549}");

namespace {

// The table's embedded resources. The table lives in a library that the
// program and the tests link alike, so the resources are found by their fixed
// paths under the program module's prefix rather than through the handle of
// whichever program is running.
const QString tablePictureResource = QStringLiteral(":/vorbix/bitmap/1");
const QString titleLogoResource = QStringLiteral(":/vorbix/bitmap/2");
const QString windowIconResource = QStringLiteral(":/vorbix/picture/1");
const QString cardBytesResource = QStringLiteral(":/vorbix/data/101");

const QString vorbixTitle = QStringLiteral("Vorbix!");
const QString atmTitle = QStringLiteral("Built-In ATM");
const QString noMoreThanCash = QStringLiteral(
    "You can not wager more than the total amount of cash you have!  If you need more cash, press the ATM button "
    "(it's the dollar sign next to the CASH box) to get more.");

// The cue files, by cue number 1 to 7.
constexpr const char* cueFiles[] = {nullptr,     "START.WAV", "DEAL.WAV", "PULL.WAV",
                                    "NOTIFY.WAV", "WIN.WAV",   "LOSE.WAV", "MSG.WAV"};

// A scroll bar reports a press on an arrow or in its track as the button goes
// down, and steps again and again for as long as it stays down. A modal box
// opened from that report takes the mouse, so the bar would never see the
// release and would go on stepping behind the box and after it. Giving the
// bar its release first ends the press: no repeat, no pressed look, and a
// dragged thumb is let go where it stands. A bar that is not pressed takes
// no notice.
void releaseScrollBar(QScrollBar* bar)
{
    const QPointF centre = QRectF(bar->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, centre, bar->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
}

} // namespace

// Paints the table picture unscaled from the top-left corner of the client
// area, under every control.
class TablePainter final : public QObject {
public:
    TablePainter(QWidget* surface, QImage picture) : QObject(surface), surface_(surface), picture_(std::move(picture))
    {
        surface->installEventFilter(this);
    }

    void setPicture(const QImage& picture)
    {
        picture_ = picture;
        surface_->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            QPainter painter(static_cast<QWidget*>(watched));
            painter.drawImage(0, 0, picture_);
        }
        return false;
    }

private:
    QWidget* surface_;
    QImage picture_;
};

FormMain::FormMain(QWidget* parent) : FormMain(Services{}, parent) {}

FormMain::FormMain(Services services, QWidget* parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::FormMain>()),
      player_(services.player ? std::move(services.player) : std::make_unique<platform::MultimediaPlayer>()),
      soundFolder_(services.soundFolder.isEmpty() ? platform::programFolder() : services.soundFolder)
{
    // Decoding the pictures needs no widget and is the longest such step, so
    // it runs on another thread while the window's controls are built.
    std::future<Pictures> pictures = std::async(std::launch::async, &FormMain::decodePictures);
    // The first text box reads the system's font configuration, which the
    // form cannot do without; it is read on another thread meanwhile this one
    // loads the card control's library, which the cards cannot do without.
    std::future<void> fonts = std::async(std::launch::async, [] { FcInit(); });
    loadCardLibrary();
    fonts.get();
    ui->setupUi(this);
    setUpWindow(pictures.get());
    setUpCards();
    connectHandlers();
    vorbix::nameTableForReaders(*this);

    Timer1.setInterval(100);
    Timer1.start();
    Timer2.setInterval(0);
}

FormMain::~FormMain() = default;

namespace {

// A bitmap picture of the program's resources. Our own BMP reader decodes a
// whole row at a time, several times faster than Qt's image plug-in; what it
// does not read is left to Qt's.
QImage decodeBitmapResource(const QString& path)
{
    // Read in place: the resources are stored uncompressed, so this copies
    // nothing.
    const QResource resource(path);
    platform::BmpImage image;
    if (resource.isValid()
        && platform::loadBmp(resource.uncompressedData(), image) == platform::BmpError::None)
        return image.bitmap.image();
    return QImage(path);
}

} // namespace

FormMain::Pictures FormMain::decodePictures()
{
    Pictures pictures;
    pictures.table = decodeBitmapResource(tablePictureResource);
    pictures.title = decodeBitmapResource(titleLogoResource);
    // Read with its format named: by contents alone, Qt would start the MIME
    // database to find out what the file is.
    QImageReader icon(windowIconResource, "ico");
    for (int i = 0; i < icon.imageCount(); ++i) {
        if (i > 0 && !icon.jumpToNextImage()) break;
        const QImage size = icon.read();
        if (!size.isNull()) pictures.icon.append(size);
    }
    return pictures;
}

void FormMain::setUpWindow(const Pictures& pictures)
{
    // A fixed frame with the system menu and the close button only. It stays a
    // plain top-level window, so it keeps its task-bar entry: on Linux the only
    // window of a program must remain reachable from the task bar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    QIcon icon;
    for (const QImage& size : pictures.icon) icon.addPixmap(QPixmap::fromImage(size));
    setWindowIcon(icon);

    label2_ = {ui->Label2_0, ui->Label2_1, ui->Label2_2, ui->Label2_3, ui->Label2_4,  ui->Label2_5,
               ui->Label2_6, ui->Label2_7, ui->Label2_8, ui->Label2_9, ui->Label2_10, ui->Label2_11};
    line1_ = {ui->Line1_0, ui->Line1_1};

    background_ = pictures.table;
    tablePainter_ = new TablePainter(ui->centralwidget, background_);

    vorbix::applyFormLook(*ui);
    ui->Picture1->setPixmap(QPixmap::fromImage(pictures.title));
}

void FormMain::loadCardLibrary()
{
    // A failure shows again, with its reason, when the cards are created.
    platform::CLSID clsid;
    if (platform::succeeded(platform::classIdFromString(cardClassId, &clsid))) platform::loadClassLibrary(clsid);
}

void FormMain::setUpCards()
{
    QFile file(cardBytesResource);
    QByteArray stored;
    if (file.open(QIODevice::ReadOnly)) stored = file.readAll();
    else qCWarning(lcTable) << "the table cards' stored data is missing";

    QWidget* const places[9] = {nullptr,     ui->Card_1, ui->Card_2, ui->Card_3, ui->Card_4,
                                ui->Card_5, ui->Card_6, ui->Card_7, ui->Card_8};
    for (int index = 1; index <= 8; ++index) {
        QWidget* place = places[index];
        auto* card = new platform::ControlWidget(ui->centralwidget);
        card->setObjectName(QStringLiteral("Card"));
        card->setIndex(index);
        card->setGeometry(place->geometry());
        card->stackUnder(place);
        if (!card->setControl(cardClassId, stored))
            qCWarning(lcTable) << "table card" << index << "could not be created:" << card->lastError().description;
        delete place;
        cards_[index] = card;
        connect(card, &platform::ControlWidget::clicked, this, [this, index] { Card_Click(index); });
    }
}

void FormMain::connectHandlers()
{
    connect(ui->Command1, &QPushButton::clicked, this, &FormMain::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &FormMain::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &FormMain::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &FormMain::Command4_Click);
    connect(ui->Command5, &QPushButton::clicked, this, &FormMain::Command5_Click);
    connect(ui->VScroll1, &QScrollBar::valueChanged, this, &FormMain::VScroll1_Change);
    connect(&Timer1, &QTimer::timeout, this, &FormMain::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &FormMain::Timer2_Timer);
    // A chosen menu item acts once the choice is over, on the next pass of
    // the event loop, however it was chosen: with the mouse or the keyboard
    // the menu has closed by then, and a screen reader's action on the item
    // has had its answer. Run inside the reader's call, a modal box or window
    // would keep the reader waiting and unable to read it.
    connect(ui->Menu_New, &QAction::triggered, this, &FormMain::Menu_New_Click, Qt::QueuedConnection);
    connect(ui->Menu_Options, &QAction::triggered, this, &FormMain::Menu_Options_Click, Qt::QueuedConnection);
    connect(ui->Menu_Exit, &QAction::triggered, this, &FormMain::Menu_Exit_Click, Qt::QueuedConnection);
    connect(ui->Menu_About, &QAction::triggered, this, &FormMain::Menu_About_Click, Qt::QueuedConnection);
}

void FormMain::Form_Load()
{
    Wager = 5;
    Cash = 100;
    Won = 0;
    ATM_Debt = 100.0f;

    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    show();

    Update_for_Deal();
    for (int index = 1; index <= 8; ++index) Card(index)->setProperty("Value", 0);
    Dealing = 0;
    Deal_Step = 0;

    player_->setNotify(false);
    player_->setWait(true);
    player_->setShareable(false);
    player_->setDeviceType(QStringLiteral("WaveAudio"));
    player_->setFileName(soundPath(QString::fromLatin1(cueFiles[1])));
    player_->setCommand(QStringLiteral("Open"));
}

void FormMain::Update_for_Deal()
{
    Cash = Cash + Won;
    ui->Text1->setText(Money_Text(Won));
    ui->Text2->setText(Money_Text(Cash));
    ui->Text3->setText(Money_Text(Wager));
    Won = 0;
}

int FormMain::cardValue(int index) const { return Card(index)->property("Value").toInt(); }

int FormMain::cardSuit(int index) const { return Card(index)->property("Suit").toInt(); }

int FormMain::Get_a_Card()
{
    for (;;) {
        const float n = std::floor(platform::randomSource().next() * 52.0f + 1.0f);
        const int drawn = static_cast<int>(n);
        Card_Suit = (drawn - 1) / 13;
        const int value = drawn - 13 * Card_Suit;
        bool held = false;
        for (int index = 1; index <= 6 && !held; ++index)
            held = cardValue(index) == value && cardSuit(index) == Card_Suit;
        if (!held) return value;
    }
}

void FormMain::setBettingEnabled(bool on)
{
    ui->Command3->setEnabled(on);
    ui->Command4->setEnabled(on);
    ui->Command5->setEnabled(on);
    ui->VScroll1->setEnabled(on);
}

void FormMain::setCardsVisible(bool visible)
{
    for (int index = 1; index <= 8; ++index) Card(index)->setProperty("Visible", visible);
}

void FormMain::Deal()
{
    setBettingEnabled(false);
    platform::randomSource().reseed(platform::timeOfDay().secondsSinceMidnight());
    setCardsVisible(false);
    Dealing = 1;
}

void FormMain::messageBox(const QString& text, const QString& title)
{
    Sound_Play(7);
    platform::modalBoxes().messageBox(text, title);
}

void FormMain::Command3_Click()
{
    if (Wager > Cash || Cash <= 0) {
        messageBox(noMoreThanCash, vorbixTitle);
        return;
    }
    Sound_Play(1);
    Deal();
}

void FormMain::dealFaceUp(int index)
{
    Sound_Play(2);
    const int value = Get_a_Card();
    Card(index)->setProperty("Suit", Card_Suit);
    Card(index)->setProperty("Value", value);
    Card(index)->setProperty("Visible", true);
}

void FormMain::dealFaceDown(int index)
{
    Sound_Play(2);
    Card(index)->setProperty("Value", 0);
    Card(index)->setProperty("Visible", true);
}

void FormMain::Timer1_Timer()
{
    if (Dealing == 0) return;
    switch (Deal_Step) {
    case 0:
        break;
    case 1: dealFaceUp(1); Deal_Step = 2; return;
    case 2: dealFaceUp(2); Deal_Step = 3; return;
    case 3: Check_for_Vorbix(); return;
    case 4: dealFaceDown(3); Deal_Step = 5; return;
    case 5: dealFaceDown(4); Deal_Step = 6; return;
    case 6: dealFaceUp(5); Deal_Step = 7; return;
    case 7: dealFaceDown(6); Deal_Step = 8; return;
    case 8: dealFaceDown(7); Deal_Step = 9; return;
    case 9: dealFaceUp(8); Deal_Step = 10; return;
    case 10: Do_Score(); return;
    case 11:
        setBettingEnabled(true);
        ui->Command1->setEnabled(false);
        ui->Command2->setEnabled(false);
        Dealing = 0;
        Deal_Step = 0;
        Update_for_Deal();
        break;
    default:
        return;
    }
    // The closing rule: between rounds the sequence rests at step 1.
    if (Deal_Step == 0) Deal_Step = 1;
}

void FormMain::Check_for_Vorbix()
{
    if (cardValue(1) == cardValue(2)) {
        ui->Command2->setEnabled(true);
        ui->Command1->setEnabled(true);
    } else {
        Do_Score();
    }
}

void FormMain::Command2_Click()
{
    if (2 * Wager > Cash) {
        messageBox(QStringLiteral("You can not wager more than the total amount of cash you have!  You have no "
                                  "choice but to surrender."),
                   vorbixTitle);
        return;
    }
    Wager = 2 * Wager;
    ui->Text3->setText(Money_Text(Wager));
    Deal_Step = 4;
}

void FormMain::Command1_Click()
{
    const double half = Wager / 2;
    const double charge = std::trunc(half) + (half != std::trunc(half) ? 1 : 0);
    Cash = Cash - charge;
    ui->Text3->setText(Money_Text(Wager));
    Deal_Step = 11;
}

void FormMain::Do_Score()
{
    Won = 0;
    double Loss = 0;
    const int Vorbix_Round = Deal_Step > 3 ? 1 : 0;
    const int P = cardValue(Vorbix_Round ? 5 : 1);
    const int D = cardValue(Vorbix_Round ? 8 : 2);
    // The Ace ranks above the King; of two equal values only a pair of Aces
    // goes to the player.
    const int Player_Wins = (P > D) ? (D != 1 ? 1 : 0) : (P == 1 ? 1 : 0);

    if (Player_Wins == 1) {
        Sound_Play(5);
        if (Vorbix_Round == 0) Won = Wager;
        else if (P != D) Won = Wager / 2;
        Blink_Count = 0;
        Timer2.start(50);
    } else {
        Sound_Play(6);
        if (Vorbix_Round == 0 || P != D) Loss = Wager;
        Cash = Cash - Loss;
    }
    if (Vorbix_Round == 1) Wager = Wager / 2;
    ui->Text3->setText(Money_Text(Wager));
    Deal_Step = 11;
}

void FormMain::Timer2_Timer()
{
    Blink_Count = static_cast<qint16>(Blink_Count + 1);
    if (Blink_Count > 20) {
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
    const double t = 501 - ui->VScroll1->value();
    if (t > Cash) {
        // One press, one refusal: the bar is let go before the box opens.
        releaseScrollBar(ui->VScroll1);
        messageBox(noMoreThanCash, vorbixTitle);
        if (Cash < 1) {
            // No position can stand for a wager within Cash: rest at the
            // lowest wager and leave Wager as it is, without a second pass
            // that would refuse again.
            const QSignalBlocker quiet(ui->VScroll1);
            ui->VScroll1->setValue(ui->VScroll1->maximum());
            return;
        }
        // Rounds half to even, as the scroll bar's position is set.
        ui->VScroll1->setValue(static_cast<int>(std::nearbyint(501 - Cash)));
        return;
    }
    Wager = 501 - ui->VScroll1->value();
    ui->Text3->setText(Money_Text(Wager));
}

void FormMain::Command4_Click()
{
    const QString answer = platform::modalBoxes().inputBox(
        QStringLiteral("You have unlimited funds available through the ATM. (How's that for a fantasy?)  Please "
                       "indicate how much cash you want to withdraw."),
        atmTitle, Number_Text(100).trimmed());
    const QString noMoney = QStringLiteral("No money withdrawn.");
    if (answer.isEmpty()) {
        messageBox(noMoney, atmTitle);
        return;
    }
    const platform::NumberReading reading = platform::readNumber(answer);
    const double n = platform::roundDown(reading.value);
    // An amount the money cannot hold is refused like an empty answer: the
    // debt must stay a finite single-precision number and the cash finite.
    const double debt = static_cast<double>(ATM_Debt) + n;
    const double cash = Cash + n;
    if (reading.outOfRange || !std::isfinite(debt) || std::fabs(debt) > FLT_MAX || !std::isfinite(cash)) {
        messageBox(noMoney, atmTitle);
        return;
    }
    ATM_Debt = static_cast<float>(debt);
    Cash = cash;
    ui->Text2->setText(Money_Text(Cash));
}

void FormMain::cashOut()
{
    Sound_Play(7);
    platform::modalBoxes().messageBox(
        QStringLiteral("Changing Up and Cashing Out.  You're taking home $") + Number_Text(Cash) +
            QStringLiteral(" dollars.  [Keep in mind you owe $") + Number_Text(ATM_Debt) +
            QStringLiteral(" dollars to your ATM when you get home.]  Thanks for playing 'Vorbix!'.  Click OK to "
                           "start a new game."),
        vorbixTitle);
    Wager = 5;
    Cash = 100;
    Won = 0;
    ATM_Debt = 100.0f;
    ui->Text1->setText(Money_Text(Won));
    ui->Text2->setText(Money_Text(Cash));
    ui->Text3->setText(Money_Text(Wager));
}

void FormMain::Command5_Click() { cashOut(); }

void FormMain::Menu_New_Click() { cashOut(); }

// Table cards raise their clicks, but the game takes none: a card click that
// moved the sequence on would skip the dealing of a vorbix card and score the
// round on a card left from an earlier round.
void FormMain::Card_Click(int /*Index*/) {}

QString FormMain::soundPath(const QString& fileName) const
{
    // The player reads "\" as a path separator; a doubled separator (a
    // program at the root) reads as one.
    return soundFolder_ + QLatin1Char('\\') + fileName;
}

void FormMain::Sound_Play(qint16 s)
{
    if (s >= 1 && s <= 7) {
        player_->setCommand(QStringLiteral("Close"));
        player_->setFileName(soundPath(QString::fromLatin1(cueFiles[s])));
        player_->setCommand(QStringLiteral("Open"));
        player_->setCommand(QStringLiteral("Play"));
    }
    if (s == 5 || s == 6 || s == 7) return;
    // The bet and dealing cues hold the thread until their sound has ended,
    // which paces the dealing; the wait sleeps between its looks.
    platform::waitUntilEqual(*player_);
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
    return number >= 1 && number <= 8 ? cards_[static_cast<std::size_t>(number)] : nullptr;
}

void FormMain::setBackgroundPicture(const QImage& picture)
{
    background_ = picture;
    tablePainter_->setPicture(picture);
}

void FormMain::setLabel1Color(const QColor& color)
{
    setTextColor(ui->Label1, color);
}

void FormMain::setLabel2Color(int index, const QColor& color)
{
    if (index >= 0 && index < static_cast<int>(label2_.size())) setTextColor(label2_[static_cast<std::size_t>(index)], color);
}

QColor FormMain::label2Color(int index) const
{
    if (index < 0 || index >= static_cast<int>(label2_.size())) return {};
    return label2_[static_cast<std::size_t>(index)]->palette().color(QPalette::WindowText);
}

void FormMain::setLine2Color(const QColor& color)
{
    setFillColor(ui->Line2, color);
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
    player_->setCommand(QStringLiteral("Close"));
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
        QPushButton* target = focused && focused != ui->Command3 ? focused : ui->Command3;
        if (target->isEnabled() && target->isVisible()) target->click();
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
