// The card as Qt programs use it: the typed class QvCardDeck that
// qvcontrolclass writes from the card's type library, and the card's
// members on the meta-object of a plain ControlWidget that hosts it.

#include <qvcardhost/qvcarddeck.h>

#include "platform/hosting/classlookup.h"
#include "platform/hosting/controlwidget.h"

#include "platform/automation/connection.h"
#include "tests/platform/control/testcontrol/testcontrol_ids.h"
#include "tests/platform/hosting/eventrecorder.h"
#include "tests/platform/hosting/warningrecorder.h"

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using platform::ControlWidget;

namespace {

const QString cardId = QString::fromLatin1(QvCardDeck::classId);

QStringList propertyList(const QMetaObject& meta)
{
    QStringList list;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty p = meta.property(i);
        QString text = QString::fromLatin1(p.typeName()) + QLatin1Char(' ') + QString::fromLatin1(p.name());
        if (p.hasNotifySignal()) text += QStringLiteral(" NOTIFY ") + QString::fromLatin1(p.notifySignal().name());
        if (!p.isDesignable()) text += QStringLiteral(" hidden");
        list << text;
    }
    return list;
}

QStringList methodList(const QMetaObject& meta, QMetaMethod::MethodType type)
{
    QStringList list;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        if (m.methodType() == type) list << QString::fromLatin1(m.methodSignature());
    }
    return list;
}

bool isReservedIdentifier(const QByteArray& name)
{
    return name.contains("__") || (name.size() > 1 && name[0] == '_' && (std::isupper(name[1]) || name[1] == '_'));
}

class Card : public ::testing::Test {
protected:
    void SetUp() override { platform::freeUnusedLibraries(); }
    void TearDown() override { platform::freeUnusedLibraries(); }
};

} // namespace

TEST_F(Card, TypedClass_hasTheTypeLibrarysMembers_underTheirNames)
{
    const QMetaObject& meta = QvCardDeck::staticMetaObject;
    EXPECT_STREQ(meta.className(), "QvCardDeck");
    EXPECT_EQ(meta.superClass(), &ControlWidget::staticMetaObject);
    EXPECT_EQ(propertyList(meta),
              (QStringList{"bool Autosize", "QvCardDeck::enumCardBack CardBack",
                           "QvCardDeck::enumValue Value NOTIFY Change", "QvCardDeck::enumSuit Suit NOTIFY Change",
                           "platform::ComPtr<platform::IPicture> CustomBack hidden", "bool Enabled", "uint BackColor",
                           "int hWnd hidden", "platform::ComPtr<platform::IPicture> MouseIcon hidden",
                           "QvCardDeck::MousePointerConstants MousePointer"}));
    EXPECT_EQ(methodList(meta, QMetaMethod::Signal),
              (QStringList{"Change()", "Click()", "DblClick()", "KeyDown(short&,short)", "KeyPress(short&)",
                           "KeyUp(short&,short)", "MouseDown(short,short,int,int)", "MouseMove(short,short,int,int)",
                           "MouseUp(short,short,int,int)"}));
    EXPECT_EQ(methodList(meta, QMetaMethod::Slot), (QStringList{"Refresh()", "AboutBox()"}));

    // The enumerations as the type library has them, with its constants'
    // values, under names of C++ that no compiler reserves.
    const struct {
        const char* name;
        int count;
        const char* first;
        const char* last;
        int lastValue;
    } enumerations[] = {
        {"enumSuit", 4, "Clubs", "Spade", 3},
        {"enumValue", 14, "CardBack", "King", 13},
        {"enumCardBack", 14, "RedChecks", "Custom", 13},
        {"MousePointerConstants", 17, "qvDefault", "qvCustom", 99},
    };
    ASSERT_EQ(meta.enumeratorCount() - meta.enumeratorOffset(), 4);
    for (const auto& e : enumerations) {
        SCOPED_TRACE(e.name);
        const QMetaEnum en = meta.enumerator(meta.indexOfEnumerator(e.name));
        ASSERT_TRUE(en.isValid());
        EXPECT_EQ(en.keyCount(), e.count);
        EXPECT_STREQ(en.key(0), e.first);
        EXPECT_STREQ(en.key(e.count - 1), e.last);
        EXPECT_EQ(en.value(e.count - 1), e.lastValue);
        for (int k = 0; k < en.keyCount(); ++k) EXPECT_FALSE(isReservedIdentifier(en.key(k))) << en.key(k);
    }
    EXPECT_EQ(QvCardDeck::Hearts, 2);
    EXPECT_EQ(QvCardDeck::Queen, 12);
    EXPECT_EQ(QvCardDeck::Fish, 8);
}

