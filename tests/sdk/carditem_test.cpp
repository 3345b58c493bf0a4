// The card in Qt Quick, headless, in an application without widgets (a
// QGuiApplication): three Cards of the QML module QvCardDeck
// (threecards.qml) in a window drawn by Qt Quick's software renderer. Their
// pixels, their properties and enumerations, the mouse and the keys, and the
// focus mark. Run once more with QT_SCALE_FACTOR=2 for a window of device
// pixel ratio 2.

// The program is a QGuiApplication. QTest's helpers for widgets, which its
// header brings in wherever Qt Widgets is linked, take the application for a
// QApplication: they are left out.
#undef QT_WIDGETS_LIB

#include "platform/hosting/windowlesscontrol.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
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

    // The window as the scene graph drew it, at the place of a card, in device pixels.
    QImage shown(int card)
    {
        const qreal ratio = view->effectiveDevicePixelRatio();
        const QRect place(cards[card]->mapToScene(QPointF(0, 0)).toPoint(), cards[card]->size().toSize());
        return view->grabWindow()
            .copy(QRect(place.topLeft() * ratio, place.size() * ratio))
            .convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<QQuickView> view;
    QQuickItem* cards[3] = {};
};

// What the card control draws for these values at this size and ratio, asked
// directly through a host of its own.
QImage controlDrawing(int suit, int value, int back, QSize size, qreal ratio)
{
    platform::WindowlessControl card;
    EXPECT_TRUE(card.setControl(QStringLiteral(QVDECK32_CLASS_ID)));
    card.setProperty(5, suit);
    card.setProperty(4, value);
    card.setProperty(3, back);
    card.setSize(size);
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    card.draw(painter, QRect(QPoint(), size));
    painter.end();
    return image;
}

// The pixels that differ where the control painted (the corners it leaves
// unpainted show the table); the first of them in `first`.
int differing(const QImage& drawn, const QImage& mask, QPoint* first)
{
    const QImage expected = mask.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            if (qAlpha(mask.pixel(x, y)) != 255 || drawn.pixel(x, y) == expected.pixel(x, y)) continue;
            if (!count++) *first = QPoint(x, y);
        }
    return count;
}

} // namespace

TEST_F(CardsInQml, Cards_drawWhatTheControlDraws_atTheItemsSizeAndTheWindowsRatio)
{
    // No QApplication: no widget is behind the cards.
    EXPECT_EQ(QCoreApplication::instance()->metaObject(), &QGuiApplication::staticMetaObject);
    const qreal ratio = view->effectiveDevicePixelRatio();
    EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    const struct {
        int suit, value, back;
    } expected[] = {{2, 12, 0}, {3, 1, 0}, {0, 0, 8}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(cards[i]->size(), QSizeF(71, 95));
        const QImage drawn = shown(i);
        const QImage mask = controlDrawing(expected[i].suit, expected[i].value, expected[i].back, QSize(71, 95), ratio);
        ASSERT_EQ(drawn.size(), mask.size());
        QPoint first(-1, -1);
        EXPECT_EQ(differing(drawn, mask, &first), 0) << "first at " << first.x() << "," << first.y();
    }
}

TEST_F(CardsInQml, Properties_takeTheEnumerations_andChangeSignalsComeOnRealChangesOnly)
{
    EXPECT_EQ(cards[0]->property("suit").toInt(), 2);  // Card.Hearts
    EXPECT_EQ(cards[0]->property("rank").toInt(), 12); // Card.Queen
    EXPECT_EQ(cards[2]->property("back").toInt(), 8);  // Card.Fish
    EXPECT_EQ(cards[2]->property("faceUp"), QVariant(false));
    EXPECT_EQ(cards[2]->property("autoSize"), QVariant(true));
    EXPECT_STREQ(cards[0]->metaObject()->property(cards[0]->metaObject()->indexOfProperty("rank")).typeName(),
                 "CardItem::Rank");

    QSignalSpy rankChanged(cards[0], SIGNAL(rankChanged()));
    EXPECT_TRUE(cards[0]->setProperty("rank", 13));
    EXPECT_TRUE(cards[0]->setProperty("rank", 13));
    EXPECT_EQ(rankChanged.size(), 1);
    EXPECT_EQ(cards[0]->property("rank").toInt(), 13);
    QPoint first(-1, -1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage mask = controlDrawing(2, 13, 0, QSize(71, 95), view->effectiveDevicePixelRatio());
            return differing(shown(0), mask, &first) == 0;
        },
        2000));

    // Without autoSize the card keeps the size it is given; with it, it takes
    // the card's size back when it next draws.
    QSignalSpy autoSizeChanged(cards[2], SIGNAL(autoSizeChanged()));
    EXPECT_TRUE(cards[2]->setProperty("autoSize", false));
    EXPECT_EQ(autoSizeChanged.size(), 1);
    cards[2]->setSize(QSizeF(120, 140));
    QTest::qWait(100);
    EXPECT_EQ(cards[2]->size(), QSizeF(120, 140));
    EXPECT_TRUE(cards[2]->setProperty("autoSize", true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cards[2]->size() == QSizeF(71, 95); }, 2000))
        << cards[2]->width() << "x" << cards[2]->height();
}

TEST_F(CardsInQml, AClickSpaceAndEnter_clickTheFocusedCard_andTheFocusMarkShows)
{
    QSignalSpy clicked(cards[1], SIGNAL(clicked()));
    QSignalSpy otherClicked(cards[0], SIGNAL(clicked()));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, cards[1]->mapToScene(QPointF(30, 57)).toPoint());
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_EQ(otherClicked.size(), 0);
    // The click gave the card the focus; the keys go to it alone.
    ASSERT_TRUE(cards[1]->hasActiveFocus());
    QTest::keyClick(view.get(), Qt::Key_Space);
    EXPECT_EQ(clicked.size(), 2);
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(clicked.size(), 3);
    QTest::keyClick(view.get(), Qt::Key_A);
    EXPECT_EQ(clicked.size(), 3);
    EXPECT_EQ(otherClicked.size(), 0);

    // The focused card shows the mark; the one that lost the focus no longer does.
    const qreal ratio = view->effectiveDevicePixelRatio();
    const QImage plain = controlDrawing(3, 1, 0, QSize(71, 95), ratio);
    QPoint first(-1, -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return differing(shown(1), plain, &first) > 0; }, 2000));
    cards[0]->forceActiveFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return differing(shown(1), plain, &first) == 0; }, 2000));
    QTest::keyClick(view.get(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(otherClicked.size(), 1);
}
