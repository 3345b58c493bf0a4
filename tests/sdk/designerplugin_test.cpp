// The Designer plugin for the card: loaded as Designer loads it, the widget
// it creates, its five properties with the type library's enumerations, the
// card drawn at design time, and a form holding a card loaded through
// QUiLoader and built by uic-generated code.

#include "ui_cardform.h"

#include <qvcardhost/qvcarddeck.h>

#include <QtUiPlugin/QDesignerCustomWidgetInterface>
#include <QtUiTools/QUiLoader>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMetaProperty>
#include <QPluginLoader>

#include <memory>

using platform::ControlWidget;

namespace {

QDesignerCustomWidgetInterface* plugin()
{
    static QPluginLoader loader(QStringLiteral(DESIGNER_PLUGIN_PATH));
    QObject* instance = loader.instance();
    EXPECT_TRUE(instance) << loader.errorString().toStdString();
    return qobject_cast<QDesignerCustomWidgetInterface*>(instance);
}

// The five card properties of a widget as the hosted control holds them.
struct CardState {
    int value, suit, back;
    bool autosize;
    int pointer;
    friend bool operator==(const CardState&, const CardState&) = default;
};

CardState controlState(QWidget* widget)
{
    auto* host = qobject_cast<ControlWidget*>(widget);
    EXPECT_TRUE(host);
    if (!host) return {};
    return {host->property("Value").toInt(), host->property("Suit").toInt(), host->property("CardBack").toInt(),
            host->property("Autosize").toBool(), host->property("MousePointer").toInt()};
}

void PrintTo(const CardState& s, std::ostream* os)
{
    *os << "{Value " << s.value << ", Suit " << s.suit << ", CardBack " << s.back << ", Autosize " << s.autosize
        << ", MousePointer " << s.pointer << "}";
}

const CardState formState{12, 2, 8, false, 2};

} // namespace

TEST(DesignerPlugin, OffersTheCardByNameInTheWidgetBox)
{
    QDesignerCustomWidgetInterface* card = plugin();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->name(), QStringLiteral("QvCardDeck"));
    EXPECT_EQ(card->includeFile(), QStringLiteral("qvcardhost/qvcarddeck.h"));
    EXPECT_FALSE(card->isContainer());
    EXPECT_TRUE(card->domXml().contains(QStringLiteral("displayname=\"QvCardDeck card\"")));
    EXPECT_TRUE(card->domXml().contains(QStringLiteral("<widget class=\"QvCardDeck\"")));
    EXPECT_FALSE(card->icon().isNull());
}

TEST(DesignerPlugin, Properties_areTheTypeLibrarysEnumerations_andReachTheControl)
{
    QDesignerCustomWidgetInterface* card = plugin();
    ASSERT_TRUE(card);
    std::unique_ptr<QWidget> widget(card->createWidget(nullptr));
    ASSERT_TRUE(widget);
    ASSERT_FALSE(qobject_cast<ControlWidget*>(widget.get())->isNull())
        << qobject_cast<ControlWidget*>(widget.get())->lastError().description.toStdString();

    const struct {
        const char* property;
        const char* enumeration; // null for a plain boolean
        int keyCount;
        const char* lastKey;
        QVariant written;
    } cases[] = {
        {"Value", "enumValue", 14, "King", 13},
        {"Suit", "enumSuit", 4, "Spade", 3},
        {"CardBack", "enumCardBack", 14, "Custom", 11},
        {"Autosize", nullptr, 0, nullptr, false},
        {"MousePointer", "MousePointerConstants", 17, "qvCustom", 99},
    };
    const QMetaObject* meta = widget->metaObject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        const QMetaProperty p = meta->property(meta->indexOfProperty(c.property));
        ASSERT_TRUE(p.isValid());
        EXPECT_TRUE(p.isDesignable());
        if (c.enumeration) {
            ASSERT_TRUE(p.isEnumType());
            const QMetaEnum e = p.enumerator();
            EXPECT_STREQ(e.name(), c.enumeration);
            EXPECT_EQ(e.keyCount(), c.keyCount);
            EXPECT_STREQ(e.key(e.keyCount() - 1), c.lastKey);
        } else {
            EXPECT_EQ(p.metaType(), QMetaType::fromType<bool>());
        }
        EXPECT_TRUE(widget->setProperty(c.property, c.written));
        EXPECT_EQ(widget->property(c.property).toInt(), c.written.toInt());
        EXPECT_EQ(qobject_cast<ControlWidget*>(widget.get())->property(c.property).toInt(), c.written.toInt());
    }
    EXPECT_EQ(controlState(widget.get()), (CardState{13, 3, 11, false, 99}));

    // A value the control refuses leaves the card as it was, with the control's error.
    auto* host = qobject_cast<ControlWidget*>(widget.get());
    widget->setProperty("Suit", 7);
    EXPECT_EQ(host->lastError().scode, platform::controlError(380));
    EXPECT_EQ(widget->property("Suit").toInt(), 3);
}

TEST(DesignerPlugin, CardDrawsAtDesignTime)
{
    QDesignerCustomWidgetInterface* card = plugin();
    ASSERT_TRUE(card);
    card->initialize(nullptr);
    std::unique_ptr<QWidget> widget(card->createWidget(nullptr));
    auto* host = qobject_cast<ControlWidget*>(widget.get());
    ASSERT_TRUE(host);
    EXPECT_FALSE(host->userMode());
    widget->setProperty("Value", 1);
    EXPECT_EQ(widget->size(), QSize(71, 95));
    const QImage image = widget->grab().toImage();
    // The face: white inside the border, the club's black in the middle.
    EXPECT_EQ(image.pixelColor(60, 20), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(35, 47), QColor(Qt::black));
}

TEST(DesignerPlugin, FormWithACard_loadsThroughQUiLoader_withTheFormsValues)
{
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QFileInfo(QStringLiteral(DESIGNER_PLUGIN_PATH)).absolutePath());
    ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("QvCardDeck")));

    QFile file(QStringLiteral(CARD_FORM_PATH));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_TRUE(form) << loader.errorString().toStdString();
    QWidget* card = form->findChild<QWidget*>(QStringLiteral("card"));
    ASSERT_TRUE(card);
    EXPECT_EQ(controlState(card), formState);

    // Each property reads back under the name of its constant, as Designer shows it.
    const QMetaObject* meta = card->metaObject();
    for (const auto& [property, key] :
         {std::pair{"Value", "Queen"}, {"Suit", "Hearts"}, {"CardBack", "Fish"}, {"MousePointer", "qvCross"}}) {
        const QMetaProperty p = meta->property(meta->indexOfProperty(property));
        EXPECT_STREQ(p.enumerator().valueToKey(p.read(card).toInt()), key) << property;
    }
}

TEST(DesignerPlugin, FormWithACard_buildsThroughUicGeneratedCode)
{
    QWidget form;
    Ui::CardForm ui;
    ui.setupUi(&form);
    ASSERT_TRUE(ui.card);
    EXPECT_EQ(ui.card->suit(), QvCardDeck::Hearts);
    EXPECT_EQ(controlState(ui.card), formState);
    EXPECT_EQ(ui.card->geometry().topLeft(), QPoint(10, 10));
}
