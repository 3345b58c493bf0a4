#pragma once

#include "game/table/tablecards.h"
#include "game/table/tableservices.h"
#include "game/windows/tablelook.h"

#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class QDialog;
class QFrame;
class QLabel;

namespace Ui {
class FormMain;
}

namespace platform {
class ControlWidget;
} // namespace platform

namespace vorbix {
struct TablePictures;
class TablePainter;
class WagerBar;
} // namespace vorbix

// The card table: the game's only main window. It holds the whole state of the
// game in its fields, deals rounds on Timer1, blinks the WON caption on
// Timer2, plays the sound cues through its hidden WAVPlayer and hosts the
// eight table cards, card controls created by class id from their stored
// bytes. The names of fields, handlers and controls are the game's own.
//
// Its menus and handlers are here; the rules they follow are in
// tablerules.h, the round's steps in dealsteps.h, the cues in soundcues.h,
// the pictures in tablepictures.h and the cards in tablecards.h.
//
// The controls, by name (formmain.ui writes an array's index after an
// underscore: Label2_9, Card_1):
//   Picture1                  the title logo
//   Label1, Line2             the "Rules:" caption and the rule under it
//   Label2(0) to Label2(5),   the printed rules, one line each
//     Label2(7), Label2(8)
//   Label2(6)                 a hidden label, never shown
//   Label2(9), Text1          "WON:", which blinks after a win, and the WON box
//   Label2(10), Text2         "CASH:" and the CASH box
//   Label2(11), Text3         "WAGER:" and the WAGER box
//   Command5                  cash out ("\/")
//   Command4                  the ATM ("$")
//   VScroll1                  the wager bar: position p stands for 501 - p
//                             (keys and readers: wagerbar.h)
//   Command3                  "Place Your Bet", the default button
//   Command2, Command1        "Attack" and "Surrender", enabled by a tie
//   Line1(0), Line1(1)        the etched rule between the panel and the cards
//   Label3                    the footer
//   Card(1) to Card(8)        the table cards (their roles: tablecards.h)
//   WAVPlayer                 the hidden sound player
//   Timer1, Timer2            the round's 100 ms tick; the blink of "WON:"
//   Menu_Game                 Menu_New, Menu_Options, Menu_Exit
//   Menu_Help                 Menu_About
class FormMain : public QMainWindow, public vorbix::TableLook {
    Q_OBJECT

public:
    // What the table needs from outside: the sound player and the wave
    // files' folder, the random source, the clock and the modal boxes
    // (tableservices.h). Tests and benchmarks give their own; what is left
    // empty is the real one.
    using Services = vorbix::TableServices;

    explicit FormMain(QWidget* parent = nullptr);
    explicit FormMain(Services services, QWidget* parent = nullptr);
    ~FormMain() override;

    // The program's start-up: sets the money, shows the window, turns the
    // cards face down and prepares the sound player, whose start sound is
    // opened once the window's first frame is painted.
    void Form_Load();

    // The game's state. Amounts are plain numbers in double precision; the
    // debt to the ATM stays single precision, which shows in its text.
    double Cash = 0;
    double Wager = 0;
    double Won = 0;
    float ATM_Debt = 0;
    int Dealing = 0;
    int Deal_Step = 0;
    int Card_Suit = 0;
    qint16 Blink_Count = 0;

    // Credits Won to Cash and rewrites the three money boxes.
    void Update_for_Deal();
    // Draws a card that none of table cards 1 to 6 holds; the suit is left
    // in Card_Suit.
    int Get_a_Card();
    void Deal();
    void Check_for_Vorbix();
    void Do_Score();
    void Sound_Play(qint16 s);

    // Handlers, public so that the tests drive them as the platform would.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void VScroll1_Change();
    void Card_Click(int Index);
    void Menu_New_Click();
    void Menu_Options_Click();
    void Menu_About_Click();
    void Menu_Exit_Click();
    void Form_Unload(int& Cancel);

    // The controls, by their names; arrays by index.
    const Ui::FormMain& controls() const { return *ui_; }
    platform::ControlWidget* Card(int index) const { return cards_.at(index); }
    QLabel* Label2(int index) const { return label2_.at(index); }
    QFrame* Line1(int index) const { return line1_.at(index); }
    platform::MultimediaPlayer& WAVPlayer() const { return *services_.player; }
    QTimer Timer1;
    QTimer Timer2;

    // The table's look, as the options and about windows change and read it.
    platform::ControlWidget* card(int number) override;
    vorbix::DensePicture backgroundPicture() const override { return background_; }
    void setBackgroundPicture(const vorbix::DensePicture& picture) override;
    void setLabel1Color(const QColor& color) override;
    void setLabel2Color(int index, const QColor& color) override;
    QColor label2Color(int index) const override;
    void setLine2Color(const QColor& color) override;
    void setDefaultMousePointer() override;

    // A card's Value and Suit, read back through its control.
    int cardValue(int index) const;
    int cardSuit(int index) const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpWindow(const vorbix::TablePictures& pictures);
    void setUpCards();
    void connectHandlers();
    // Writes Won, Cash and Wager into the WON, CASH and WAGER boxes, in that
    // order; each of the three writes one box.
    void setMoneyBoxes();
    void showWon();
    void showCash();
    void showWager();
    void messageBox(const QString& text, const QString& title);
    void dealFaceUp(int index);
    void dealFaceDown(int index);
    void setBettingEnabled(bool on);
    QString soundPath(const QString& fileName) const;
    void openWaitingSound();
    void cashOut();

    std::unique_ptr<Ui::FormMain> ui_;
    Services services_;
    vorbix::TableCards cards_;
    std::array<QLabel*, 12> label2_{};
    std::array<QFrame*, 2> line1_{};
    vorbix::DensePicture background_;
    vorbix::TablePainter* tablePainter_ = nullptr;
    vorbix::WagerBar* wagerBar_ = nullptr;
    QPointer<QDialog> aboutWindow_;
    QPointer<QDialog> optionsWindow_;
    // Form_Load has prepared the player, whose sound opens after the first frame.
    bool soundWaiting_ = false;
};
