// A control hosted without a window, in an application that has no widgets
// at all (a QGuiApplication): the framework's test control activated
// windowless, drawn by the host, given its input by the host, and asking the
// host for repaints; its keyboard focus mark drawn with it.

#include "tempregistry.h"

#include "platform/hosting/classlookup.h"
#include "platform/hosting/windowlesscontrol.h"
#include "platform/ole/oleinterfaces.h"

#include "testcontrol_ids.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>

using namespace platform;

namespace {

const QString testControlId = QString::fromStdString(qvtestctl::CLSID_TestCtl.toString());

// The events the control raised, each as "Name(arg, arg)".
class Events {
public:
    explicit Events(WindowlessControl& control)
    {
        QObject::connect(&control, &WindowlessControl::controlEvent, &control,
                         [this](int, const QString& name, ControlEventArgs& args) {
                             QStringList values;
                             for (qsizetype i = 0; i < args.count(); ++i) values << args.value(i).toString();
                             list << name + QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
                         });
    }
    QStringList list;
};

QImage drawn(const WindowlessControl& control, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    control.draw(painter, image.rect());
    return image;
}

class Windowless : public ::testing::Test {
protected:
    void SetUp() override
    {
        freeUnusedLibraries();
        ASSERT_TRUE(control.setControl(testControlId)) << control.lastError().description.toStdString();
        control.setSize(QSize(40, 30));
    }
    void TearDown() override
    {
        control.clear();
        freeUnusedLibraries();
    }

    TempRegistry registry;
    WindowlessControl control;
};

} // namespace

TEST_F(Windowless, ActivatesWithoutAWindow_inAnApplicationWithoutWidgets_andIsDrawnByTheHost)
{
    // No QApplication here: a widget could not even be made.
    EXPECT_EQ(QCoreApplication::instance()->metaObject(), &QGuiApplication::staticMetaObject);
    QWidget* window = nullptr;
    EXPECT_FALSE(succeeded(control.queryControl<IOleInPlaceObject>()->GetWindow(&window)));
    EXPECT_EQ(window, nullptr);

    // The test control fills itself with its BackColor and writes its Value.
    ASSERT_TRUE(control.setProperty(-501, 0x000000FFu)); // red, as 0x00BBGGRR
    ASSERT_TRUE(control.setProperty(1, 7));
    EXPECT_EQ(control.property(1), QVariant(7));
    const QImage image = drawn(control, QSize(40, 30));
    EXPECT_EQ(image.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(38, 28), 0xFFFF0000u);
    // A refused value: the control's error, as through a widget.
    QSignalSpy exceptions(&control, &WindowlessControl::exception);
    EXPECT_FALSE(control.setProperty(1, 14));
    EXPECT_EQ(control.lastError().scode, CTL_E_INVALIDPROPERTYVALUE);
    EXPECT_EQ(exceptions.size(), 1);
    EXPECT_EQ(control.property(1), QVariant(7));
}

TEST_F(Windowless, InputFromTheHost_raisesTheStockEvents_andTabIsLeftToTheHost)
{
    Events events(control);
    const auto press = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, at, Qt::LeftButton, buttons, Qt::NoModifier);
        return control.sendInput(&event);
    };
    EXPECT_TRUE(press(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton));
    EXPECT_TRUE(press(QEvent::MouseButtonRelease, {5, 6}, Qt::NoButton));
    EXPECT_EQ(events.list, (QStringList{"MouseDown(1, 0, 5, 6)", "MouseUp(1, 0, 5, 6)", "Click()"}));

    // Released outside the control: no click.
    events.list.clear();
    press(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton);
    press(QEvent::MouseButtonRelease, {45, 6}, Qt::NoButton);
    EXPECT_EQ(events.list, (QStringList{"MouseDown(1, 0, 5, 6)", "MouseUp(1, 0, 45, 6)"}));

    // A double click: DblClick in place of the second MouseDown, and no Click after it.
    events.list.clear();
    press(QEvent::MouseButtonDblClick, {5, 6}, Qt::LeftButton);
    press(QEvent::MouseButtonRelease, {5, 6}, Qt::NoButton);
    EXPECT_EQ(events.list, (QStringList{"DblClick()", "MouseUp(1, 0, 5, 6)"}));

    events.list.clear();
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QKeyEvent aUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_TRUE(control.sendInput(&a));
    EXPECT_TRUE(control.sendInput(&aUp));
    EXPECT_EQ(events.list, (QStringList{"KeyDown(65, 0)", "KeyPress(97)", "KeyUp(65, 0)"}));

    events.list.clear();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(control.sendInput(&tab));
    EXPECT_FALSE(control.sendInput(&backtab));
    EXPECT_TRUE(events.list.isEmpty()) << events.list.join(QStringLiteral(" ")).toStdString();

    // A disabled control leaves its input to the host.
    ASSERT_TRUE(control.setProperty(-514, false));
    EXPECT_FALSE(press(QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton));
    EXPECT_TRUE(events.list.isEmpty());
}

TEST_F(Windowless, TheFocusMark_isDrawnWhileTheControlHasTheFocus_andChangesAskForARepaint)
{
    QSignalSpy repaints(&control, &WindowlessControl::updateRequested);
    const QImage without = drawn(control, QSize(40, 30));
    control.setFocus(true);
    EXPECT_TRUE(control.hasFocus());
    EXPECT_GE(repaints.size(), 1);
    const QImage with = drawn(control, QSize(40, 30));
    // The mark: a dotted rectangle 3 pixels inside the edge, every other pixel
    // inverted from its top-left corner on; nothing else differs.
    EXPECT_NE(with.pixel(3, 3), without.pixel(3, 3));
    EXPECT_EQ(with.pixel(4, 3), without.pixel(4, 3));
    EXPECT_NE(with.pixel(5, 3), without.pixel(5, 3));
    EXPECT_EQ(with.pixel(1, 1), without.pixel(1, 1));
    EXPECT_EQ(with.pixel(20, 15), without.pixel(20, 15));
    control.setFocus(false);
    EXPECT_EQ(drawn(control, QSize(40, 30)), without);

    // A property the control announces asks for a repaint too.
    repaints.clear();
    ASSERT_TRUE(control.setProperty(1, 3));
    EXPECT_GE(repaints.size(), 1);
}
