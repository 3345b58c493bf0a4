// The wager scroll bar, the ATM, cash out and New Game.

#include "tabletestrig.h"

#include "ui_formmain.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <optional>

using namespace tabletest;

namespace {

using MoneyTest = TableRig;

struct ScrollCase {
    double cash;
    int moveTo; // 0: one click on the lower arrow, -1: on the upper arrow
    int position;
    double wager;
    int refusals;
};

class ScrollTest : public TableRig, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollTest, ScrollBar_setsTheWagerWithinCash)
{
    const ScrollCase c = GetParam();
    form->Cash = c.cash;
    QScrollBar* bar = ui().VScroll1;
    if (c.moveTo == 0) bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (c.moveTo == -1) bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else bar->setValue(c.moveTo);

    EXPECT_EQ(bar->value(), c.position);
    EXPECT_EQ(form->Wager, c.wager);
    EXPECT_EQ(text3(), platform::Money_Text(c.wager));
    EXPECT_EQ(messages().size(), c.refusals);
    for (const auto& box : messages()) EXPECT_EQ(box.title, "Vorbix!");
    EXPECT_EQ(notingBoxes.cueBeforeBox, QList<int>(c.refusals, 7));
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollTest,
                         ::testing::Values(ScrollCase{100, 0, 496, 5, 0},  // lower arrow: the position's own wager, 5
                                           ScrollCase{100, -1, 494, 7, 0}, // upper arrow: 7
                                           ScrollCase{100, 400, 401, 100, 1}, ScrollCase{100, 401, 401, 100, 0},
                                           ScrollCase{600, 1, 1, 500, 0},
                                           // Below 1 no position fits: the bar rests at the lowest wager,
                                           // the wager stays, and there is one refusal only.
                                           ScrollCase{0.5, 480, 500, 5, 1}, ScrollCase{-20, 0, 500, 5, 1},
                                           ScrollCase{0, 500, 500, 5, 1}),
                         rowName<ScrollTest::ParamType>);

// The wager bar driven as a person drives it: a press and a release on an
// arrow (or a press held down), keys and the wheel. Each message box stays
// open for a while on an event loop of its own, as a real box does while it
// is read, so whatever the bar keeps doing meanwhile shows.
enum class BarInput {
    UpperArrow,
    LowerArrow,
    UpperArrowHeld,
    UpKey,
    DownKey,
    PageUpKey,
    PageDownKey,
    HomeKey,
    EndKey,
    WheelUp,
    WheelDown
};

struct BarInputCase {
    double cash;
    BarInput input;
    int position; // where the bar stands afterwards, from 497
    double wager; // from 5
};

class WagerBarInputTest : public TableRig, public ::testing::WithParamInterface<BarInputCase> {
protected:
    QPoint arrowCentre(QStyle::SubControl arrow) const
    {
        QScrollBar* bar = ui().VScroll1;
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, arrow, bar);
        EXPECT_EQ(bar->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, rect.center(), bar), arrow);
        return rect.center();
    }

    void wheel(int notches)
    {
        QScrollBar* bar = ui().VScroll1;
        const QPointF at = bar->rect().center();
        QWheelEvent event(at, bar->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(bar, &event);
    }
};

