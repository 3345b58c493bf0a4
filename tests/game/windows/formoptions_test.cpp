// The options window against a fake table of eight real card controls: its
// frame and layout, the fourteen stored cards, and what each click changes
// on the table, in which order.

#include "optionswindowtest.h"

#include "game/windows/formoptions.h"
#include "game/windows/picturebox.h"
#include "game/windows/tabcontrol.h"
#include "platform/automation/picture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>

using namespace vorbix;
using namespace vorbixtest;

namespace {

// Points well inside a card, clear of the rounded corners.
const QPoint insideCard[] = {{35, 47}, {10, 20}, {60, 80}, {20, 70}};

// The first of `points` where the control's drawing differs from `expected`.
std::optional<QPoint> firstDifference(const QImage& drawn, const QImage& expected)
{
    for (const QPoint& p : insideCard) {
        if (drawn.pixel(p) != expected.pixel(p)) return p;
    }
    return std::nullopt;
}

QImage drawing(const platform::ControlWidget* card)
{
    return card->grabControl().convertToFormat(QImage::Format_RGB32);
}

class FormOptionsTest : public OptionsWindowTest {
protected:
    void clickCard(int index)
    {
        QWidget* window = form.QvCardDeck1(index)->controlWindow();
        ASSERT_NE(window, nullptr);
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(30, 40));
    }

    void clickPicture(int index)
    {
        QTabBar* tabs = form.SSTab1()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        ASSERT_EQ(form.SSTab1()->currentIndex(), 1);
        QTest::mouseClick(form.Picture1(index), Qt::LeftButton, {}, QPoint(60, 90));
    }
};

TEST(FormOptions, Load_setsTheMainWindowsPointerBackToTheDefault)
{
    FakeTable table;
    table.calls.clear();
    FormOptions form(table);
    EXPECT_EQ(table.calls, std::vector<std::string>{"pointer"});
}

TEST_F(FormOptionsTest, Frame_isFixedWithCaptionOnly_andLaysOutTheTabControlAsDesigned)
{
    EXPECT_EQ(form.windowTitle(), " Options...");
    EXPECT_EQ(form.size(), QSize(565, 268));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    TabControl* tab = form.SSTab1();
    EXPECT_EQ(tab->geometry(), QRect(6, 7, 550, 238));
    EXPECT_EQ(tab->tabPosition(), QTabWidget::South);
    ASSERT_EQ(tab->count(), 2);
    EXPECT_EQ(tab->tabText(0), "Card Style");
    EXPECT_EQ(tab->tabText(1), "Background");
    // A quarter of the control's width each, 20 pixels high, along the bottom.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(tab->tabBar()->tabRect(i).size(), QSize(137, 20)) << "tab " << i;
    }
    EXPECT_EQ(tab->tabBar()->mapTo(tab, tab->tabBar()->tabRect(0).bottomLeft()).y(), tab->height() - 1);

    EXPECT_EQ(form.Command1()->text(), "OK");
    EXPECT_EQ(form.Command1()->geometry(), QRect(451, 235, 99, 25));
}

TEST_F(FormOptionsTest, Opening_showsCardStyleWithFourteenBacks_theLastTheCustomPicture)
{
    EXPECT_EQ(form.SSTab1()->currentIndex(), 0);
    const QImage customBack = asset(CUSTOM_BACK_PATH);

    struct Place {
        int index;
        QPoint topLeft;
    };
    // Relative to the tab control's corner; card 9 stands one pixel right of its column.
    const Place places[] = {{0, {11, 12}}, {6, {467, 12}}, {7, {11, 112}}, {9, {164, 112}}, {13, {467, 112}}};
    for (const Place& place : places) {
        const platform::ControlWidget* card = form.QvCardDeck1(place.index);
        EXPECT_EQ(card->mapTo(form.SSTab1(), QPoint(0, 0)), place.topLeft) << "card " << place.index;
    }

    for (int i = 0; i < FormOptions::cardCount; ++i) {
        const platform::ControlWidget* card = form.QvCardDeck1(i);
        ASSERT_FALSE(card->isNull()) << "card " << i;
        EXPECT_TRUE(card->isVisible()) << "card " << i;
        EXPECT_EQ(card->index(), i);
        EXPECT_EQ(card->size(), QSize(71, 95)) << "card " << i;
        EXPECT_EQ(card->property("CardBack").toInt(), i) << "card " << i;
        EXPECT_EQ(card->property("Value").toInt(), 0) << "card " << i;
        EXPECT_EQ(card->property("Suit").toInt(), 0) << "card " << i;
        EXPECT_EQ(card->property("Autosize").toBool(), true) << "card " << i;
        // Card 13 holds the custom back picture; the others hold no picture object at all.
        const auto customBack = card->property("CustomBack").value<platform::ComPtr<platform::IPicture>>();
        std::int16_t type = platform::PICTYPE_UNINITIALIZED;
        if (customBack) customBack->get_Type(&type);
        EXPECT_EQ(type, i == 13 ? platform::PICTYPE_BITMAP : platform::PICTYPE_UNINITIALIZED) << "card " << i;
    }

    const auto difference = firstDifference(drawing(form.QvCardDeck1(13)), customBack);
    EXPECT_FALSE(difference) << "card 13 differs from the custom back at " << difference->x() << "," << difference->y();
    // The stock backs are not the custom picture.
    EXPECT_TRUE(firstDifference(drawing(form.QvCardDeck1(12)), customBack));
}