TEST_F(Card, TypedClass_reachesTheControl_andRefusalsSetTheError)
{
    QvCardDeck card;
    ASSERT_FALSE(card.isNull()) << card.lastError().description.toStdString();
    QSignalSpy change(&card, &QvCardDeck::Change);
    QSignalSpy exceptions(&card, &ControlWidget::exception);

    card.setSuit(QvCardDeck::Hearts);
    card.setValue(QvCardDeck::Queen);
    EXPECT_EQ(card.suit(), QvCardDeck::Hearts);
    EXPECT_EQ(card.value(), QvCardDeck::Queen);
    EXPECT_EQ(card.propertyById(5), QVariant(2));
    EXPECT_EQ(change.size(), 2);
    card.setCardBack(QvCardDeck::Fish);
    EXPECT_EQ(card.cardBack(), QvCardDeck::Fish);
    EXPECT_EQ(change.size(), 2); // CardBack fires no Change

    // Through a QObject pointer, as Designer, QUiLoader and generic code hold it.
    QObject* object = &card;
    EXPECT_TRUE(object->setProperty("Value", 5));
    EXPECT_EQ(object->property("Value").toInt(), 5);
    EXPECT_EQ(card.value(), QvCardDeck::Five);
    EXPECT_TRUE(object->setProperty("BackColor", 0x8000000Fu));
    EXPECT_EQ(object->property("BackColor"), QVariant(0x8000000Fu));
    card.setBackColor(0x00FF0000u);
    EXPECT_EQ(card.backColor(), 0x00FF0000u);
    EXPECT_TRUE(exceptions.isEmpty());

    // A value the control refuses answers false through the QObject pointer
    // too, as Designer and QUiLoader read it, and the card keeps its own.
    const struct {
        const char* property;
        QVariant value;
    } refused[] = {{"Value", 14}, {"Suit", 4}, {"CardBack", -1}, {"MousePointer", 16}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.property);
        exceptions.clear();
        const QVariant before = object->property(r.property);
        EXPECT_FALSE(object->setProperty(r.property, r.value));
        EXPECT_EQ(card.lastError().scode, platform::controlError(380));
        EXPECT_EQ(exceptions.size(), 1);
        EXPECT_EQ(object->property(r.property), before);
    }
    EXPECT_TRUE(object->dynamicPropertyNames().isEmpty());
    exceptions.clear();
    card.setSuit(QvCardDeck::enumSuit(4));
    EXPECT_EQ(card.lastError().scode, platform::controlError(380));
    EXPECT_EQ(exceptions.size(), 1);
    EXPECT_EQ(card.value(), QvCardDeck::Five);
    EXPECT_EQ(card.suit(), QvCardDeck::Hearts);
    // hWnd is the control's to give: the typed class has no setter for it.
    const QMetaObject& meta = QvCardDeck::staticMetaObject;
    EXPECT_FALSE(meta.property(meta.indexOfProperty("hWnd")).isWritable());
    EXPECT_FALSE(object->setProperty("hWnd", 1234));

    // The control's Enabled is its own; the widget's stays the widget's.
    EXPECT_TRUE(card.controlEnabled());
    card.setControlEnabled(false);
    EXPECT_FALSE(card.controlEnabled());
    EXPECT_TRUE(card.isEnabled());
}

TEST_F(Card, TypedClass_signals_fireForARealClick_connectedEitherWay)
{
    QvCardDeck card;
    ASSERT_FALSE(card.isNull());
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));

    QSignalSpy byPointer(&card, &QvCardDeck::Click);
    QSignalSpy bySignature(&card, SIGNAL(Click()));
    QSignalSpy down(&card, &QvCardDeck::MouseDown);
    QList<int> codes;
    QObject::connect(&card, &QvCardDeck::KeyDown, [&](short& code, short) {
        codes << code;
        code = 0;
    });
    // The card's event interface, _DQvcd200Events.
    const platform::RecordedEvents recorder(card, platform::makeGuid("{42674AEC-87BE-101C-ABBC-00AA00A25549}"));
    ASSERT_TRUE(recorder.advised());

    QTest::mouseClick(card.controlWindow(), Qt::LeftButton, {}, QPoint(20, 30));
    EXPECT_EQ(byPointer.size(), 1);
    EXPECT_EQ(bySignature.size(), 1);
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down.first(), (QList<QVariant>{QVariant::fromValue(short(1)), QVariant::fromValue(short(0)), 20, 30}));

    // KeyDown's code, set to 0 by the receiver, goes back to the control.
    QTest::keyClick(card.controlWindow(), Qt::Key_B);
    EXPECT_EQ(codes, QList<int>{'B'});
    ASSERT_TRUE(recorder.find(platform::DISPID_KEYDOWN));
    EXPECT_EQ(recorder.find(platform::DISPID_KEYDOWN)->values.at(0), 0);
}