TEST_P(WagerBarInputTest, OneInputAboveCash_givesOneMessage_andTheBarStaysPut)
{
    const BarInputCase c = GetParam();
    QScrollBar* bar = ui().VScroll1;
    {
        const QSignalBlocker quiet(bar);
        bar->setValue(497);
    }
    form->Cash = c.cash;
    boxes.setReadingTime(std::chrono::milliseconds(600)); // longer than the bar's first repeat

    switch (c.input) {
    case BarInput::UpperArrow:
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrowCentre(QStyle::SC_ScrollBarSubLine));
        break;
    case BarInput::LowerArrow:
        QTest::mouseClick(bar, Qt::LeftButton, {}, arrowCentre(QStyle::SC_ScrollBarAddLine));
        break;
    case BarInput::UpperArrowHeld:
        QTest::mousePress(bar, Qt::LeftButton, {}, arrowCentre(QStyle::SC_ScrollBarSubLine));
        break;
    case BarInput::UpKey: QTest::keyClick(bar, Qt::Key_Up); break;
    case BarInput::DownKey: QTest::keyClick(bar, Qt::Key_Down); break;
    case BarInput::PageUpKey: QTest::keyClick(bar, Qt::Key_PageUp); break;
    case BarInput::PageDownKey: QTest::keyClick(bar, Qt::Key_PageDown); break;
    case BarInput::HomeKey: QTest::keyClick(bar, Qt::Key_Home); break;
    case BarInput::EndKey: QTest::keyClick(bar, Qt::Key_End); break;
    case BarInput::WheelUp: wheel(1); break;
    case BarInput::WheelDown: wheel(-1); break;
    }
    // A while after OK, with a held button still down: nothing more happens.
    QTest::qWait(300);
    const int refusals = c.wager == c.cash || c.cash < 1 ? 1 : 0;
    EXPECT_EQ(messages().size(), refusals);
    EXPECT_EQ(notingBoxes.cueBeforeBox, QList<int>(refusals, 7));
    EXPECT_EQ(bar->value(), c.position);
    EXPECT_EQ(form->Wager, c.wager);
    EXPECT_EQ(text3(), platform::Money_Text(c.wager));
    if (c.input == BarInput::UpperArrowHeld) {
        QTest::mouseRelease(bar, Qt::LeftButton, {}, arrowCentre(QStyle::SC_ScrollBarSubLine));
        QTest::qWait(100);
        EXPECT_EQ(messages().size(), refusals);
        EXPECT_EQ(bar->value(), c.position);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WagerBarInputTest,
                         ::testing::Values(
                             // Cash 4 with the bar at 497 (wager 4): up asks for 5 and is refused
                             // once, back to 497; down gives 3.
                             BarInputCase{4, BarInput::UpperArrow, 497, 4},
                             BarInputCase{4, BarInput::UpperArrowHeld, 497, 4},
                             BarInputCase{4, BarInput::UpKey, 497, 4}, BarInputCase{4, BarInput::PageUpKey, 497, 4},
                             BarInputCase{4, BarInput::WheelUp, 497, 4}, BarInputCase{4, BarInput::LowerArrow, 498, 3},
                             BarInputCase{4, BarInput::DownKey, 498, 3}, BarInputCase{4, BarInput::PageDownKey, 498, 3},
                             BarInputCase{4, BarInput::WheelDown, 498, 3},
                             // Home asks for the highest wager, 500: refused; End gives the lowest.
                             BarInputCase{4, BarInput::HomeKey, 497, 4}, BarInputCase{4, BarInput::EndKey, 500, 1},
                             // Below 1 every wager is refused; the bar rests at the lowest one and
                             // the wager stays.
                             BarInputCase{0.5, BarInput::UpperArrow, 500, 5},
                             BarInputCase{0.5, BarInput::UpperArrowHeld, 500, 5},
                             BarInputCase{0.5, BarInput::UpKey, 500, 5}),
                         rowName<WagerBarInputTest::ParamType>);

