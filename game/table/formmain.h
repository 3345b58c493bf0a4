#pragma once

#include "game/windows/tablelook.h"
#include "platform/multimedia/multimediaplayer.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class QDialog;
class QFrame;
class QLabel;
class TablePainter;

namespace Ui {
class FormMain;
}

namespace platform {
class ControlWidget;
} // namespace platform

// The card table: the game's only main window. It holds the whole state of the
// game in its fields, deals rounds on Timer1, blinks the WON caption on
// Timer2, plays the sound cues through its hidden WAVPlayer and hosts the
// eight table cards, card controls created by class id from their stored
// bytes. The names of fields, handlers and controls are the game's own.
class FormMain : public QMainWindow, public vorbix::TableLook {
    Q_OBJECT

public:
    // What the table needs from outside, replaceable by tests: the sound
    // player (by default on SDL audio) and the folder that holds the wave
    // files (by default the program's folder).
    struct Services {
        std::unique_ptr<platform::MultimediaPlayer> player;
        QString soundFolder;
    };

    // The card control's class id; the table never links the card library.
    static const QString cardClassId;

    explicit FormMain(QWidget* parent = nullptr);
    explicit FormMain(Services services, QWidget* parent = nullptr);
    ~FormMain() override;

    // The program's start-up: sets the money, shows the window, turns the
    // cards face down and prepares the sound player.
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
    const Ui::FormMain& controls() const { return *ui; }
    platform::ControlWidget* Card(int index) const { return cards_.at(index); }
    QLabel* Label2(int index) const { return label2_.at(index); }
    QFrame* Line1(int index) const { return line1_.at(index); }
    platform::MultimediaPlayer& WAVPlayer() const { return *player_; }
    QTimer Timer1;
    QTimer Timer2;

    // The table's look, as the options and about windows change and read it.
    platform::ControlWidget* card(int number) override;
    QImage backgroundPicture() const override { return background_; }
    void setBackgroundPicture(const QImage& picture) override;
    void setLabel1Color(const QColor& color) override;
    void setLabel2Color(int index, const QColor& color) override;
    QColor label2Color(int index) const override;
    void setLine2Color(const QColor& color) override;
    void setDefaultMousePointer() override;

    // A card's Value and Suit, read back through its control.
    int cardValue(int index) const;
    int cardSuit(int index) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The pictures the window shows from its first frame, decoded from the
    // program's resources.
    struct Pictures {
        QImage table;
        QImage title;
        QList<QImage> icon; // every size the icon holds
    };
    static Pictures decodePictures();
    void setUpWindow(const Pictures& pictures);
    void loadCardLibrary();
    void setUpCards();
    void connectHandlers();
    void setMoneyBoxes();
    void messageBox(const QString& text, const QString& title);
    void dealFaceUp(int index);
    void dealFaceDown(int index);
    void setCardsVisible(bool visible);
    void setBettingEnabled(bool on);
    QString soundPath(const QString& fileName) const;
    void cashOut();

    std::unique_ptr<Ui::FormMain> ui;
    std::unique_ptr<platform::MultimediaPlayer> player_;
    QString soundFolder_;
    std::array<platform::ControlWidget*, 9> cards_{};
    std::array<QLabel*, 12> label2_{};
    std::array<QFrame*, 2> line1_{};
    QImage background_;
    TablePainter* tablePainter_ = nullptr;
    QPointer<QDialog> aboutWindow_;
    QPointer<QDialog> optionsWindow_;
};
