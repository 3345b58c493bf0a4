// The table window itself: its start-up state, its layout, the default
// button, card clicks, closing and Exit.

#include "tabletestrig.h"

#include "ui_formmain.h"

#include "game/windows/formabout.h"
#include "game/windows/formoptions.h"
#include "platform/automation/picture.h"
#include "platform/graphics/layoutscale.h"
#include "platform/hosting/controlwidget.h"
#include "tests/support/modalautomation.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QTest>

#include <optional>
#include <set>

using namespace tabletest;

namespace {

using WindowTest = TableRig;

TEST_F(WindowTest, Startup_setsMoneyBoxesCardsAndControls)
{
    EXPECT_EQ(form->windowTitle(), "Vorbix! [v1.01]");
    EXPECT_EQ(text1(), "$ 0.00");
    EXPECT_EQ(text2(), "$ 100.00");
    EXPECT_EQ(text3(), "$ 5.00");
    EXPECT_EQ(form->Cash, 100);
    EXPECT_EQ(form->Wager, 5);
    EXPECT_EQ(form->Won, 0);
    EXPECT_EQ(form->ATM_Debt, 100.0f);
    EXPECT_EQ(form->Dealing, 0);
    EXPECT_EQ(form->Deal_Step, 0);

    for (int index = 1; index <= 8; ++index) {
        SCOPED_TRACE(index);
        ASSERT_FALSE(form->Card(index)->isNull()) << form->Card(index)->lastError().description.toStdString();
        EXPECT_EQ(form->Card(index)->property("Value").toInt(), 0);
        EXPECT_EQ(form->Card(index)->property("CardBack").toInt(), 0);
        EXPECT_EQ(form->Card(index)->property("Visible").toBool(), true);
        EXPECT_EQ(form->Card(index)->index(), index);
        // Restored from the stored data with the custom back picture in it.
        const auto customBack = form->Card(index)->property("CustomBack").value<platform::ComPtr<platform::IPicture>>();
        std::int16_t type = platform::PICTYPE_UNINITIALIZED;
        if (customBack) customBack->get_Type(&type);
        EXPECT_EQ(type, platform::PICTYPE_BITMAP);
    }

    EXPECT_TRUE(ui().Command3->isEnabled());
    EXPECT_TRUE(ui().Command3->isDefault());
    EXPECT_TRUE(ui().Command4->isEnabled());
    EXPECT_TRUE(ui().Command5->isEnabled());
    EXPECT_TRUE(ui().VScroll1->isEnabled());
    EXPECT_FALSE(ui().Command2->isEnabled());
    EXPECT_FALSE(ui().Command1->isEnabled());
    EXPECT_EQ(ui().VScroll1->minimum(), 1);
    EXPECT_EQ(ui().VScroll1->maximum(), 500);
    EXPECT_EQ(ui().VScroll1->value(), 495);
    EXPECT_FALSE(form->Label2(6)->isVisible());
    EXPECT_EQ(form->Label2(6)->text(), "Label4");
    EXPECT_EQ(form->Timer1.interval(), 100);
    EXPECT_FALSE(form->Timer2.isActive());
    EXPECT_TRUE(messages().isEmpty());
}

// For the keyboard: the focus starts on "Place Your Bet"; the Tab key goes
// round the window's controls, the wager bar among them, and passes the
// table cards by (they take clicks the game does nothing with), though a
// click still gives a card the focus.
TEST_F(WindowTest, Focus_startsOnPlaceYourBet_andTabStopsAtTheBarButNotAtTheTableCards)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), ui().Command3);

    std::set<QWidget*> reached;
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
        if (QApplication::focusWidget() == ui().Command3) break;
    }
    EXPECT_EQ(QApplication::focusWidget(), ui().Command3) << "Tab goes round";
    EXPECT_TRUE(reached.count(ui().VScroll1));
    EXPECT_TRUE(reached.count(ui().Command4));
    for (int index = 1; index <= 8; ++index) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(reached.count(form->Card(index)->controlWindow()));
        EXPECT_FALSE(reached.count(form->Card(index)));
    }

    QWidget* card1 = form->Card(1)->controlWindow();
    QTest::mouseClick(card1, Qt::LeftButton, {}, QPoint(30, 40));
    EXPECT_EQ(QApplication::focusWidget(), card1);
}

