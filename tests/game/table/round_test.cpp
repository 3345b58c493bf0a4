// Rounds from the bet to the closing tick: the bet check, the draw with its
// reject rule, the tie test, Attack and Surrender, the settlement and the
// blinking WON caption.

#include "tabletestrig.h"

#include "ui_formmain.h"

#include "platform/hosting/controlwidget.h"

using namespace tabletest;

namespace {

using RoundTest = TableRig;

const QString noMoreThanCash = QStringLiteral(
    "You can not wager more than the total amount of cash you have!  If you need more cash, press the ATM button "
    "(it's the dollar sign next to the CASH box) to get more.");

struct BetCase {
    double cash;
    double wager;
    bool accepted;
};

class BetTest : public TableRig, public ::testing::WithParamInterface<BetCase> {};

TEST_P(BetTest, Bet_isAcceptedUpToCashAndRefusedAboveOrWithoutCash)
{
    const BetCase c = GetParam();
    form->Cash = c.cash;
    form->Wager = c.wager;
    placeBet();
    if (c.accepted) {
        EXPECT_EQ(form->Dealing, 1);
        EXPECT_EQ(cues(), QList<int>{1});
        EXPECT_FALSE(ui().Command3->isEnabled());
        EXPECT_FALSE(ui().Command4->isEnabled());
        EXPECT_FALSE(ui().Command5->isEnabled());
        EXPECT_FALSE(ui().VScroll1->isEnabled());
        ASSERT_EQ(cards.reseeds().size(), 1u);
        EXPECT_EQ(cards.reseeds()[0], 45296.25);
        for (int index = 1; index <= 8; ++index) EXPECT_FALSE(form->Card(index)->property("Visible").toBool());
        EXPECT_EQ(form->Cash, c.cash); // the bet is not taken yet
    } else {
        EXPECT_EQ(form->Dealing, 0);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0].text, noMoreThanCash);
        EXPECT_EQ(messages()[0].title, "Vorbix!");
        EXPECT_EQ(notingBoxes.cueBeforeBox, QList<int>{7});
        EXPECT_TRUE(ui().Command3->isEnabled());
        EXPECT_TRUE(cards.reseeds().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BetTest,
                         ::testing::Values(BetCase{100, 100, true}, BetCase{100, 5, true}, BetCase{99, 100, false},
                                           BetCase{0, 0, false}, BetCase{-5, -10, false}),
                         rowName<BetTest::ParamType>);

struct NoTieCase {
    int player;
    int dealer;
    int cue;
    double cash;
    const char* wonBox;
    const char* cashBox;
};

class NoTieTest : public TableRig, public ::testing::WithParamInterface<NoTieCase> {};

TEST_P(NoTieTest, Round_isScoredAtOnceAndClosedOnTheNextTick)
{
    const NoTieCase c = GetParam();
    dealFirstTwo(c.player, c.dealer);
    EXPECT_EQ(form->Card(1)->property("Value").toInt(), (c.player - 1) % 13 + 1);
    EXPECT_EQ(form->Card(1)->property("Suit").toInt(), (c.player - 1) / 13);
    EXPECT_EQ(form->Card(2)->property("Value").toInt(), (c.dealer - 1) % 13 + 1);

    form->Timer1_Timer(); // the tie test scores the round
    EXPECT_EQ(form->Deal_Step, 11);
    EXPECT_EQ(form->Timer2.isActive(), c.cue == 5);
    EXPECT_EQ(text2(), "$ 100.00"); // shown only when the round closes

    form->Timer1_Timer();
    EXPECT_EQ(form->Dealing, 0);
    EXPECT_EQ(form->Deal_Step, 1);
    EXPECT_EQ(form->Cash, c.cash);
    EXPECT_EQ(form->Won, 0);
    EXPECT_EQ(text1(), c.wonBox);
    EXPECT_EQ(text2(), c.cashBox);
    EXPECT_EQ(text3(), "$ 5.00");
    EXPECT_EQ(cues(), (QList<int>{1, 2, 2, c.cue}));
    EXPECT_TRUE(form->Card(1)->property("Visible").toBool());
    EXPECT_TRUE(form->Card(2)->property("Visible").toBool());
    for (int index = 3; index <= 8; ++index) EXPECT_FALSE(form->Card(index)->property("Visible").toBool()) << index;
    EXPECT_TRUE(ui().Command3->isEnabled());
    EXPECT_TRUE(ui().VScroll1->isEnabled());
    EXPECT_FALSE(ui().Command1->isEnabled());
    EXPECT_FALSE(ui().Command2->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Table, NoTieTest,
                         ::testing::Values(NoTieCase{card(Clubs, 1), card(Spades, 13), 5, 105, "$ 5.00", "$ 105.00"},
                                           NoTieCase{card(Clubs, 13), card(Spades, 1), 6, 95, "$ 0.00", "$ 95.00"},
                                           NoTieCase{card(Hearts, 2), card(Hearts, 3), 6, 95, "$ 0.00", "$ 95.00"},
                                           NoTieCase{card(Diamonds, 1), card(Clubs, 2), 5, 105, "$ 5.00", "$ 105.00"},
                                           NoTieCase{card(Diamonds, 12), card(Clubs, 11), 5, 105, "$ 5.00",
                                                     "$ 105.00"}),
                         rowName<NoTieTest::ParamType>);

TEST_F(RoundTest, Tie_waitsWithAttackAndSurrenderAndNoSound)
{
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    for (int i = 0; i < 5; ++i) form->Timer1_Timer();
    EXPECT_EQ(form->Deal_Step, 3);
    EXPECT_TRUE(ui().Command1->isEnabled());
    EXPECT_TRUE(ui().Command2->isEnabled());
    EXPECT_FALSE(ui().Command3->isEnabled());
    EXPECT_EQ(cues(), (QList<int>{1, 2, 2}));
}

struct VorbixCase {
    int player5;
    int dealer8;
    int cue;
    double cash;
    const char* wonBox;
};

class VorbixTest : public TableRig, public ::testing::WithParamInterface<VorbixCase> {};

TEST_P(VorbixTest, Attack_dealsSixCardsAndSettlesOnCardsFiveAndEight)
{
    const VorbixCase c = GetParam();
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    form->Timer1_Timer();
    script({c.player5, c.dealer8});
    ui().Command2->click();
    EXPECT_EQ(form->Wager, 10);
    EXPECT_EQ(text3(), "$ 10.00");
    EXPECT_EQ(form->Deal_Step, 4);
    tickUntilClosed();

    EXPECT_EQ(form->Cash, c.cash);
    EXPECT_EQ(form->Wager, 5);
    EXPECT_EQ(text1(), c.wonBox);
    EXPECT_EQ(text3(), "$ 5.00");
    EXPECT_EQ(cues(), (QList<int>{1, 2, 2, 2, 2, 2, 2, 2, 2, c.cue}));
    EXPECT_EQ(form->Timer2.isActive(), c.cue == 5);
    for (int index = 1; index <= 8; ++index) EXPECT_TRUE(form->Card(index)->property("Visible").toBool()) << index;
    for (int index : {3, 4, 6, 7}) EXPECT_EQ(form->Card(index)->property("Value").toInt(), 0) << index;
    EXPECT_EQ(form->Card(8)->property("Suit").toInt(), (c.dealer8 - 1) / 13);
}

INSTANTIATE_TEST_SUITE_P(Table, VorbixTest,
                         ::testing::Values(VorbixCase{card(Clubs, 12), card(Clubs, 11), 5, 105, "$ 5.00"},
                                           VorbixCase{card(Clubs, 11), card(Clubs, 12), 6, 90, "$ 0.00"},
                                           VorbixCase{card(Clubs, 1), card(Diamonds, 1), 5, 100, "$ 0.00"},
                                           VorbixCase{card(Clubs, 9), card(Diamonds, 9), 6, 100, "$ 0.00"},
                                           VorbixCase{card(Clubs, 1), card(Diamonds, 13), 5, 105, "$ 5.00"}),
                         rowName<VorbixTest::ParamType>);

struct SurrenderCase {
    double wager;
    double cash;
    double cashAfter;
    const char* cashBox;
};

class SurrenderTest : public TableRig, public ::testing::WithParamInterface<SurrenderCase> {};

TEST_P(SurrenderTest, Surrender_costsHalfTheWagerRoundedUp)
{
    const SurrenderCase c = GetParam();
    form->Wager = c.wager;
    form->Cash = c.cash;
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    form->Timer1_Timer();
    ui().Command1->click();
    EXPECT_EQ(form->Deal_Step, 11);
    form->Timer1_Timer();
    EXPECT_EQ(form->Dealing, 0);
    EXPECT_EQ(form->Cash, c.cashAfter);
    EXPECT_EQ(form->Wager, c.wager);
    EXPECT_EQ(text2(), c.cashBox);
    EXPECT_EQ(cues(), (QList<int>{1, 2, 2}));
}

// Half the wager rounded up to a whole number. The wagers with a fraction
// (after a new game between Attack and scoring) tell rounding up from
// rounding to nearest (2.5: 2 against 1) and to even (5 and 0.5: 3 against
// 2, 1 against 0), and from halving a wager first cut to a whole number (4.5:
// 3 against 2).
INSTANTIATE_TEST_SUITE_P(Table, SurrenderTest,
                         ::testing::Values(SurrenderCase{5, 9, 6, "$ 6.00"}, SurrenderCase{10, 100, 95, "$ 95.00"},
                                           SurrenderCase{7, 100, 96, "$ 96.00"}, SurrenderCase{2.5, 100, 98, "$ 98.00"},
                                           SurrenderCase{4.5, 100, 97, "$ 97.00"}, SurrenderCase{0.5, 9, 8, "$ 8.00"},
                                           SurrenderCase{6.5, 12345678.5, 12345674.5, "$ 12345674.5.00"}),
                         rowName<SurrenderTest::ParamType>);

TEST_F(RoundTest, Attack_isRefusedAboveCashAndTheTieGoesOnWaiting)
{
    form->Cash = 9;
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    form->Timer1_Timer();
    ui().Command2->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0].text,
              "You can not wager more than the total amount of cash you have!  You have no "
              "choice but to surrender.");
    EXPECT_EQ(messages()[0].title, "Vorbix!");
    EXPECT_EQ(notingBoxes.cueBeforeBox, QList<int>{7});
    EXPECT_EQ(form->Wager, 5);
    form->Timer1_Timer();
    EXPECT_EQ(form->Deal_Step, 3);
}

