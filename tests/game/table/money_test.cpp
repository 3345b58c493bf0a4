// The wager scroll bar, the ATM, cash out and New Game.

#include "tabletestrig.h"

#include "ui_formmain.h"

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

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollTest,
    ::testing::Values(ScrollCase{100, 0, 496, 5, 0},   // lower arrow: the position's own wager, 5
                      ScrollCase{100, -1, 494, 7, 0},  // upper arrow: 7
                      ScrollCase{100, 400, 401, 100, 1}, ScrollCase{100, 401, 401, 100, 0},
                      ScrollCase{600, 1, 1, 500, 0},
                      // Below 1 no position fits: the bar rests at the lowest wager,
                      // the wager stays, and there is one refusal only.
                      ScrollCase{0.5, 480, 500, 5, 1}, ScrollCase{-20, 0, 500, 5, 1}, ScrollCase{0, 500, 500, 5, 1}),
                         rowName<ScrollTest::ParamType>);

TEST_F(MoneyTest, NewGame_keepsTheScrollBarWhereItIs)
{
    ui().VScroll1->setValue(481);
    ASSERT_EQ(form->Wager, 20);
    ui().Menu_New->trigger();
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
    EXPECT_EQ(input.text, "You have unlimited funds available through the ATM. (How's that for a fantasy?)  Please "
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
                      AtmCase{QStringLiteral("999999999999899"), 999999999999999, 1e15f, false,
                              "$ 999999999999999.00"},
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
        if (viaMenu) ui().Menu_New->trigger();
        else ui().Command5->click();

        const auto& box = boxes.shown().back();
        EXPECT_EQ(box.title, "Vorbix!");
        EXPECT_EQ(box.text, "Changing Up and Cashing Out.  You're taking home $" + amounts[0] +
                                " dollars.  [Keep in mind you owe $" + amounts[1] +
                                " dollars to your ATM when you get home.]  Thanks for playing 'Vorbix!'.  Click OK to "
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
                                           CashOutCase{"large", QStringLiteral("12345678"),
                                                       " 12345778| 1.234578E+07"}),
                         rowName<CashOutTest::ParamType>);

TEST_F(MoneyTest, CashOut_writesTheDebtInSinglePrecision)
{
    form->ATM_Debt = 100.0f + 0.1f;
    ui().Command5->click();
    EXPECT_TRUE(boxes.shown().back().text.contains("you owe $ 100.1 dollars")) << boxes.shown().back().text.toStdString();
}

} // namespace
