// The table as a screen reader meets it, through QAccessible: the controls'
// names, roles and values, the rules as one text, and the table cards named
// by their place in the round beside what they show, before and after a
// round that deals faces and leaves the other cards hidden.

#include "tabletestrig.h"

#include "game/table/tableaccessibility.h"
#include "platform/hosting/controlwidget.h"
#include "tests/support/modalautomation.h"
#include "ui_formmain.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QDialog>
#include <QScrollBar>

using namespace tabletest;

namespace {

class TableAccessibility : public TableRig {
protected:
    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

    // The card control inside table card `index`, as a reader finds it: the
    // only child of the widget that hosts it.
    QAccessibleInterface* cardOf(int index) const
    {
        QAccessibleInterface* host = of(form->Card(index));
        return host && host->childCount() == 1 ? host->child(0) : nullptr;
    }
};

TEST_F(TableAccessibility, Controls_areNamedByCaptionTooltipOrMoneyCaption_withTheirValues)
{
    struct Control {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
        const char* value;
    };
    const Control controls[] = {
        {ui().Command3, QAccessible::Button, "Place Your Bet", nullptr},
        {ui().Command2, QAccessible::Button, "Attack", nullptr},
        {ui().Command1, QAccessible::Button, "Surrender", nullptr},
        {ui().Command4, QAccessible::Button, "Get More Cash", nullptr},
        {ui().Command5, QAccessible::Button, "Cash Out", nullptr},
        {ui().Text1, QAccessible::EditableText, "WON", "$ 0.00"},
        {ui().Text2, QAccessible::EditableText, "CASH", "$ 100.00"},
        {ui().Text3, QAccessible::EditableText, "WAGER", "$ 5.00"},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        QAccessibleInterface* iface = of(c.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
        if (c.value) {
            EXPECT_EQ(iface->text(QAccessible::Value), QString::fromUtf8(c.value));
        }
    }

    QAccessibleInterface* scroll = of(ui().VScroll1);
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->role(), QAccessible::ScrollBar);
    EXPECT_EQ(scroll->text(QAccessible::Name), QStringLiteral("WAGER"));
    ASSERT_NE(scroll->valueInterface(), nullptr);
    EXPECT_EQ(scroll->valueInterface()->currentValue().toInt(), 495);
    ui().VScroll1->setValue(490);
    EXPECT_EQ(scroll->valueInterface()->currentValue().toInt(), 490);
    EXPECT_EQ(of(ui().Text3)->text(QAccessible::Value), QStringLiteral("$ 11.00")) << "the box's value follows it";
}

TEST_F(TableAccessibility, Rules_readAsOneTextOnTheirHeading)
{
    QAccessibleInterface* rules = of(ui().Label1);
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->text(QAccessible::Name), QStringLiteral("Rules"));
    EXPECT_EQ(rules->text(QAccessible::Description),
              QStringLiteral("Dealer matches your bet when your card is highest; ties go to vorbix: You must double "
                             "your bet to 'attack', or you can re-claim 50% of your bet through a 'surrender'."));
}

TEST_F(TableAccessibility, TableCards_areNamedByTheirPlace_besideWhatTheyShow)
{
    const char* const places[] = {nullptr,
                                  "Your card",
                                  "Dealer's card",
                                  "Your first face-down vorbix card",
                                  "Your second face-down vorbix card",
                                  "Your vorbix card",
                                  "Dealer's first face-down vorbix card",
                                  "Dealer's second face-down vorbix card",
                                  "Dealer's vorbix card"};
    for (int index = 1; index <= 8; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(of(form->Card(index))->text(QAccessible::Name), QString::fromUtf8(places[index]));
        QAccessibleInterface* card = cardOf(index);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->text(QAccessible::Description), QString::fromUtf8(places[index]));
        EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("Card back, Red Checks"));
        EXPECT_EQ(card->role(), QAccessible::Button) << "the table wires every card's Click";
        EXPECT_FALSE(card->state().invisible);
    }
}

TEST_F(TableAccessibility, ARound_namesTheDealtFaces_andHidesTheCardsItDidNotDeal)
{
    script({card(Hearts, 12), card(Spades, 1)});
    placeBet();
    tickUntilClosed();

    EXPECT_EQ(cardOf(1)->text(QAccessible::Name), QStringLiteral("Queen of Hearts"));
    EXPECT_EQ(cardOf(2)->text(QAccessible::Name), QStringLiteral("Ace of Spades"));
    for (int index = 1; index <= 8; ++index) EXPECT_EQ(cardOf(index)->state().invisible, index > 2) << "card " << index;
    // The Ace beats the Queen: the dealer takes the bet.
    EXPECT_EQ(of(ui().Text2)->text(QAccessible::Value), QStringLiteral("$ 95.00"));
    EXPECT_EQ(of(ui().Text1)->text(QAccessible::Value), QStringLiteral("$ 0.00"));
}