// When a tie is played out with the keyboard, the focus sits on Attack or
// Surrender; both are disabled as the round closes, and the focus goes to
// "Place Your Bet", the next thing to do, rather than on along the Tab order.
TEST_F(WindowTest, TiePlayedOut_movesTheFocusFromAttackOrSurrenderToPlaceYourBet)
{
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const struct {
        QPushButton* choice;
        int player, dealer;
    } ties[] = {{ui().Command2, card(Hearts, 7), card(Spades, 7)}, {ui().Command1, card(Clubs, 4), card(Diamonds, 4)}};
    for (const auto& [choice, player, dealer] : ties) {
        SCOPED_TRACE(choice->text().toStdString());
        dealFirstTwo(player, dealer);
        form->Timer1_Timer();
        ASSERT_TRUE(choice->isEnabled());
        if (choice == ui().Command2) script({card(Clubs, 12), card(Clubs, 11)});
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_Space);
        tickUntilClosed();
        EXPECT_FALSE(choice->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), ui().Command3);
    }
}

TEST_F(WindowTest, Layout_placesEveryControlAtItsTwipsPosition)
{
    // Left, top, width, height in twips, as the window's design gives them.
    const struct {
        QWidget* widget;
        QRect twips;
    } controls[] = {
        {ui().Picture1, {105, 135, 2310, 1080}},   {ui().Label1, {180, 1335, 1890, 315}},
        {form->Label2(0), {210, 1680, 2025, 240}}, {form->Label2(1), {210, 1893, 2025, 240}},
        {form->Label2(2), {210, 2106, 2025, 240}}, {form->Label2(3), {210, 2355, 2025, 240}},
        {form->Label2(4), {210, 2565, 2025, 240}}, {form->Label2(5), {210, 2775, 2025, 240}},
        {form->Label2(7), {210, 2985, 2025, 240}}, {form->Label2(8), {180, 3195, 2025, 240}},
        {form->Label2(9), {450, 3735, 510, 240}},  {ui().Text1, {1005, 3645, 930, 330}},
        {ui().Command5, {1935, 3660, 240, 330}},   {form->Label2(10), {435, 4035, 525, 240}},
        {ui().Text2, {1005, 3960, 930, 330}},      {ui().Command4, {1935, 3990, 240, 330}},
        {form->Label2(11), {315, 4470, 645, 240}}, {ui().Text3, {990, 4410, 945, 330}},
        {ui().VScroll1, {1935, 4425, 240, 330}},   {ui().Command3, {345, 5160, 1830, 360}},
        {ui().Command2, {345, 5775, 1830, 360}},   {ui().Command1, {345, 6165, 1830, 360}},
        {form->Label2(6), {8775, 120, 390, 180}},  {ui().Label3, {3870, 6570, 4050, 225}},
        {form->Card(2), {3645, 1080, 1065, 1425}}, {form->Card(6), {5190, 1065, 1065, 1425}},
        {form->Card(7), {5745, 1260, 1065, 1425}}, {form->Card(8), {7305, 1260, 1065, 1425}},
        {form->Card(1), {3645, 3480, 1065, 1425}}, {form->Card(3), {5190, 3465, 1065, 1425}},
        {form->Card(4), {5745, 3675, 1065, 1425}}, {form->Card(5), {7305, 3675, 1065, 1425}},
    };
    auto pixels = [](int twips) { return qRound(twips / 15.0); };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.widget->objectName().toStdString());
        const QRect expected(pixels(control.twips.x()), pixels(control.twips.y()), pixels(control.twips.width()),
                             pixels(control.twips.height()));
        EXPECT_EQ(control.widget->geometry(), expected);
    }
    EXPECT_EQ(ui().centralwidget->size(), QSize(620, 453));
    // Card 4 lies over card 3 and card 7 over card 6.
    const QObjectList& order = ui().centralwidget->children();
    EXPECT_LT(order.indexOf(form->Card(3)), order.indexOf(form->Card(4)));
    EXPECT_LT(order.indexOf(form->Card(6)), order.indexOf(form->Card(7)));
}