struct SecondAttackCase {
    int player5;
    int dealer8;
    double cash;
};

class SecondAttackTest : public TableRig, public ::testing::WithParamInterface<SecondAttackCase> {};

TEST_P(SecondAttackTest, SecondAttack_redealsAndScoresOnTheDoubledWager)
{
    const SecondAttackCase c = GetParam();
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    form->Timer1_Timer();
    ui().Command2->click();
    tickUntilStep(6); // cards 3 and 4 dealt
    ui().Command2->click();
    EXPECT_EQ(form->Wager, 20);
    EXPECT_EQ(form->Deal_Step, 4);
    script({c.player5, c.dealer8});
    tickUntilClosed();
    EXPECT_EQ(form->Cash, c.cash);
    EXPECT_EQ(form->Wager, 10);
    EXPECT_EQ(text3(), "$ 10.00");
    EXPECT_EQ(cues().count(2), 2 + 2 + 6);
}

INSTANTIATE_TEST_SUITE_P(Table, SecondAttackTest,
                         ::testing::Values(SecondAttackCase{card(Clubs, 12), card(Clubs, 11), 110},
                                           SecondAttackCase{card(Clubs, 11), card(Clubs, 12), 80}),
                         rowName<SecondAttackTest::ParamType>);

TEST_F(RoundTest, SurrenderAfterAttack_costsHalfTheDoubledWagerAndKeepsItDoubled)
{
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    form->Timer1_Timer();
    ui().Command2->click();
    tickUntilStep(6);
    ui().Command1->click();
    form->Timer1_Timer();
    EXPECT_EQ(form->Dealing, 0);
    EXPECT_EQ(form->Cash, 95);
    EXPECT_EQ(form->Wager, 10);
    EXPECT_EQ(text3(), "$ 10.00");
}