// The bar is a Tab stop. A key held down on it repeats its steps, each one
// through VScroll1_Change as a click's; once a step is refused, the key's
// repeats step no further (one press, one refusal), also a repeat that comes
// without the window system's repeat flag (the focus went to the box and
// back), until the key is pressed anew after a pause.
TEST_F(MoneyTest, WagerBar_isATabStop_andAHeldKeyStopsAtTheRefusal)
{
    QScrollBar* bar = ui().VScroll1;
    EXPECT_EQ(bar->focusPolicy(), Qt::StrongFocus);
    {
        const QSignalBlocker quiet(bar);
        bar->setValue(498); // a wager of 3
    }
    form->Cash = 4;
    quint64 now = 1000;
    const auto up = [bar, &now](QEvent::Type type, bool repeat, quint64 after) {
        now += after;
        QKeyEvent event(type, Qt::Key_Up, Qt::NoModifier, QString(), repeat);
        event.setTimestamp(now);
        QCoreApplication::sendEvent(bar, &event);
    };
    up(QEvent::KeyPress, false, 0); // 497: a wager of 4
    EXPECT_EQ(form->Wager, 4);
    up(QEvent::KeyRelease, true, 500);
    up(QEvent::KeyPress, true, 0); // 496 refused, back to 497
    for (int i = 0; i < 4; ++i) {  // repeats, one of them unflagged
        up(QEvent::KeyRelease, i != 2, 40);
        up(QEvent::KeyPress, i != 2, 0);
    }
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(bar->value(), 497);
    EXPECT_EQ(form->Wager, 4);

    up(QEvent::KeyRelease, false, 40);
    up(QEvent::KeyPress, false, 400);
    EXPECT_EQ(messages().size(), 2) << "a new press asks again";
    EXPECT_EQ(bar->value(), 497);
    up(QEvent::KeyRelease, false, 100);
}

TEST_F(MoneyTest, NewGame_keepsTheScrollBarWhereItIs)
{
    ui().VScroll1->setValue(481);
    ASSERT_EQ(form->Wager, 20);
    choose(ui().Menu_New);
    EXPECT_EQ(text3(), "$ 5.00");
    EXPECT_EQ(ui().VScroll1->value(), 481);
    ui().VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(ui().VScroll1->value(), 482);
    EXPECT_EQ(form->Wager, 19);
}

struct AtmCase {
    std::optional<QString> answer; // nothing: Cancel
    double cash;
    float debt;
    bool refused;
    const char* cashBox;
};

class AtmTest : public TableRig, public ::testing::WithParamInterface<AtmCase> {};

