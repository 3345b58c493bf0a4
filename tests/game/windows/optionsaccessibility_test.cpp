// The options window as a screen reader meets it, through QAccessible: the
// fourteen backs and the four pictures named by what they are and focusable,
// a back that a reader presses chooses it for the table as a click does, and
// so does a pressed picture.

#include "optionswindowtest.h"

#include "game/windows/formoptions.h"
#include "game/windows/picturebox.h"
#include "game/windows/tabcontrol.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace vorbix;
using namespace vorbixtest;

namespace {

class OptionsAccessibility : public OptionsWindowTest {
protected:
    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

    static void press(QAccessibleInterface* iface)
    {
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
};

TEST_F(OptionsAccessibility, Backs_areNamedByTheBackTheyOffer_andShowIt)
{
    const char* const backs[] = {"Red Checks", "Blue Checks", "Red Hatch",   "Blue Hatch", "Robot", "Roses", "Leaves 1",
                                 "Leaves 2",   "Fish",        "Conch Shell", "Castle",     "Beach", "Hand",  "Custom"};
    for (int i = 0; i < FormOptions::cardCount; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* host = of(form.QvCardDeck1(i));
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->text(QAccessible::Name), QString::fromUtf8(backs[i]));
        ASSERT_EQ(host->childCount(), 1);
        QAccessibleInterface* card = host->child(0);
        EXPECT_EQ(card->text(QAccessible::Description), QString::fromUtf8(backs[i]));
        const QString shown =
            i == 13 ? QStringLiteral("Custom card back") : QStringLiteral("Card back, ") + QString::fromUtf8(backs[i]);
        EXPECT_EQ(card->text(QAccessible::Name), shown);
        EXPECT_EQ(card->role(), QAccessible::Button);
        EXPECT_TRUE(card->state().focusable) << "a Tab stop";
    }
}

TEST_F(OptionsAccessibility, PressingABack_setsItOnTheEightTableCards)
{
    press(of(form.QvCardDeck1(5))->child(0));
    std::vector<std::string> expected;
    for (int n = 1; n <= 8; ++n) expected.push_back("Card(" + std::to_string(n) + ").CardBack");
    EXPECT_EQ(table.calls, expected);
}

TEST_F(OptionsAccessibility, Pictures_areButtonsNamedByThePicture_andAPressChoosesIt)
{
    const char* const pictures[] = {"Green cloth", "Dark blue marble", "Light brown wood", "Dark red brick wall"};
    for (int i = 0; i < FormOptions::pictureCount; ++i) {
        SCOPED_TRACE(i);
        QAccessibleInterface* box = of(form.Picture1(i));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->role(), QAccessible::Button);
        EXPECT_EQ(box->text(QAccessible::Name), QString::fromUtf8(pictures[i]));
        EXPECT_TRUE(box->state().invisible) << "its tab is not the one shown";
        EXPECT_TRUE(box->state().focusable) << "a Tab stop";
    }

    press(of(form.Picture1(FormOptions::Brick)));
    EXPECT_EQ(table.backgroundPicture(), form.Picture1(FormOptions::Brick)->picture());
    ASSERT_FALSE(table.calls.empty());
    EXPECT_EQ(table.calls.front(), "background");
}

// A reader that asks the window where the focus is finds one control: the
// tab control around the strip and the pages takes no focus of its own (it
// would be a focused object with no name), and a page tab says it has the
// focus only while the strip has it, not whenever its page is shown. A
// pressed page tab shows its page.
TEST_F(OptionsAccessibility, PageTabs_sayTheyHaveTheFocusOnlyWithTheStrip_andTheTabControlTakesNone)
{
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QAccessibleInterface* control = of(form.SSTab1());
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->state().focusable);

    QTabBar* bar = form.SSTab1()->tabBar();
    QAccessibleInterface* strip = of(bar);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->role(), QAccessible::PageTabList);
    ASSERT_EQ(strip->childCount(), 2);
    QAccessibleInterface* cardStyle = strip->child(0);
    QAccessibleInterface* background = strip->child(1);
    EXPECT_EQ(cardStyle->role(), QAccessible::PageTab);
    EXPECT_EQ(cardStyle->text(QAccessible::Name), "Card Style");
    EXPECT_EQ(background->text(QAccessible::Name), "Background");
    EXPECT_EQ(strip->indexOfChild(background), 1);

    const struct {
        const char* where;
        QWidget* focus;
        bool cardStyleFocused;
    } cases[] = {
        {"on OK", form.Command1(), false},
        {"on a back", form.QvCardDeck1(3)->controlWindow(), false},
        {"on the strip", bar, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_NE(c.focus, nullptr);
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_FALSE(control->state().focused);
        EXPECT_EQ(cardStyle->state().focused, c.cardStyleFocused);
        EXPECT_TRUE(cardStyle->state().selected) << "the page shown";
        EXPECT_FALSE(background->state().focused);
        EXPECT_FALSE(background->state().selected);
        EXPECT_EQ(strip->focusChild(), c.cardStyleFocused ? cardStyle : nullptr);
    }

    press(background);
    EXPECT_EQ(form.SSTab1()->currentIndex(), 1);
    EXPECT_TRUE(background->state().selected);
    EXPECT_TRUE(table.calls.empty()) << "showing a page chooses nothing";
}

} // namespace