TEST_F(RoundTest, NewGameBetweenAttackAndScoring_halvesTheNewWager)
{
    dealFirstTwo(card(Hearts, 7), card(Spades, 7));
    form->Timer1_Timer();
    script({card(Clubs, 12), card(Clubs, 11)});
    ui().Command2->click();
    tickUntilStep(7);
    choose(ui().Menu_New);
    EXPECT_EQ(form->Wager, 5);
    tickUntilStep(11);
    EXPECT_EQ(form->Wager, 2.5);
    EXPECT_EQ(text3(), "$ 2.5.00");
    form->Timer1_Timer();
    EXPECT_EQ(form->Cash, 102.5);
    EXPECT_EQ(text1(), "$ 2.5.00");
}

TEST_F(RoundTest, Draw_mapsTheNumberToSuitAndValue)
{
    const struct {
        float r;
        int suit;
        int value;
    } draws[] = {{0.0f, Clubs, 1},        {0.99999994f, Spades, 13}, {drawOf(14), Diamonds, 1}, {drawOf(27), Hearts, 1},
                 {drawOf(40), Spades, 1}, {drawOf(13), Clubs, 13},   {drawOf(38), Hearts, 12}};
    for (const auto& d : draws) {
        cards.then(d.r);
        EXPECT_EQ(form->Get_a_Card(), d.value) << d.r;
        EXPECT_EQ(form->Card_Suit, d.suit) << d.r;
    }
}