// A desktop with larger text: the window laid out at twice the scale is the
// design's window grown as a unit. Every control at twice its place and size,
// the design's fonts at twice their points, the cards twice their size and
// not shrunk back by Autosize, the table picture drawn from its art for that
// density.
class TwiceTheScale {
protected:
    TwiceTheScale() { platform::setLayoutScale(2.0); }
    ~TwiceTheScale() { platform::setLayoutScale(1.0); }
};
class WindowAtTwiceTheScaleTest : private TwiceTheScale, public TableRig {};

TEST_F(WindowAtTwiceTheScaleTest, Layout_growsAsAUnit_placesFontsCardsAndPictureTwiceTheDesigns)
{
    const struct {
        QWidget* widget;
        QRect twips;
    } controls[] = {
        {ui().Picture1, {105, 135, 2310, 1080}},   {ui().Label1, {180, 1335, 1890, 315}},
        {form->Label2(1), {210, 1893, 2025, 240}}, {form->Label2(9), {450, 3735, 510, 240}},
        {ui().Text2, {1005, 3960, 930, 330}},      {ui().Command4, {1935, 3990, 240, 330}},
        {ui().VScroll1, {1935, 4425, 240, 330}},   {ui().Command3, {345, 5160, 1830, 360}},
        {ui().Label3, {3870, 6570, 4050, 225}},    {form->Card(4), {5745, 3675, 1065, 1425}},
        {form->Card(7), {5745, 1260, 1065, 1425}},
    };
    auto twice = [](int twips) { return 2 * qRound(twips / 15.0); };
    QCoreApplication::processEvents();
    for (const auto& control : controls) {
        SCOPED_TRACE(control.widget->objectName().toStdString());
        EXPECT_EQ(control.widget->geometry(),
                  QRect(twice(control.twips.x()), twice(control.twips.y()), twice(control.twips.width()),
                        twice(control.twips.height())));
    }
    EXPECT_EQ(ui().centralwidget->size(), QSize(1240, 906));
    EXPECT_EQ(form->Label2(0)->font().pointSizeF(), 16.5);
    EXPECT_EQ(ui().Label1->font().pointSizeF(), 19.5);
    EXPECT_EQ(ui().Text1->font().pointSizeF(), 18.0);
    EXPECT_EQ(ui().Label3->font().pointSizeF(), 13.5);

    // Uncovered table: the cloth's art of scale 2, pixel for pixel.
    const QImage cloth(QStringLiteral(TABLE_CLOTH_2X_PATH));
    ASSERT_EQ(cloth.size(), QSize(1280, 960));
    const QImage shown = ui().centralwidget->grab().toImage();
    for (const QPoint& p : {QPoint(1000, 40), QPoint(1200, 880), QPoint(1200, 460)})
        EXPECT_EQ(shown.pixel(p), cloth.pixel(p)) << p.x() << "," << p.y();
}