TEST_F(TableAccessibility, VorbixRound_namesTheFaceDownCardsAsBacks)
{
    playVorbixRound(card(Diamonds, 12), card(Spades, 11));

    const char* const shown[] = {nullptr,
                                 "Seven of Hearts",
                                 "Seven of Spades",
                                 "Card back, Red Checks",
                                 "Card back, Red Checks",
                                 "Queen of Diamonds",
                                 "Card back, Red Checks",
                                 "Card back, Red Checks",
                                 "Jack of Spades"};
    for (int index = 1; index <= 8; ++index) {
        EXPECT_EQ(cardOf(index)->text(QAccessible::Name), QString::fromUtf8(shown[index])) << "card " << index;
        EXPECT_FALSE(cardOf(index)->state().invisible) << "card " << index;
    }
    EXPECT_EQ(of(ui().Text2)->text(QAccessible::Value), QStringLiteral("$ 105.00"));
}

// A reader's action on a menu item answers at once, before the item's
// window opens: a reader that waits for its answer cannot read a box that
// opened inside its call. The item acts as soon as the event loop runs.
// The wager bar as a reader meets it: a focusable scroll bar named WAGER
// with its position as its value. A reader's change of the value answers at
// once; the bar moves afterwards, as a click moves it, and with a wager of
// 400 over cash 100 the refusal's box opens only then.
TEST_F(TableAccessibility, WagerBar_isFocusableWithItsValue_andAReadersChangeAnswersBeforeTheRefusal)
{
    QScrollBar* bar = ui().VScroll1;
    QAccessibleInterface* iface = of(bar);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::ScrollBar);
    EXPECT_EQ(iface->text(QAccessible::Name), "WAGER");
    EXPECT_TRUE(iface->state().focusable);
    QAccessibleValueInterface* value = iface->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), 495);
    EXPECT_EQ(value->minimumValue().toInt(), 1);
    EXPECT_EQ(value->maximumValue().toInt(), 500);

    value->setCurrentValue(101);
    EXPECT_TRUE(messages().isEmpty()) << "no box inside the reader's call";
    EXPECT_EQ(bar->value(), 495) << "the bar moves after the answer";

    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(bar->value(), 401);
    EXPECT_EQ(form->Wager, 100);
    EXPECT_EQ(text3(), "$ 100.00");
    EXPECT_EQ(value->currentValue().toInt(), 401);
}

TEST_F(TableAccessibility, MenuItemActions_answerAtOnce_andActAfterwards)
{
    struct Item {
        QMenu* menu;
        const char* name;
        bool opensWindow;
    };
    const Item items[] = {
        {ui().Menu_Game, "New Game", false},
        {ui().Menu_Game, "Options", true},
        {ui().Menu_Help, "About Vorbix!", true},
        {ui().Menu_Game, "Exit", false},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        QAccessibleInterface* menu = of(item.menu);
        ASSERT_NE(menu, nullptr);
        QAccessibleInterface* entry = nullptr;
        for (int i = 0; i < menu->childCount() && !entry; ++i)
            if (menu->child(i)->text(QAccessible::Name) == QString::fromUtf8(item.name)) entry = menu->child(i);
        ASSERT_NE(entry, nullptr);
        ASSERT_NE(entry->actionInterface(), nullptr);

        const qsizetype boxesBefore = boxes.shown().size();
        int windowsOpened = 0;
        testing_support::ModalAutomation closer([&](QWidget& window) {
            ++windowsOpened;
            static_cast<QDialog&>(window).accept();
        });
        entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(boxes.shown().size(), boxesBefore) << "no box inside the reader's call";
        EXPECT_EQ(windowsOpened, 0) << "no window inside the reader's call";
        EXPECT_TRUE(form->isVisible());

        QCoreApplication::sendPostedEvents();
        if (item.opensWindow) {
            EXPECT_EQ(windowsOpened, 1);
        } else if (QByteArray(item.name) == "Exit") {
            EXPECT_FALSE(form->isVisible());
        } else {
            ASSERT_EQ(boxes.shown().size(), boxesBefore + 1);
            EXPECT_TRUE(boxes.shown().back().text.startsWith("Changing Up and Cashing Out."));
        }
    }
}

} // namespace
