// QvCard, the card as a Qt developer writes it: enumerations and properties
// in Qt's idiom, change signals on real changes only, clicks by mouse and by
// keyboard, what a screen reader reads, its size in a layout, and that it
// shows what the card control draws.

#include <qvcardhost/qvcard.h>
#include <qvcardhost/qvcarddeck.h>

#include "platform/hosting/classlookup.h"
#include "platform/ole/oleinterfaces.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAccessible>
#include <QGridLayout>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

class Cards : public ::testing::Test {
protected:
    void SetUp() override { platform::freeUnusedLibraries(); }
    void TearDown() override { platform::freeUnusedLibraries(); }
};

// What the card control draws for these values at 71 x 95, asked through the
// typed class, as any host would ask it.
QImage controlDrawing(int suit, int value, int back)
{
    QvCardDeck card;
    card.setSuit(QvCardDeck::enumSuit(suit));
    card.setValue(QvCardDeck::enumValue(value));
    card.setCardBack(QvCardDeck::enumCardBack(back));
    card.resize(71, 95);
    return card.grabControl().convertToFormat(QImage::Format_ARGB32);
}

QImage shown(QvCard& card)
{
    return card.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QString accessibleName(QvCard& card)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&card);
    return iface ? iface->text(QAccessible::Name) : QString();
}

} // namespace

TEST_F(Cards, Enumerations_andProperties_areQtsIdiom)
{
    const QMetaObject& meta = QvCard::staticMetaObject;
    const struct {
        const char* name;
        const char* type;
        const char* notify;
    } properties[] = {
        {"rank", "QvCard::Rank", "rankChanged"},       {"suit", "QvCard::Suit", "suitChanged"},
        {"faceUp", "bool", "faceUpChanged"},           {"back", "QvCard::Back", "backChanged"},
        {"autoSize", "bool", "autoSizeChanged"},       {"backColor", "QColor", "backColorChanged"},
        {"customBack", "QImage", "customBackChanged"},
    };
    ASSERT_EQ(meta.propertyCount() - meta.propertyOffset(), int(std::size(properties)));
    for (const auto& p : properties) {
        SCOPED_TRACE(p.name);
        const QMetaProperty property = meta.property(meta.indexOfProperty(p.name));
        ASSERT_TRUE(property.isValid());
        EXPECT_STREQ(property.typeName(), p.type);
        EXPECT_TRUE(property.isWritable());
        EXPECT_EQ(property.notifySignal().name(), QByteArray(p.notify));
    }
    const struct {
        const char* name;
        int count;
        const char* first;
        int firstValue;
        const char* last;
        int lastValue;
    } enumerations[] = {
        {"Suit", 4, "Clubs", 0, "Spades", 3},
        {"Rank", 13, "Ace", 1, "King", 13},
        {"Back", 14, "RedChecks", 0, "Custom", 13},
    };
    for (const auto& e : enumerations) {
        SCOPED_TRACE(e.name);
        const QMetaEnum en = meta.enumerator(meta.indexOfEnumerator(e.name));
        ASSERT_TRUE(en.isValid());
        EXPECT_EQ(en.keyCount(), e.count);
        EXPECT_STREQ(en.key(0), e.first);
        EXPECT_EQ(en.value(0), e.firstValue);
        EXPECT_STREQ(en.key(e.count - 1), e.last);
        EXPECT_EQ(en.value(e.count - 1), e.lastValue);
    }
    EXPECT_EQ(QvCard::Two, 2);
    EXPECT_EQ(QvCard::Queen, 12);
    EXPECT_EQ(QvCard::Fish, 8);
    for (const char* signal : {"clicked()", "doubleClicked()"}) EXPECT_GE(meta.indexOfSignal(signal), 0) << signal;
}

TEST_F(Cards, Setters_emitTheirSignalOnlyOnARealChange_andTheCardShowsIt)
{
    QvCard card;
    ASSERT_TRUE(card.isValid()) << card.errorString().toStdString();
    EXPECT_EQ(shown(card), controlDrawing(0, 1, 0)); // the Ace of Clubs on red checks

    QSignalSpy rank(&card, &QvCard::rankChanged);
    QSignalSpy suit(&card, &QvCard::suitChanged);
    QSignalSpy faceUp(&card, &QvCard::faceUpChanged);
    QSignalSpy back(&card, &QvCard::backChanged);
    QSignalSpy autoSize(&card, &QvCard::autoSizeChanged);
    QSignalSpy backColor(&card, &QvCard::backColorChanged);
    QSignalSpy customBack(&card, &QvCard::customBackChanged);
    for (int twice = 0; twice < 2; ++twice) {
        card.setRank(QvCard::Queen);
        card.setSuit(QvCard::Hearts);
        card.setBack(QvCard::Fish);
    }
    EXPECT_EQ(rank.size(), 1);
    EXPECT_EQ(rank.first().at(0).value<QvCard::Rank>(), QvCard::Queen);
    EXPECT_EQ(suit.size(), 1);
    EXPECT_EQ(back.size(), 1);
    EXPECT_EQ(shown(card), controlDrawing(2, 12, 8));

    // Face down shows the back; the rank and suit are kept for when it turns up again.
    card.setFaceUp(false);
    card.setFaceUp(false);
    EXPECT_EQ(faceUp.size(), 1);
    EXPECT_EQ(card.rank(), QvCard::Queen);
    EXPECT_EQ(shown(card), controlDrawing(2, 0, 8));
    card.setRank(QvCard::King); // face down: the picture stays the back
    EXPECT_EQ(rank.size(), 2);
    EXPECT_EQ(shown(card), controlDrawing(2, 0, 8));
    card.flip();
    EXPECT_TRUE(card.isFaceUp());
    EXPECT_EQ(shown(card), controlDrawing(2, 13, 8));

    const QImage picture = [] {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        return image;
    }();
    for (int twice = 0; twice < 2; ++twice) {
        card.setAutoSize(false);
        card.setBackColor(Qt::darkGreen);
        card.setCustomBack(picture);
    }
    EXPECT_EQ(autoSize.size(), 1);
    EXPECT_EQ(backColor.size(), 1);
    EXPECT_EQ(customBack.size(), 1);
    EXPECT_EQ(card.customBack(), picture);
    // The custom back shows the picture, stretched over the card.
    card.setBack(QvCard::Custom);
    card.setFaceUp(false);
    EXPECT_EQ(shown(card).pixel(35, 47), QColor(Qt::magenta).rgb());
    EXPECT_EQ(rank.size(), 2);
    EXPECT_EQ(suit.size(), 1);
}