TEST_F(WindowTest, LooksAndTexts_matchTheDesign)
{
    const QColor white(255, 255, 255);
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form->Label2(i)->palette().color(QPalette::WindowText), white);
        EXPECT_FALSE(form->Label2(i)->autoFillBackground());
        EXPECT_EQ(form->Label2(i)->font().pointSizeF(), 8.25);
        EXPECT_EQ(form->Label2(i)->font().bold(), i >= 9);
    }
    EXPECT_EQ(ui().Label1->font().pointSizeF(), 9.75);
    EXPECT_TRUE(ui().Label1->font().bold());
    EXPECT_EQ(ui().Text1->font().pointSizeF(), 9.0);
    EXPECT_EQ(ui().Label3->font().pointSizeF(), 6.75);
    EXPECT_EQ(ui().Label3->palette().color(QPalette::WindowText), QColor(192, 192, 192));
    EXPECT_EQ(form->Label2(3)->text(), "    You must double your");
    EXPECT_EQ(form->Label2(4)->text(), "     bet to 'attack', or you ");
    EXPECT_EQ(ui().Command5->text(), "\\/");
    EXPECT_EQ(ui().Command5->toolTip(), "Cash Out");
    EXPECT_EQ(ui().Command4->toolTip(), "Get More Cash");
    EXPECT_EQ(ui().Menu_Game->title(), "&Game");
    EXPECT_EQ(ui().Menu_New->text(), "&New Game");
    EXPECT_EQ(ui().Menu_Options->text(), "&Options");
    EXPECT_EQ(ui().Menu_Exit->text(), "&Exit");
    EXPECT_EQ(ui().Menu_Help->title(), "&Help");
    EXPECT_EQ(ui().Menu_About->text(), "&About Vorbix!");
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // The window icon with both of its sizes, and the pictures behind the table.
    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)));
    EXPECT_EQ(form->backgroundPicture().size(), QSize(640, 480));
    EXPECT_FALSE(ui().Picture1->pixmap().isNull());
}

// Panels and menus ask for 22 or 24 pixels, task switchers for 48 to 256: the
// window icon has each of them as drawn for that size, the same pixels as
// the launcher icon of that size, where a reduction of a larger size would
// be soft.
TEST_F(WindowTest, WindowIcon_hasEverySizeOfTheLauncherIcons_asDrawnForThatSize)
{
    const QIcon icon = form->windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(sizes.contains(QSize(size, size)));
        const QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown.size(), QSize(size, size));
        if (size == 16 || size == 32) continue; // the icon file's own, in its colours
        const QImage drawn =
            QImage(QStringLiteral(ICON_PNG_DIR "/vorbix-%1.png").arg(size)).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, drawn);
    }
}

TEST_F(WindowTest, Enter_pressesPlaceYourBetOnlyWhileItIsEnabled)
{
    ui().Text1->setFocus();
    script({card(Clubs, 1), card(Clubs, 13)});
    QTest::keyClick(form.get(), Qt::Key_Return);
    ASSERT_EQ(form->Dealing, 1);
    EXPECT_EQ(cues(), QList<int>{1});

    // During the round the button is off: Enter neither bets nor complains.
    QTest::keyClick(form.get(), Qt::Key_Enter);
    EXPECT_EQ(cues(), QList<int>{1});
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(cards.reseeds().size() == 1);
}

TEST_F(WindowTest, Enter_afterAClickOnACard_placesTheBet)
{
    // A person's click on a card: the card's window takes the focus.
    QWidget* cardWindow = form->Card(2)->focusProxy();
    ASSERT_NE(cardWindow, nullptr);
    QTest::mouseClick(cardWindow, Qt::LeftButton, Qt::NoModifier, cardWindow->rect().center());
    QWidget* focused = form->focusWidget();
    ASSERT_NE(focused, nullptr);
    script({card(Clubs, 1), card(Clubs, 13)});
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_EQ(form->Dealing, 1);
    EXPECT_EQ(cues(), QList<int>{1});
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(WindowTest, CardClicks_changeNothing)
{
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    form->Timer1_Timer();
    script({card(Clubs, 12), card(Clubs, 11)});
    ui().Command2->click();
    tickUntilStep(6);
    const QList<int> cuesBefore = cues();
    const QRect card1 = form->Card(1)->geometry();
    for (int index = 1; index <= 8; ++index) emit form->Card(index)->clicked();
    EXPECT_EQ(form->Deal_Step, 6);
    EXPECT_EQ(form->Card(1)->geometry(), card1);
    EXPECT_EQ(cues(), cuesBefore);
    // The vorbix round is still dealt and scored on its own cards.
    tickUntilClosed();
    EXPECT_EQ(form->Card(5)->property("Value").toInt(), 12);
    EXPECT_EQ(form->Cash, 105);
}

TEST_F(WindowTest, Close_unloadsAndClosesThePlayer)
{
    form->close();
    EXPECT_EQ(form->WAVPlayer().command(), "Close");
}

TEST_F(WindowTest, Exit_endsWithoutUnloadHandling)
{
    form->Menu_Exit_Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->WAVPlayer().command(), "Open");
}

