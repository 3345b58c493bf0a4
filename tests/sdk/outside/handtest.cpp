// handtest: a test of a program outside the tree, driven by QTest, against
// the installed kit only: a hand of five QvCards in a layout. A mouse click
// and Space each emit clicked once, setting a rank twice emits rankChanged
// once, and setProperty with a name the card does not know makes an
// ordinary dynamic property. Built with CMake and with pkg-config alone.
#include <qvcardhost/qvcard.h>

#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

class HandTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        auto* row = new QHBoxLayout(&hand);
        for (int i = 0; i < 5; ++i) {
            cards[i] = new QvCard(QvCard::Rank(i + 1), QvCard::Hearts);
            QVERIFY2(cards[i]->isValid(), qPrintable(cards[i]->errorString()));
            row->addWidget(cards[i]);
        }
        hand.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hand));
    }

    void layout_givesEachCardTheCardsSize()
    {
        for (QvCard* card : cards) QCOMPARE(card->size(), QSize(71, 95));
    }

    void mouseClick_emitsClickedOnce()
    {
        QSignalSpy clicked(cards[2], &QvCard::clicked);
        QTest::mouseClick(cards[2], Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
    }

    void space_emitsClickedOnce()
    {
        QSignalSpy clicked(cards[3], &QvCard::clicked);
        cards[3]->setFocus();
        QTest::keyClick(cards[3], Qt::Key_Space);
        QCOMPARE(clicked.size(), 1);
    }

    void settingTheSameRankTwice_emitsRankChangedOnce()
    {
        QSignalSpy changed(cards[0], &QvCard::rankChanged);
        cards[0]->setRank(QvCard::Queen);
        cards[0]->setRank(QvCard::Queen);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(cards[0]->rank(), QvCard::Queen);
    }

    void anUnknownName_makesADynamicProperty()
    {
        QVERIFY(!cards[1]->setProperty("face", 3));
        QCOMPARE(cards[1]->property("face"), QVariant(3));
        QVERIFY(cards[1]->dynamicPropertyNames().contains("face"));
        QVERIFY(cards[1]->setProperty("suit", QVariant::fromValue(QvCard::Spades)));
        QCOMPARE(cards[1]->suit(), QvCard::Spades);
    }

private:
    QWidget hand;
    QvCard* cards[5] = {};
};

QTEST_MAIN(HandTest)
#include "handtest.moc"