TEST_F(Cards, AMouseClick_Space_andEnter_eachClickTheCardOnce)
{
    QvCard card;
    card.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
    QSignalSpy clicked(&card, &QvCard::clicked);
    QSignalSpy doubleClicked(&card, &QvCard::doubleClicked);

    const struct {
        const char* what;
        std::function<void()> act;
        int clicks;
    } rows[] = {
        {"a mouse click on the widget", [&] { QTest::mouseClick(&card, Qt::LeftButton); }, 1},
        {"Space", [&] { QTest::keyClick(&card, Qt::Key_Space); }, 1},
        {"Return", [&] { QTest::keyClick(&card, Qt::Key_Return); }, 1},
        {"Enter on the keypad", [&] { QTest::keyClick(&card, Qt::Key_Enter, Qt::KeypadModifier); }, 1},
        {"Space held down: one click, on its release",
         [&] {
             QTest::keyPress(&card, Qt::Key_Space);
             QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
             QCoreApplication::sendEvent(&card, &repeat);
             QTest::keyRelease(&card, Qt::Key_Space);
         },
         1},
        {"a press released outside the card",
         [&] {
             QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
             QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(200, 10));
         },
         0},
        {"a right click", [&] { QTest::mouseClick(&card, Qt::RightButton); }, 0},
        {"another key", [&] { QTest::keyClick(&card, Qt::Key_A); }, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        clicked.clear();
        row.act();
        EXPECT_EQ(clicked.size(), row.clicks);
    }
    QTest::mouseDClick(&card, Qt::LeftButton);
    EXPECT_EQ(doubleClicked.size(), 1);
}

TEST_F(Cards, AScreenReader_readsWhatTheCardShows_asAButtonItCanPress)
{
    QvCard card(QvCard::Queen, QvCard::Hearts);
    EXPECT_EQ(accessibleName(card), QStringLiteral("Queen of Hearts"));
    card.setRank(QvCard::Two);
    card.setSuit(QvCard::Spades);
    EXPECT_EQ(accessibleName(card), QStringLiteral("Two of Spades"));
    card.setFaceUp(false);
    EXPECT_EQ(accessibleName(card), QStringLiteral("Card back, Red Checks"));
    card.setBack(QvCard::Conch);
    EXPECT_EQ(accessibleName(card), QStringLiteral("Card back, Conch Shell"));
    card.setBack(QvCard::Custom); // no picture: the plain back shows
    EXPECT_EQ(accessibleName(card), QStringLiteral("Card back, Plain blue"));

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&card);
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    QSignalSpy clicked(&card, &QvCard::clicked);
    ASSERT_TRUE(iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.size(), 1);
    // A name the program gives wins.
    card.setAccessibleName(QStringLiteral("Dealer's card"));
    EXPECT_EQ(accessibleName(card), QStringLiteral("Dealer's card"));
}

TEST_F(Cards, InALayout_anAutosizedCardKeepsTheCardsSize_andDynamicPropertiesStayQObjects)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    auto* card = new QvCard;
    grid->addWidget(card, 0, 0);
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(card->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(card->sizeHint(), QSize(71, 95));
    EXPECT_EQ(card->size(), QSize(71, 95));
    // Centred in its cell, not pinned to its corner.
    EXPECT_GT(card->x(), 100);

    // An ordinary dynamic property is the program's own.
    EXPECT_FALSE(card->setProperty("face", 3));
    EXPECT_EQ(card->property("face"), QVariant(3));
    EXPECT_TRUE(card->dynamicPropertyNames().contains("face"));
    EXPECT_TRUE(card->setProperty("rank", QVariant::fromValue(QvCard::King)));
    EXPECT_EQ(card->rank(), QvCard::King);
}

TEST_F(Cards, TheFocusMark_showsWhileTheCardHasTheFocus)
{
    QWidget window;
    auto* card = new QvCard(&window);
    auto* other = new QvCard(&window);
    other->move(100, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const QImage without = shown(*card);
    card->setFocus();
    ASSERT_TRUE(card->hasFocus());
    const QImage with = shown(*card);
    EXPECT_NE(with, without);
    EXPECT_NE(with.pixel(3, 3), without.pixel(3, 3));
    EXPECT_EQ(with.pixel(35, 47), without.pixel(35, 47));
}
