// The card in Qt Quick, headless: three Cards of the QML module QvCardDeck
// (threecards.qml) in a window drawn by Qt Quick's software renderer. Their
// pixels, their properties and enumerations, and the mouse and keys reaching
// the control. Run once more with QT_SCALE_FACTOR=2 for a window of device
// pixel ratio 2.

#include <qvcardhost/qvcarddeck.h>

#include "platform/ole/oleinterfaces.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

class CardsInQml : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral(QML_IMPORT_DIR));
        view->setSource(QUrl::fromLocalFile(QStringLiteral(THREE_CARDS_QML)));
        ASSERT_EQ(view->status(), QQuickView::Ready) << qPrintable(view->errors().value(0).toString());
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        for (int i = 0; i < 3; ++i) {
            cards[i] = view->rootObject()->findChild<QQuickItem*>(QStringLiteral("card%1").arg(i + 1));
            ASSERT_TRUE(cards[i]);
        }
    }

    std::unique_ptr<QQuickView> view;
    QQuickItem* cards[3] = {};
};

// What the control draws for a card of these values at this size and ratio,
// asked directly, as a widget would ask it.
QImage controlDrawing(int suit, int value, int back, QSize size, qreal ratio)
{
    QvCardDeck card;
    card.setSuit(QvCardDeck::enumSuit(suit));
    card.setValue(QvCardDeck::enumValue(value));
    card.setCardBack(QvCardDeck::enumCardBack(back));
    card.resize(size);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    card.queryControl<platform::IViewObject>()->Draw(platform::DVASPECT_CONTENT, painter, QRect(QPoint(), size),
                                                     false);
    painter.end();
    return image;
}

} // namespace

TEST_F(CardsInQml, Cards_drawWhatTheControlDraws_atTheItemsSizeAndTheWindowsRatio)
{
    const qreal ratio = view->effectiveDevicePixelRatio();
    EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    const QImage window = view->grabWindow();
    ASSERT_FALSE(window.isNull());
    const struct {
        int suit, value, back;
    } shown[] = {{2, 12, 0}, {3, 1, 0}, {0, 0, 8}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(cards[i]->size(), QSizeF(71, 95));
        const QRect place(cards[i]->mapToScene(QPointF(0, 0)).toPoint(), QSize(71, 95));
        const QImage expected = controlDrawing(shown[i].suit, shown[i].value, shown[i].back, place.size(), ratio)
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = window.copy(QRect(place.topLeft() * ratio, place.size() * ratio))
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(drawn.size(), expected.size());
        // The corners the card leaves unpainted show the table: compare where the control painted.
        const QImage mask = controlDrawing(shown[i].suit, shown[i].value, shown[i].back, place.size(), ratio);
        int differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                if (qAlpha(mask.pixel(x, y)) != 255) continue;
                if (drawn.pixel(x, y) != expected.pixel(x, y)) {
                    if (!differing++) first = QPoint(x, y);
                }
            }
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y();
    }
}

TEST_F(CardsInQml, Properties_takeTheTypedClasssEnumerations_andRefusalsRaiseError)
{
    EXPECT_EQ(cards[0]->property("suit"), QVariant(2));   // Card.Hearts
    EXPECT_EQ(cards[0]->property("value"), QVariant(12)); // Card.Queen
    EXPECT_EQ(cards[2]->property("cardBack"), QVariant(8)); // Card.Fish
    EXPECT_EQ(cards[2]->property("mousePointer"), QVariant(0));
    EXPECT_EQ(cards[2]->property("autosize"), QVariant(true)); // the control's default

    QSignalSpy valueChanged(cards[0], SIGNAL(valueChanged()));
    QSignalSpy change(cards[0], SIGNAL(change()));
    QSignalSpy error(cards[0], SIGNAL(error(int,QString)));
    EXPECT_TRUE(cards[0]->setProperty("value", 13));
    EXPECT_EQ(cards[0]->property("value"), QVariant(13));
    EXPECT_EQ(valueChanged.size(), 1);
    EXPECT_EQ(change.size(), 1);
    cards[0]->setProperty("value", 14);
    EXPECT_EQ(cards[0]->property("value"), QVariant(13));
    ASSERT_EQ(error.size(), 1);
    EXPECT_EQ(error.first().at(0).toUInt(), 0x800A017Cu);
    EXPECT_EQ(change.size(), 1);

    // Without Autosize the card keeps the size it is given; with it, it
    // takes the card's size back when it next draws.
    QSignalSpy autosizeChanged(cards[2], SIGNAL(autosizeChanged()));
    EXPECT_TRUE(cards[2]->setProperty("autosize", false));
    EXPECT_EQ(autosizeChanged.size(), 1);
    cards[2]->setSize(QSizeF(120, 140));
    QTest::qWait(100);
    EXPECT_EQ(cards[2]->size(), QSizeF(120, 140));
    EXPECT_TRUE(cards[2]->setProperty("autosize", true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cards[2]->size() == QSizeF(71, 95); }, 2000))
        << cards[2]->width() << "x" << cards[2]->height();
}

TEST_F(CardsInQml, MouseAndFocusedKeys_reachTheControl_whichRaisesItsEvents)
{
    QSignalSpy click(cards[1], SIGNAL(click()));
    QSignalSpy mouseDown(cards[1], SIGNAL(mouseDown(int,int,int,int)));
    QSignalSpy otherClick(cards[0], SIGNAL(click()));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::ShiftModifier, cards[1]->mapToScene(QPointF(30, 57)).toPoint());
    EXPECT_EQ(click.size(), 1);
    EXPECT_EQ(otherClick.size(), 0);
    ASSERT_EQ(mouseDown.size(), 1);
    EXPECT_EQ(mouseDown.first(), (QList<QVariant>{1, 1, 30, 57}));
    // The click gave the card the focus; the keys go to it alone.
    EXPECT_TRUE(cards[1]->hasActiveFocus());

    QSignalSpy keyDown(cards[1], SIGNAL(keyDown(int,int)));
    QSignalSpy keyPress(cards[1], SIGNAL(keyPress(int)));
    QSignalSpy otherKeys(cards[0], SIGNAL(keyDown(int,int)));
    QTest::keyClick(view.get(), Qt::Key_A);
    ASSERT_EQ(keyDown.size(), 1);
    EXPECT_EQ(keyDown.first(), (QList<QVariant>{65, 0}));
    ASSERT_EQ(keyPress.size(), 1);
    EXPECT_EQ(keyPress.first(), QList<QVariant>{97});
    EXPECT_EQ(otherKeys.size(), 0);

    cards[0]->forceActiveFocus();
    QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_EQ(otherKeys.size(), 1);
    EXPECT_EQ(keyDown.size(), 1);

    // The pointer the control chooses when the mouse comes over it is the item's.
    EXPECT_TRUE(cards[2]->setProperty("mousePointer", 2)); // qvCross
    QSignalSpy mouseMove(cards[2], SIGNAL(mouseMove(int,int,int,int)));
    QTest::mouseMove(view.get(), cards[2]->mapToScene(QPointF(10, 10)).toPoint());
    QTest::mouseMove(view.get(), cards[2]->mapToScene(QPointF(12, 14)).toPoint());
    EXPECT_FALSE(mouseMove.isEmpty());
    EXPECT_EQ(cards[2]->cursor().shape(), Qt::CrossCursor);
}