TEST_F(FormOptionsTest, BackgroundTab_showsTheFourPicturesInTheOrder0312_fromTheirTopLeft)
{
    const char* files[] = {TABLE_CLOTH_PATH, TABLE_MARBLE_PATH, TABLE_WOOD_PATH, TABLE_BRICK_PATH};
    std::vector<std::pair<int, int>> byLeft;
    for (int i = 0; i < FormOptions::pictureCount; ++i) {
        PictureBox* box = form.Picture1(i);
        EXPECT_EQ(box->size(), QSize(129, 195));
        EXPECT_EQ(box->mapTo(form.SSTab1(), QPoint(0, 0)).y(), 13);
        EXPECT_EQ(box->picture().image().convertToFormat(QImage::Format_RGB32), asset(files[i])) << "box " << i;
        byLeft.emplace_back(box->mapTo(form.SSTab1(), QPoint(0, 0)).x(), i);
    }
    std::sort(byLeft.begin(), byLeft.end());
    const std::vector<std::pair<int, int>> expected{{8, 0}, {142, 3}, {276, 1}, {410, 2}};
    EXPECT_EQ(byLeft, expected);

    // Unscaled: the box's inside shows the picture's own top-left pixels.
    PictureBox* wood = form.Picture1(2 /* wood */);
    form.SSTab1()->setCurrentIndex(1);
    const QImage shown = wood->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint inner = wood->contentsRect().topLeft();
    const QImage picture = asset(TABLE_WOOD_PATH);
    for (const QPoint p : {QPoint(0, 0), QPoint(50, 100), QPoint(120, 180)})
        EXPECT_EQ(shown.pixel(inner + p), picture.pixel(p)) << p.x() << "," << p.y();
}

TEST_F(FormOptionsTest, ClickingBack5_turnsTheEightTableBacksToRosesAtOnce_card1To8InOrder)
{
    const QImage before = drawing(table.card(1));
    clickCard(5);

    std::vector<std::string> expected;
    for (int n = 1; n <= 8; ++n) expected.push_back("Card(" + std::to_string(n) + ").CardBack");
    EXPECT_EQ(table.calls, expected);
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(table.card(n)->property("CardBack").toInt(), 5) << "Card(" << n << ")";

    // The table card now draws what the options window's back 5 draws.
    const QImage after = drawing(table.card(1));
    EXPECT_NE(after, before);
    const auto difference = firstDifference(after, drawing(form.QvCardDeck1(5)));
    EXPECT_FALSE(difference) << "differs from the roses back at " << difference->x() << "," << difference->y();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormOptionsTest, ClickingBack13_showsEachTableCardsCustomPicture)
{
    clickCard(13);
    const QImage customBack = asset(CUSTOM_BACK_PATH);
    for (int n : {1, 8}) {
        EXPECT_EQ(table.card(n)->property("CardBack").toInt(), 13);
        const auto difference = firstDifference(drawing(table.card(n)), customBack);
        EXPECT_FALSE(difference) << "Card(" << n << ") differs from the custom back at " << difference->x() << ","
                                 << difference->y();
    }
}

