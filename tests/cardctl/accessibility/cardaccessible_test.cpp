// A card control hosted as any program hosts it, seen through Qt's
// accessibility: the name says what the card shows, the role follows whether
// the control raises Click, a hidden control is invisible, the host's name
// for the card's place is its description, and a write of a property that
// decides the picture is announced as a name change.

#include "platform/hosting/controlwidget.h"
#include "platform/ole/oleinterfaces.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QString cardClassId = QStringLiteral(QVDECK32_CLASS_ID);

std::vector<QAccessible::Event> g_nameChanges;
QObject* g_watched = nullptr;

void recordNameChanges(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::NameChanged && event->object() == g_watched)
        g_nameChanges.push_back(event->type());
}

class CardAccessibility : public ::testing::Test {
protected:
    CardAccessibility()
    {
        window.resize(200, 200);
        card = new platform::ControlWidget(&window);
        card->setGeometry(10, 10, 71, 95);
        created = card->setControl(cardClassId);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }

    QAccessibleInterface* cardInterface() const
    {
        QWidget* controlWindow = card->controlWindow();
        return controlWindow ? QAccessible::queryAccessibleInterface(controlWindow) : nullptr;
    }

    QString name() const
    {
        QAccessibleInterface* iface = cardInterface();
        return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
    }

    void set(const char* property, int value) { ASSERT_TRUE(card->setProperty(property, value)) << property; }

    QWidget window;
    platform::ControlWidget* card = nullptr;
    bool created = false;
};

struct ShownCase {
    int suit;
    int value;
    int cardBack;
    const char* name;
};

void PrintTo(const ShownCase& c, std::ostream* out)
{
    *out << c.name;
}

class CardAccessibilityShown : public CardAccessibility, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(CardAccessibilityShown, NameSaysWhatTheCardShows)
{
    ASSERT_TRUE(created);
    const ShownCase& c = GetParam();
    set("CardBack", c.cardBack);
    set("Suit", c.suit);
    set("Value", c.value);
    EXPECT_EQ(name(), QString::fromUtf8(c.name));
}

// A new control holds an empty custom back picture, so the custom slot shows
// the plain blue back.
INSTANTIATE_TEST_SUITE_P(
    Cards, CardAccessibilityShown,
    ::testing::Values(ShownCase{2, 12, 0, "Queen of Hearts"}, ShownCase{3, 1, 0, "Ace of Spades"},
                      ShownCase{0, 2, 13, "Deuce of Clubs"}, ShownCase{1, 13, 5, "King of Diamonds"},
                      ShownCase{3, 0, 5, "Card back, Roses"}, ShownCase{0, 0, 0, "Card back, Red Checks"},
                      ShownCase{0, 0, 9, "Card back, Conch Shell"}, ShownCase{2, 0, 13, "Card back, Plain blue"}),
    [](const auto& info) { return "row" + std::to_string(info.index); });

TEST_F(CardAccessibility, Role_isButtonWhileTheControlRaisesClick_elseGraphic)
{
    ASSERT_TRUE(created);
    QAccessibleInterface* iface = cardInterface();
    ASSERT_NE(iface, nullptr);
    int clicks = 0;
    QObject::connect(card, &platform::ControlWidget::clicked, card, [&clicks] { ++clicks; });

    EXPECT_EQ(iface->role(), QAccessible::Button);
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1) << "a reader's press raises Click";

    // Frozen events: no Click reaches the host, so no button either.
    const auto control = card->queryControl<platform::IOleControl>();
    ASSERT_TRUE(control);
    control->FreezeEvents(true);
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_FALSE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    control->FreezeEvents(false);
    EXPECT_EQ(iface->role(), QAccessible::Button);

    // A disabled control takes no input.
    ASSERT_TRUE(card->setProperty("Enabled", false));
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_TRUE(iface->state().disabled);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
}

TEST_F(CardAccessibility, HiddenControl_isInvisible_andShownAgainVisible)
{
    ASSERT_TRUE(created);
    QAccessibleInterface* iface = cardInterface();
    ASSERT_NE(iface, nullptr);
    EXPECT_FALSE(iface->state().invisible);
    ASSERT_TRUE(card->setProperty("Visible", false));
    EXPECT_TRUE(iface->state().invisible);
    ASSERT_TRUE(card->setProperty("Visible", true));
    EXPECT_FALSE(iface->state().invisible);
}

TEST_F(CardAccessibility, Description_isTheNameTheHostGaveTheCardsPlace)
{
    ASSERT_TRUE(created);
    QAccessibleInterface* iface = cardInterface();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Description), QString());
    card->setAccessibleName(QStringLiteral("Your card"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Your card"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Card back, Red Checks"));
    // The host widget's interface has the card as its child.
    QAccessibleInterface* host = QAccessible::queryAccessibleInterface(card);
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(host->childCount(), 1);
    EXPECT_EQ(host->child(0), iface);
}

// Qt hands accessibility events to nobody, an update handler included,
// until a platform bridge is active: under AT-SPI (a display and a session
// bus with the accessibility bus), not on the offscreen platform. The test
// runs there through the AT-SPI session script; elsewhere it is skipped,
// unless VORBIX_REQUIRE_ACCESSIBILITY says the bridge must be there.
bool accessibilityActive()
{
    QAccessible::setActive(true);
    for (int i = 0; i < 100 && !QAccessible::isActive(); ++i) QTest::qWait(50);
    return QAccessible::isActive();
}

TEST_F(CardAccessibility, WritesThatDecideThePicture_areAnnouncedAsNameChanges)
{
    ASSERT_TRUE(created);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || !accessibilityActive()) {
        if (qEnvironmentVariableIsSet("VORBIX_REQUIRE_ACCESSIBILITY")) FAIL() << "no active accessibility bridge";
        GTEST_SKIP() << "no accessibility bridge on the " << QGuiApplication::platformName().toStdString()
                     << " platform; runs under the AT-SPI session";
    }
    g_watched = card->controlWindow();
    g_nameChanges.clear();
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(recordNameChanges);

    struct Write {
        const char* property;
        QVariant value;
        bool announced;
    };
    const Write writes[] = {
        {"Suit", 2, true},    {"Value", 12, true},       {"CardBack", 5, true}, {"Autosize", false, false},
        {"Value", 14, false}, {"BackColor", 255, false}, {"Suit", 4, false},
    };
    for (const Write& w : writes) {
        const std::size_t before = g_nameChanges.size();
        card->setProperty(w.property, w.value);
        EXPECT_EQ(g_nameChanges.size() - before, w.announced ? 1u : 0u)
            << w.property << " " << w.value.toString().toStdString();
    }
    EXPECT_EQ(name(), QStringLiteral("Queen of Hearts")) << "refused values change nothing";

    QAccessible::installUpdateHandler(previous);
    g_watched = nullptr;
}

} // namespace