// Notes the main window's pointer when the options window, still being
// built, takes its first child: a moment inside its loading, before its load
// handler runs.
class PointerWhileLoading final : public QObject {
public:
    explicit PointerWhileLoading(const QWidget& main) : main_(main) { qApp->installEventFilter(this); }
    ~PointerWhileLoading() override { qApp->removeEventFilter(this); }
    std::optional<Qt::CursorShape> shape;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!shape && event->type() == QEvent::ChildAdded && watched->inherits("vorbix::FormOptions"))
            shape = main_.cursor().shape();
        return false;
    }

private:
    const QWidget& main_;
};

TEST_F(WindowTest, Options_showsHourglassUntilItsWindowLoads)
{
    ASSERT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    PointerWhileLoading loading(*form);
    Qt::CursorShape whileOpen = Qt::WaitCursor;
    testing_support::ModalAutomation closer([&](QWidget& window) {
        whileOpen = form->cursor().shape();
        static_cast<QDialog&>(window).accept();
    });
    form->Menu_Options_Click();
    EXPECT_TRUE(closer.acted());
    ASSERT_TRUE(loading.shape) << "the options window was not seen loading";
    EXPECT_EQ(*loading.shape, Qt::WaitCursor);
    EXPECT_EQ(whileOpen, Qt::ArrowCursor);
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowTest, OptionsChoicesShowOnTheTableAtOnceAndTheAboutWindowFollows)
{
    // While the options window is still open: back 5 on all eight table
    // cards, and the wood turns the rule texts and line black.
    bool sawWhileOpen = false;
    testing_support::ModalAutomation options([&](QWidget& window) {
        auto& formOptions = static_cast<vorbix::FormOptions&>(window);
        formOptions.QvCardDeck1_Click(5);
        formOptions.Picture1_Click(vorbix::FormOptions::Wood);
        sawWhileOpen = form->Card(8)->property("CardBack").toInt() == 5 && form->label2Color(1) == QColor(Qt::black);
        formOptions.Command1_Click();
    });
    form->Menu_Options_Click();
    ASSERT_TRUE(options.acted());
    EXPECT_TRUE(sawWhileOpen);
    for (int index = 1; index <= 8; ++index) EXPECT_EQ(form->Card(index)->property("CardBack").toInt(), 5) << index;
    EXPECT_EQ(ui().Label1->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(ui().Line2->palette().color(QPalette::Window), QColor(Qt::black));

    // The about window takes the table's current picture and rule colour.
    vorbix::DensePicture aboutBackground;
    QColor aboutText;
    testing_support::ModalAutomation about([&](QWidget& window) {
        auto& formAbout = static_cast<vorbix::FormAbout&>(window);
        aboutBackground = formAbout.picture();
        aboutText = formAbout.Label2()->palette().color(QPalette::WindowText);
        formAbout.Command1_Click();
    });
    form->Menu_About_Click();
    ASSERT_TRUE(about.acted());
    EXPECT_EQ(aboutBackground, form->backgroundPicture());
    EXPECT_EQ(aboutText, QColor(Qt::black));
}

} // namespace