TEST_F(RoundTest, Draw_rejectsCardsOneToSixButNotCardEight)
{
    // A vorbix round leaves the Queen of Hearts on card 1, the Five of Clubs
    // on card 5 and the King of Spades on card 8, all hidden by the next deal.
    dealFirstTwo(card(Hearts, 12), card(Spades, 12));
    form->Timer1_Timer();
    script({card(Clubs, 5), card(Spades, 13)});
    ui().Command2->click();
    tickUntilClosed();

    script({card(Hearts, 12), card(Clubs, 5), card(Spades, 13), card(Clubs, 12)});
    placeBet();
    form->Timer1_Timer();
    EXPECT_EQ(cards.remaining(), 1u); // two draws rejected, card 8's accepted
    EXPECT_EQ(form->Card(1)->property("Value").toInt(), 13);
    EXPECT_EQ(form->Card(1)->property("Suit").toInt(), Spades);
    form->Timer1_Timer();
    EXPECT_EQ(cards.remaining(), 0u);
    EXPECT_EQ(form->Card(2)->property("Value").toInt(), 12);
    EXPECT_EQ(form->Card(2)->property("Suit").toInt(), Clubs);
}

TEST_F(RoundTest, WonCaption_blinksTwentyTimesThenStops)
{
    dealFirstTwo(card(Clubs, 1), card(Clubs, 13));
    form->Timer1_Timer();
    ASSERT_TRUE(form->Timer2.isActive());
    EXPECT_EQ(form->Timer2.interval(), 50);
    QLabel* caption = form->Label2(9);
    int changes = 0;
    bool bold = caption->font().bold();
    for (int tick = 0; tick < 20; ++tick) {
        form->Timer2_Timer();
        changes += caption->font().bold() != bold;
        bold = caption->font().bold();
    }
    EXPECT_EQ(changes, 20);
    EXPECT_TRUE(caption->font().bold());
    EXPECT_TRUE(form->Timer2.isActive());
    form->Timer2_Timer();
    EXPECT_FALSE(form->Timer2.isActive());
    EXPECT_TRUE(caption->font().bold());
}

TEST_F(RoundTest, WonCaption_newWinRestartsTheCountInItsCurrentStyle)
{
    dealFirstTwo(card(Clubs, 1), card(Clubs, 13));
    form->Timer1_Timer();
    form->Timer1_Timer();
    for (int tick = 0; tick < 5; ++tick) form->Timer2_Timer();
    ASSERT_FALSE(form->Label2(9)->font().bold());

    script({card(Diamonds, 1), card(Diamonds, 13)});
    placeBet();
    tickUntilStep(11);
    EXPECT_EQ(form->Blink_Count, 0);
    EXPECT_FALSE(form->Label2(9)->font().bold());
    for (int tick = 0; tick < 20; ++tick) form->Timer2_Timer();
    EXPECT_FALSE(form->Label2(9)->font().bold());
    form->Timer2_Timer();
    EXPECT_FALSE(form->Timer2.isActive());
}

} // namespace