TEST_F(FormOptionsTest, FaceUpTableCard_keepsItsFace_andTakesTheNewBackWhenTurnedDown)
{
    platform::ControlWidget* card = table.card(3);
    card->setProperty("Suit", 2);
    card->setProperty("Value", 12);
    const QImage face = drawing(card);
    clickCard(5);
    EXPECT_EQ(drawing(card), face);
    card->setProperty("Value", 0);
    EXPECT_FALSE(firstDifference(drawing(card), drawing(form.QvCardDeck1(5))));
}

// Each picture: the table's background, then the rule colours in their order.
struct PictureCase {
    const char* name;
    std::int16_t index;
    const char* file;
    std::vector<const char*> colors;
};

void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.name;
}

class PictureClickTest : public FormOptionsTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(PictureClickTest, SetsTheBackground_thenTheRuleColoursInOrder)
{
    const PictureCase& c = GetParam();
    clickPicture(c.index);

    std::vector<std::string> expected{"background"};
    for (const char* color : c.colors) {
        const auto calls = ruleColorCalls(color);
        expected.insert(expected.end(), calls.begin(), calls.end());
    }
    EXPECT_EQ(table.calls, expected);
    EXPECT_EQ(table.backgroundPicture().image().convertToFormat(QImage::Format_RGB32), asset(c.file));
    EXPECT_TRUE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureClickTest,
                         ::testing::Values(PictureCase{"Cloth", 0, TABLE_CLOTH_PATH, {"#ffffff"}},
                                           PictureCase{"Marble", 1, TABLE_MARBLE_PATH, {"#ffffff"}},
                                           PictureCase{"Wood", 2, TABLE_WOOD_PATH, {"#ffffff", "#000000"}},
                                           // The dark brick keeps the rules readable in white.
                                           PictureCase{"Brick", 3, TABLE_BRICK_PATH, {"#ffffff"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormOptionsTest, WoodThenMarble_turnsTheRulesBlackThenWhiteAgain_andTheClothRestoresTheDesign)
{
    const auto allRules = [this](const QColor& color) {
        bool same = table.label1Color() == color && table.line2Color() == color;
        for (int i = 0; i < 12; ++i) same = same && table.label2Color(i) == color;
        return same;
    };

    clickPicture(2 /* wood */);
    EXPECT_TRUE(allRules(Qt::black));
    clickPicture(1 /* marble */);
    EXPECT_TRUE(allRules(Qt::white));
    clickPicture(2 /* wood */);
    clickCard(7);
    clickPicture(0 /* cloth */);
    clickCard(0);
    EXPECT_TRUE(allRules(Qt::white));
    EXPECT_EQ(table.backgroundPicture().image().convertToFormat(QImage::Format_RGB32), asset(TABLE_CLOTH_PATH));
    EXPECT_EQ(table.card(4)->property("CardBack").toInt(), 0);
}

// OK is neither the default nor the cancel button: Escape, and Enter with
// the focus anywhere else, leave the window open. OK itself, focused, is
// pressed by Space and by Enter, as every button is; so is it by the mouse.
TEST_F(FormOptionsTest, EnterAndEscape_leaveItOpen_butPressAFocusedOk_andReopeningChangesNothing)
{
    EXPECT_FALSE(form.Command1()->isDefault());
    EXPECT_FALSE(form.Command1()->autoDefault());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    form.SSTab1()->tabBar()->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(form.SSTab1()->tabBar(), key);
        EXPECT_TRUE(form.isVisible()) << "key " << key << " on the tab strip";
    }
    form.Command1()->setFocus();
    QTest::keyClick(form.Command1(), Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible()) << "Escape on OK";

    const struct {
        const char* what;
        std::function<void(QPushButton*)> press;
    } presses[] = {
        {"Enter", [](QPushButton* ok) { QTest::keyClick(ok, Qt::Key_Return); }},
        {"Enter on the keypad", [](QPushButton* ok) { QTest::keyClick(ok, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Space", [](QPushButton* ok) { QTest::keyClick(ok, Qt::Key_Space); }},
        {"the mouse", [](QPushButton* ok) { QTest::mouseClick(ok, Qt::LeftButton); }},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        FormOptions window(table);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.Command1()->setFocus();
        p.press(window.Command1());
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(window.result(), QDialog::Accepted);
    }

    table.calls.clear();
    FormOptions again(table);
    again.show();
    EXPECT_EQ(table.calls, std::vector<std::string>{"pointer"});
}

// Without a mouse: each back and each picture is a Tab stop, and Space or
// Enter on the focused one does what a click does. The backs raise the key
// events to the window like any key (KeyPress 32 or 13); the window is no
// dialog that takes Enter for a default button, since it has none.
TEST_F(FormOptionsTest, SpaceAndEnter_onAFocusedBackOrPicture_chooseItAsAClickDoes)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier},
        {"Enter", Qt::Key_Return, Qt::NoModifier},
        {"Enter on the keypad", Qt::Key_Enter, Qt::KeypadModifier},
    };
    int back = 3;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.what);
        form.SSTab1()->setCurrentIndex(0);
        QWidget* card = form.QvCardDeck1(back)->controlWindow();
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->focusPolicy() & Qt::TabFocus);
        card->setFocus();
        ASSERT_TRUE(card->hasFocus());
        table.calls.clear();
        QTest::keyClick(card, k.key, k.modifiers);
        EXPECT_EQ(table.card(8)->property("CardBack").toInt(), back);
        EXPECT_EQ(table.calls.size(), 8u) << "the eight table cards, once each";
        EXPECT_TRUE(form.isVisible());