TEST_F(Card, PlainControlWidget_offersTheCardsMembers_withTheTypeLibrarysEnumerations)
{
    ControlWidget host(cardId);
    ASSERT_FALSE(host.isNull());
    const QMetaObject* meta = host.metaObject();
    const QMetaProperty suit = meta->property(meta->indexOfProperty("Suit"));
    ASSERT_TRUE(suit.isValid());
    ASSERT_TRUE(suit.isEnumType());
    EXPECT_STREQ(suit.enumerator().name(), "enumSuit");
    // The type library's own names, not C++'s.
    EXPECT_STREQ(suit.enumerator().key(2), "_Hearts");

    QObject* object = &host;
    EXPECT_TRUE(object->setProperty("Suit", QStringLiteral("_Hearts")));
    EXPECT_EQ(host.propertyById(5), QVariant(2));
    EXPECT_TRUE(object->setProperty("BackColor", 0x8000000Fu));
    EXPECT_EQ(object->property("BackColor").toUInt(), 0x8000000Fu);

    QSignalSpy click(&host, SIGNAL(Click()));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QTest::mouseClick(host.controlWindow(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(click.size(), 1);
}

TEST_F(Card, AnotherClass_replacesTheMembers_andDropsConnectionsToTheOldSignals)
{
    ControlWidget host(cardId);
    ASSERT_FALSE(host.isNull());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy click(&host, SIGNAL(Click()));
    ASSERT_TRUE(click.isValid());
    const QMetaObject* cardMeta = host.metaObject();

    ASSERT_TRUE(host.setControl(QString::fromStdString(qvtestctl::CLSID_TestCtl.toString())))
        << host.lastError().description.toStdString();
    EXPECT_NE(host.metaObject(), cardMeta);
    EXPECT_LT(host.metaObject()->indexOfProperty("Suit"), 0);
    EXPECT_GE(host.metaObject()->indexOfProperty("Count"), 0);
    // The test control's Click sits where the card's did; the old connection must not see it.
    QTest::mouseClick(host.controlWindow(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(click.size(), 0);

    ASSERT_TRUE(host.setControl(cardId));
    EXPECT_EQ(host.metaObject(), cardMeta);
}

// Qt keeps a connection to a slot by its index. The card has Refresh() where
// the test control has Bump(), and Click() where the test control has its
// own Click(): after the card is replaced by a test control, connections
// made to the card's members must reach neither.
TEST_F(Card, AnotherClass_neverTakesConnectionsMadeToTheOldClasssMembers)
{
    const QString testControlId = QString::fromStdString(qvtestctl::CLSID_TestCtl.toString());
    ControlWidget host(cardId);
    ASSERT_FALSE(host.isNull());
    QPushButton sender;
    ASSERT_TRUE(QObject::connect(&sender, SIGNAL(clicked()), &host, SLOT(Refresh())));
    const QMetaObject* cardMeta = host.metaObject();
    ASSERT_TRUE(QObject::connect(&sender, QMetaMethod::fromSignal(&QPushButton::clicked), &host,
                                 cardMeta->method(cardMeta->indexOfSignal("Click()"))));

    ASSERT_TRUE(host.setControl(testControlId)) << host.lastError().description.toStdString();
    ASSERT_TRUE(host.setProperty("Count", 41));
    QSignalSpy click(&host, SIGNAL(Click()));
    {
        Warnings warnings;
        sender.click();
        EXPECT_EQ(host.property("Count"), QVariant(41)); // no Bump()
        EXPECT_EQ(click.size(), 0);
        EXPECT_EQ(Warnings::containing(QStringLiteral("another control class")).size(), 2)
            << Warnings::list().join(QStringLiteral(" | ")).toStdString();
    }

    // Connections made to the class the widget hosts now reach its members.
    ASSERT_TRUE(QObject::connect(&sender, SIGNAL(clicked()), &host, SLOT(Bump())));
    sender.click();
    EXPECT_EQ(host.property("Count"), QVariant(42));
}