TEST_P(AtmTest, Atm_addsTheAmountReadRoundedDown)
{
    const AtmCase c = GetParam();
    if (c.answer) boxes.answer(*c.answer);
    else boxes.cancel();
    ui().Command4->click();

    ASSERT_GE(boxes.shown().size(), 1);
    const auto& input = boxes.shown()[0];
    EXPECT_EQ(input.kind, testing_support::ScriptedModalBoxes::Kind::Input);
    EXPECT_EQ(input.text,
              "You have unlimited funds available through the ATM. (How's that for a fantasy?)  Please "
              "indicate how much cash you want to withdraw.");
    EXPECT_EQ(input.title, "Built-In ATM");
    EXPECT_EQ(input.defaultAnswer, "100");
    EXPECT_EQ(notingBoxes.cueBeforeBox.value(0), 0); // no sound before the input box

    EXPECT_EQ(form->Cash, c.cash);
    EXPECT_EQ(form->ATM_Debt, c.debt);
    EXPECT_EQ(text2(), c.cashBox);
    if (c.refused) {
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_EQ(boxes.shown()[1].text, "No money withdrawn.");
        EXPECT_EQ(boxes.shown()[1].title, "Built-In ATM");
        EXPECT_EQ(notingBoxes.cueBeforeBox.value(1), 7);
    } else {
        EXPECT_EQ(boxes.shown().size(), 1);
        EXPECT_TRUE(cues().isEmpty());
    }
    EXPECT_TRUE(ui().Command4->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Table, AtmTest,
    ::testing::Values(AtmCase{QStringLiteral("100"), 200, 200, false, "$ 200.00"},
                      AtmCase{QStringLiteral("12.9"), 112, 112, false, "$ 112.00"},
                      AtmCase{QStringLiteral("1,000"), 101, 101, false, "$ 101.00"},
                      AtmCase{QStringLiteral("$50"), 100, 100, false, "$ 100.00"},
                      AtmCase{QStringLiteral("abc"), 100, 100, false, "$ 100.00"},
                      AtmCase{QStringLiteral("&H10"), 116, 116, false, "$ 116.00"},
                      AtmCase{QStringLiteral("-50"), 50, 50, false, "$ 50.00"},
                      AtmCase{QStringLiteral("-0.5"), 99, 99, false, "$ 99.00"},
                      AtmCase{QString(), 100, 100, true, "$ 100.00"}, AtmCase{std::nullopt, 100, 100, true, "$ 100.00"},
                      // Cash of 8 and 15 digits keeps them all; the debt is a float.
                      AtmCase{QStringLiteral("12345678.9"), 12345778, 12345778, false, "$ 12345778.00"},
                      AtmCase{QStringLiteral("999999999999899"), 999999999999999, 1e15f, false, "$ 999999999999999.00"},
                      // Amounts the money cannot hold.
                      AtmCase{QStringLiteral("1E400"), 100, 100, true, "$ 100.00"},
                      AtmCase{QStringLiteral("1E39"), 100, 100, true, "$ 100.00"},
                      AtmCase{QStringLiteral("&HFFFFFFFFFFFFFFFFF"), 100, 100, true, "$ 100.00"}),
    rowName<AtmTest::ParamType>);

struct CashOutCase {
    const char* name;
    std::optional<QString> withdrawal;
    const char* amounts; // taking home, owed
};

class CashOutTest : public TableRig, public ::testing::WithParamInterface<CashOutCase> {};

TEST_P(CashOutTest, CashOutAndNewGame_showWhatIsTakenHomeAndStartOver)
{
    const CashOutCase c = GetParam();
    const QStringList amounts = QString::fromLatin1(c.amounts).split(u'|');
    for (bool viaMenu : {false, true}) {
        SCOPED_TRACE(viaMenu ? "New Game" : "cash out");
        if (c.withdrawal) {
            boxes.answer(*c.withdrawal);
            ui().Command4->click();
        }
        form->Won = 3; // left from a round, not yet credited
        if (viaMenu) choose(ui().Menu_New);
        else ui().Command5->click();

        const auto& box = boxes.shown().back();
        EXPECT_EQ(box.title, "Vorbix!");
        EXPECT_EQ(box.text,
                  "Changing Up and Cashing Out.  You're taking home $" + amounts[0]
                      + " dollars.  [Keep in mind you owe $" + amounts[1]
                      + " dollars to your ATM when you get home.]  Thanks for playing 'Vorbix!'.  Click OK to "
                        "start a new game.");
        EXPECT_EQ(notingBoxes.cueBeforeBox.back(), 7);
        EXPECT_EQ(text1(), "$ 0.00");
        EXPECT_EQ(text2(), "$ 100.00");
        EXPECT_EQ(text3(), "$ 5.00");
        EXPECT_EQ(form->Cash, 100);
        EXPECT_EQ(form->Wager, 5);
        EXPECT_EQ(form->ATM_Debt, 100.0f);
        EXPECT_EQ(form->Won, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CashOutTest,
                         ::testing::Values(CashOutCase{"start", std::nullopt, " 100| 100"},
                                           CashOutCase{"after50", QStringLiteral("50"), " 150| 150"},
                                           // Cash keeps 8 digits; the single-precision debt shows 7.
                                           CashOutCase{"large", QStringLiteral("12345678"), " 12345778| 1.234578E+07"}),
                         rowName<CashOutTest::ParamType>);

TEST_F(MoneyTest, CashOut_writesTheDebtInSinglePrecision)
{
    form->ATM_Debt = 100.0f + 0.1f;
    ui().Command5->click();
    EXPECT_TRUE(boxes.shown().back().text.contains("you owe $ 100.1 dollars"))
        << boxes.shown().back().text.toStdString();
}

} // namespace
