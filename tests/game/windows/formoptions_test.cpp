// The options window against a fake table of eight real card controls: its
// frame and layout, the fourteen stored cards, and what each click changes
// on the table, in which order.

#include "optionswindowtest.h"

#include "game/windows/formoptions.h"
#include "platform/automation/picture.h"
#include "game/windows/picturebox.h"
#include "game/windows/tabcontrol.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <algorithm>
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
        if (drawn.pixel(p) != expected.pixel(p))
            return p;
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

    for (int i = 0; i < FormOptions::CardCount; ++i) {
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
    EXPECT_FALSE(difference) << "card 13 differs from the custom back at " << difference->x() << ","
                             << difference->y();
    // The stock backs are not the custom picture.
    EXPECT_TRUE(firstDifference(drawing(form.QvCardDeck1(12)), customBack));
}

TEST_F(FormOptionsTest, BackgroundTab_showsTheFourPicturesInTheOrder0312_fromTheirTopLeft)
{
    const char* files[] = {TABLE_CLOTH_PATH, TABLE_MARBLE_PATH, TABLE_WOOD_PATH, TABLE_BRICK_PATH};
    std::vector<std::pair<int, int>> byLeft;
    for (int i = 0; i < FormOptions::PictureCount; ++i) {
        PictureBox* box = form.Picture1(i);
        EXPECT_EQ(box->size(), QSize(129, 195));
        EXPECT_EQ(box->mapTo(form.SSTab1(), QPoint(0, 0)).y(), 13);
        EXPECT_EQ(box->picture().convertToFormat(QImage::Format_RGB32), asset(files[i])) << "box " << i;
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
    for (int n = 1; n <= 8; ++n)
        expected.push_back("Card(" + std::to_string(n) + ").CardBack");
    EXPECT_EQ(table.calls, expected);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(table.card(n)->property("CardBack").toInt(), 5) << "Card(" << n << ")";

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
    EXPECT_EQ(table.backgroundPicture().convertToFormat(QImage::Format_RGB32), asset(c.file));
    EXPECT_TRUE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PictureClickTest,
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
        for (int i = 0; i < 12; ++i)
            same = same && table.label2Color(i) == color;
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
    EXPECT_EQ(table.backgroundPicture().convertToFormat(QImage::Format_RGB32), asset(TABLE_CLOTH_PATH));
    EXPECT_EQ(table.card(4)->property("CardBack").toInt(), 0);
}

TEST_F(FormOptionsTest, EnterAndEscape_doNotCloseIt_OkDoes_andReopeningChangesNothing)
{
    form.Command1()->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(form.Command1(), key);
        EXPECT_TRUE(form.isVisible()) << "key " << key;
    }
    EXPECT_FALSE(form.Command1()->isDefault());
    EXPECT_FALSE(form.Command1()->autoDefault());

    QTest::mouseClick(form.Command1(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);

    FormOptions again(table);
    again.show();
    EXPECT_EQ(table.calls, std::vector<std::string>{"pointer"});
}

} // namespace