        form.SSTab1()->setCurrentIndex(1);
        PictureBox* wood = form.Picture1(FormOptions::Wood);
        EXPECT_TRUE(wood->focusPolicy() & Qt::TabFocus);
        wood->setFocus();
        ASSERT_TRUE(wood->hasFocus());
        table.calls.clear();
        QTest::keyClick(wood, k.key, k.modifiers);
        ASSERT_FALSE(table.calls.empty());
        EXPECT_EQ(table.calls.front(), "background");
        EXPECT_EQ(table.backgroundPicture(), wood->picture());
        EXPECT_TRUE(form.isVisible());
        back += 2;
    }
}

// The Tab key goes through the backs in reading order and through the
// pictures as they stand, left to right (0, 3, 1, 2); Ctrl+Tab and
// Ctrl+Shift+Tab switch the tabs from wherever the focus is inside them, a
// card included, and the focus goes along to the first stop of the page.
TEST_F(FormOptionsTest, TabOrderFollowsThePlaces_andCtrlTabSwitchesTheTabs)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QWidget* first = form.QvCardDeck1(0)->controlWindow();
    ASSERT_NE(first, nullptr);
    first->setFocus();
    for (int i = 1; i < FormOptions::cardCount; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.QvCardDeck1(i)->controlWindow()) << "Tab to back " << i;
    }

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(form.SSTab1()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form.Picture1(FormOptions::Cloth));
    for (int index : {FormOptions::Brick, FormOptions::Marble, FormOptions::Wood}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), form.Picture1(index)) << "Tab to picture " << index;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.SSTab1()->currentIndex(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.SSTab1()->currentIndex(), 1);
    EXPECT_TRUE(table.calls.empty()) << "switching tabs chooses nothing";
}

// A focused picture shows the platform's focus mark inside its border: every
// other pixel of a rectangle two pixels in, inverted over the picture.
TEST_F(FormOptionsTest, FocusedPicture_showsTheFocusMarkInsideItsBorder)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.SSTab1()->setCurrentIndex(1);
    PictureBox* box = form.Picture1(FormOptions::Marble);
    form.Command1()->setFocus();
    const QImage unfocused = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    box->setFocus();
    const QImage focused = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inner = box->contentsRect().adjusted(2, 2, -2, -2);
    const QPoint marked[] = {inner.topLeft(), inner.topLeft() + QPoint(2, 0), inner.topLeft() + QPoint(0, 2)};
    const QPoint unmarked[] = {inner.topLeft() + QPoint(1, 0), inner.topLeft() + QPoint(1, 1), inner.center()};
    for (const QPoint& p : marked)
        EXPECT_EQ(focused.pixel(p), unfocused.pixel(p) ^ 0x00FFFFFFu) << p.x() << ", " << p.y();
    for (const QPoint& p : unmarked) EXPECT_EQ(focused.pixel(p), unfocused.pixel(p)) << p.x() << ", " << p.y();
}

} // namespace
