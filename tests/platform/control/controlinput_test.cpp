// The control window's input: stock mouse and keyboard events, the look at
// keys before the container, and the pointer and palette messages.

#include "controltestkit.h"
#include "testgauge.h"

#include <QApplication>
#include <QDialog>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace controltest {
namespace {

// Counts the key presses that reach the container's window.
class KeyCounter : public QObject {
public:
    // The number of KeyPress events seen on the host. The tests expect 0 to show that no key went
    // on from the control to its container.
    int presses = 0;

protected:
    // Only watches. Returning false lets every event continue to the host as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

// Each test gets a fresh host window with the gauge UI-active in it at 10,20 and 71 by 95 pixels.
// The gauge's events are recorded through a sink connected to IID_DTestGaugeEvents.
class ControlInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(300, 200);
        host.show();
        site = makeComObject<FakeSite>(&host);
        gauge = makeComObject<TestGauge>();
        // The setup order is InitNew, then the client site, then activation. The activation needs
        // the site in place, because the site gives the control its container window.
        ASSERT_EQ(gauge->InitNew(), S_OK);
        ASSERT_EQ(gauge->SetClientSite(site.get()), S_OK);
        // QRect takes x, y, width and height, so the control's window is 71 by 95 pixels. The
        // focus-mark test depends on exactly this size.
        const QRect rect(10, 20, 71, 95);
        ASSERT_EQ(gauge->DoVerb(OLEIVERB_UIACTIVATE, nullptr, 0, nullptr, &rect), S_OK);
        window = gauge->GetControlWindow();
        ASSERT_NE(window, nullptr);
        events = makeComObject<EventRecorder>();
        // advise returns the connection cookie, or 0 on any failure, so a nonzero value means the
        // sink is connected.
        ASSERT_NE(advise(gauge->controllingUnknown(), IID_DTestGaugeEvents, events.get()), 0u);
        // The filter goes on the host window only, to count key presses that went past the control
        // to the container.
        host.installEventFilter(&hostKeys);
    }

    // Sends a hand-built mouse event straight to the control's window. The button, the held
    // buttons and the modifiers reach the control exactly as given, and the global position is
    // mapped from the local one.
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
               QPoint pos)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(window->mapToGlobal(pos)), button, buttons, modifiers);
        QApplication::sendEvent(window, &event);
    }

    QWidget host;
    KeyCounter hostKeys;
    ComPtr<FakeSite> site;
    ComPtr<TestGauge> gauge;
    ComPtr<EventRecorder> events;
    QWidget* window = nullptr;
};

struct MouseStep {
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons; // held after the step (during it, for a move)
    Qt::KeyboardModifiers modifiers;
    QPoint pos;
};

// The recorded mouse arguments are button, shift, x and y. Buttons are 1 left, 2 right and 4
// middle, and shift is 1 Shift, 2 Ctrl and 4 Alt. So Ctrl with Alt gives 6, and a move with Left
// and Right held gives 3.
TEST_F(ControlInput, Mouse_raisesTheStockEvents_withButtonShiftAndPosition)
{
    using E = RecordedEvent;
    const auto press = QEvent::MouseButtonPress;
    const auto release = QEvent::MouseButtonRelease;
    const auto dbl = QEvent::MouseButtonDblClick;
    const auto move = QEvent::MouseMove;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    struct Case {
        const char* name;
        std::vector<MouseStep> steps;
        std::vector<RecordedEvent> expected;
    };
    // A release at x = 100 is past the 71-pixel width, so it gives MouseUp but no Click. A release
    // with no press before it gives MouseUp alone. In the double click, the DblClick step gives
    // DblClick without a MouseDown, and its release gives MouseUp without a second Click.
    const Case cases[] = {
        {"left click",
         {{press, Qt::LeftButton, Qt::LeftButton, none, {10, 20}}, {release, Qt::LeftButton, {}, none, {10, 20}}},
         {E{DISPID_MOUSEDOWN, {1, 0, 10, 20}}, E{DISPID_MOUSEUP, {1, 0, 10, 20}}, E{DISPID_CLICK, {}}}},
        {"right click with Shift makes no Click",
         {{press, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier, {5, 6}},
          {release, Qt::RightButton, {}, Qt::ShiftModifier, {5, 6}}},
         {E{DISPID_MOUSEDOWN, {2, 1, 5, 6}}, E{DISPID_MOUSEUP, {2, 1, 5, 6}}}},
        {"middle button with Ctrl and Alt",
         {{press, Qt::MiddleButton, Qt::MiddleButton, Qt::ControlModifier | Qt::AltModifier, {1, 2}},
          {release, Qt::MiddleButton, {}, Qt::ControlModifier | Qt::AltModifier, {1, 2}}},
         {E{DISPID_MOUSEDOWN, {4, 6, 1, 2}}, E{DISPID_MOUSEUP, {4, 6, 1, 2}}}},
        {"left released outside the window makes no Click",
         {{press, Qt::LeftButton, Qt::LeftButton, none, {10, 20}}, {release, Qt::LeftButton, {}, none, {100, 20}}},
         {E{DISPID_MOUSEDOWN, {1, 0, 10, 20}}, E{DISPID_MOUSEUP, {1, 0, 100, 20}}}},
        {"left released inside after a press elsewhere makes no Click",
         {{release, Qt::LeftButton, {}, none, {10, 20}}},
         {E{DISPID_MOUSEUP, {1, 0, 10, 20}}}},
        {"double click",
         {{press, Qt::LeftButton, Qt::LeftButton, none, {3, 4}},
          {release, Qt::LeftButton, {}, none, {3, 4}},
          {dbl, Qt::LeftButton, Qt::LeftButton, none, {3, 4}},
          {release, Qt::LeftButton, {}, none, {3, 4}}},
         {E{DISPID_MOUSEDOWN, {1, 0, 3, 4}}, E{DISPID_MOUSEUP, {1, 0, 3, 4}}, E{DISPID_CLICK, {}},
          E{DISPID_DBLCLICK, {}}, E{DISPID_MOUSEUP, {1, 0, 3, 4}}}},
        {"moves report the buttons held",
         {{move, Qt::NoButton, {}, none, {7, 8}}, {move, Qt::NoButton, Qt::LeftButton | Qt::RightButton, none, {9, 9}}},
         {E{DISPID_MOUSEMOVE, {0, 0, 7, 8}}, E{DISPID_MOUSEMOVE, {3, 0, 9, 9}}}},
    };
    // All cases run in order on the same gauge, and only the recorded events are cleared between
    // them. Every case ends with all buttons released, so no press carries over into the next
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events->events.clear();
        for (const MouseStep& s : c.steps) mouse(s.type, s.button, s.buttons, s.modifiers, s.pos);
        EXPECT_EQ(events->events, c.expected);
    }
}

TEST_F(ControlInput, LeftClick_fromQTest_isAClick)
{
    // QTest::mouseClick sends a press and a release. The MouseDown and MouseUp before the Click
    // are not checked here, only that Click comes last.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    ASSERT_FALSE(events->events.empty());
    EXPECT_EQ(events->events.back(), (RecordedEvent{DISPID_CLICK, {}}));
}

// KeyDown and KeyUp record the key code and the shift mask (1 Shift, 2 Ctrl, 4 Alt). KeyPress
// records the character code. The modifier's own KeyUp has mask 0, because the modifier has been
// released by then.
TEST_F(ControlInput, Keys_raiseKeyDownKeyPressKeyUp_andEachMessageIsLookedAtOnce)
{
    using E = RecordedEvent;
    struct Case {
        const char* name;
        Qt::Key key;
        char ascii;
        Qt::KeyboardModifiers modifiers;
        std::vector<RecordedEvent> expected;
        // (message, wParam) that PreTranslateMessage saw, in order.
        std::vector<std::pair<std::uint32_t, std::uintptr_t>> looked;
    };
    // A modifier is a key of its own: pressed before the key and released after it.
    const Case cases[] = {
        {"typed capital letter",
         Qt::Key_A,
         'A',
         Qt::ShiftModifier,
         {E{DISPID_KEYDOWN, {VK_SHIFT, 1}}, E{DISPID_KEYDOWN, {0x41, 1}}, E{DISPID_KEYPRESS, {'A'}},
          E{DISPID_KEYUP, {0x41, 1}}, E{DISPID_KEYUP, {VK_SHIFT, 0}}},
         {{WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, 0x41}, {WM_CHAR, 'A'}, {WM_KEYUP, 0x41}, {WM_KEYUP, VK_SHIFT}}},
        {"navigation key",
         Qt::Key_Left,
         0,
         Qt::NoModifier,
         {E{DISPID_KEYDOWN, {VK_LEFT, 0}}, E{DISPID_KEYUP, {VK_LEFT, 0}}},
         {{WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}}},
        {"return types a carriage return",
         Qt::Key_Return,
         '\r',
         Qt::ControlModifier,
         {E{DISPID_KEYDOWN, {VK_CONTROL, 2}}, E{DISPID_KEYDOWN, {VK_RETURN, 2}}, E{DISPID_KEYPRESS, {13}},
          E{DISPID_KEYUP, {VK_RETURN, 2}}, E{DISPID_KEYUP, {VK_CONTROL, 0}}},
         {{WM_KEYDOWN, VK_CONTROL},
          {WM_KEYDOWN, VK_RETURN},
          {WM_CHAR, 13},
          {WM_KEYUP, VK_RETURN},
          {WM_KEYUP, VK_CONTROL}}},
        {"with Alt: system keys, no character",
         Qt::Key_X,
         'x',
         Qt::AltModifier,
         {E{DISPID_KEYDOWN, {VK_MENU, 4}}, E{DISPID_KEYDOWN, {0x58, 4}}, E{DISPID_KEYUP, {0x58, 4}},
          E{DISPID_KEYUP, {VK_MENU, 0}}},
         {{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 0x58}, {WM_SYSKEYUP, 0x58}, {WM_KEYUP, VK_MENU}}},
        {"key taken before the container: no events",
         Qt::Key_Delete,
         0,
         Qt::NoModifier,
         {},
         {{WM_KEYDOWN, VK_DELETE}, {WM_KEYUP, VK_DELETE}}},
    };
    // The focus is set once, and all five cases then run on the same gauge.
    window->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events->events.clear();
        // The messages PreTranslateMessage saw are cleared too, so each case's looked list holds
        // only that case's messages.
        gauge->preTranslated.clear();
        QTest::sendKeyEvent(QTest::Click, window, c.key, c.ascii, c.modifiers);
        EXPECT_EQ(events->events, c.expected);
        std::vector<std::pair<std::uint32_t, std::uintptr_t>> looked;
        // Only the message and wParam are compared; lParam is left out.
        for (const WindowMessage& m : gauge->preTranslated) looked.emplace_back(m.message, m.wParam);
        EXPECT_EQ(looked, c.looked);
    }
    // The count covers all five cases together. Even the system keys and the taken Delete must not
    // reach the host.
    EXPECT_EQ(hostKeys.presses, 0) << "no key went on to the container";
}

TEST_F(ControlInput, DialogKeys_thatTheContainerLeaves_areTheControls)
{
    using E = RecordedEvent;
    window->setFocus();
    // The host is a plain QWidget with no default button, so Return stays with the control. Return
    // raises KeyDown, KeyPress with 13 (a carriage return), and KeyUp.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(events->events,
              (std::vector<RecordedEvent>{E{DISPID_KEYDOWN, {VK_RETURN, 0}}, E{DISPID_KEYPRESS, {13}},
                                          E{DISPID_KEYUP, {VK_RETURN, 0}}}));
    EXPECT_EQ(hostKeys.presses, 0) << "a window without a default button is not offered Return";
}

// Return, Enter and Escape are the keys of the window a control sits in, as
// they are for any child of a dialog: with the focus on the control, Enter
// presses the dialog's default button and Escape cancels the dialog. Only a
// control that takes the key before its container keeps it.
TEST(ControlInDialog, ReturnEnterAndEscape_goToTheDialog_unlessTheControlTakesThem)
{
    QDialog dialog;
    dialog.resize(300, 200);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // Making OK the default button is what lets Return and keypad Enter press it from anywhere in
    // the dialog.
    ok->setDefault(true);
    ok->setGeometry(200, 150, 80, 30);
    int okClicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++okClicks; });
    dialog.show();

    auto site = makeComObject<FakeSite>(&dialog);
    auto gauge = makeComObject<TestGauge>();
    ASSERT_EQ(gauge->InitNew(), S_OK);
    ASSERT_EQ(gauge->SetClientSite(site.get()), S_OK);
    const QRect rect(10, 20, 71, 95);
    ASSERT_EQ(gauge->DoVerb(OLEIVERB_UIACTIVATE, nullptr, 0, nullptr, &rect), S_OK);
    QWidget* window = gauge->GetControlWindow();
    ASSERT_NE(window, nullptr);
    auto events = makeComObject<EventRecorder>();
    ASSERT_NE(advise(gauge->controllingUnknown(), IID_DTestGaugeEvents, events.get()), 0u);
    // A click on the control gives it the focus, as a person's would.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    ASSERT_EQ(dialog.focusWidget(), window);
    // Cleared so that the focusing click's MouseDown, MouseUp and Click do not count as key
    // events.
    events->events.clear();

    QTest::keyClick(window, Qt::Key_Return);
    // Keypad Enter carries KeypadModifier, and it must press the default button just as Return
    // does. So okClicks counts both keys and reaches 2.
    QTest::keyClick(window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(okClicks, 2);
    EXPECT_TRUE(events->events.empty()) << "neither key down, press nor up of a key the dialog took";

    // From here on, the gauge itself takes Return before its container.
    gauge->keyToTake = VK_RETURN;
    QTest::keyClick(window, Qt::Key_Return);
    // The events are not cleared after this point. So the check on empty events after Escape also
    // shows that the Return the control took raised no events.
    EXPECT_EQ(okClicks, 2) << "the control took Return before its container";

    QTest::keyClick(window, Qt::Key_Escape);
    // Escape goes to QDialog::reject, which hides the dialog and sets its result to Rejected.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(events->events.empty());
}

namespace {

// A dialog as a control meets it: an OK button (the default, or not; enabled,
// or not), a line edit to take the focus away, the control in place, and a
// reject() that closes the dialog, or one that keeps it open as a dialog
// without a cancel button does.
class KeyDialog : public QDialog {
public:
    // With false, reject() does nothing, so Escape leaves the dialog open, as a dialog without a
    // cancel button would.
    bool closesOnEscape = true;
    void reject() override
    {
        if (closesOnEscape) QDialog::reject();
    }
};

// Builds one dialog and one control per case. Unlike the fixture, it does not assert its COM
// calls, so the test must check the window for nullptr itself. The lambda captures this, so the
// object must stay where it was constructed.
struct DialogWithControl {
    KeyDialog dialog;
    QPushButton* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QLineEdit* edit = new QLineEdit(&dialog);
    int okClicks = 0;
    ComPtr<FakeSite> site;
    ComPtr<TestGauge> gauge;
    ComPtr<EventRecorder> events;
    QWidget* window = nullptr;

    DialogWithControl(bool okIsDefault, bool okEnabled, bool closesOnEscape)
    {
        dialog.closesOnEscape = closesOnEscape;
        dialog.resize(300, 200);
        // An auto-default button in a QDialog can become the default when it gets the focus.
        // Turning auto-default off leaves okIsDefault alone to decide whether OK is the default
        // button.
        ok->setAutoDefault(false);
        ok->setDefault(okIsDefault);
        ok->setEnabled(okEnabled);
        ok->setGeometry(200, 150, 80, 30);
        // The line edit is somewhere for the focus to go, away from the control.
        edit->setGeometry(200, 20, 80, 24);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        dialog.show();
        site = makeComObject<FakeSite>(&dialog);
        gauge = makeComObject<TestGauge>();
        gauge->InitNew();
        gauge->SetClientSite(site.get());
        const QRect rect(10, 20, 71, 95);
        gauge->DoVerb(OLEIVERB_UIACTIVATE, nullptr, 0, nullptr, &rect);
        window = gauge->GetControlWindow();
        events = makeComObject<EventRecorder>();
        advise(gauge->controllingUnknown(), IID_DTestGaugeEvents, events.get());
        if (window) {
            window->setFocus();
            // The click gives the control the focus the same way a person's click would.
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
        }
        // The events from the focusing click are dropped, so each case sees only the events its
        // own key raises.
        events->events.clear();
    }
};

} // namespace

// The container gets Return, Enter and Escape from the control only when it
// acts on them: Return and Enter where a default button is there to press,
// Escape where it closes the dialog. Anywhere else they are the control's
// keys and raise KeyDown, KeyPress and KeyUp, as any key does.
TEST(ControlInDialog, KeysTheDialogDoesNotActOn_raiseTheControlsKeyEvents)
{
    using E = RecordedEvent;
    // okClicks and dialogOpen record what the dialog did with the key. expected records what the
    // control raised.
    const struct {
        const char* what;
        bool okIsDefault, okEnabled, closesOnEscape;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<RecordedEvent> expected;
        int okClicks;
        bool dialogOpen;
    } cases[] = {
        {"Return, no default button",
         false,
         true,
         true,
         Qt::Key_Return,
         Qt::NoModifier,
         {E{DISPID_KEYDOWN, {VK_RETURN, 0}}, E{DISPID_KEYPRESS, {13}}, E{DISPID_KEYUP, {VK_RETURN, 0}}},
         0,
         true},
        {"Enter, no default button",
         false,
         true,
         true,
         Qt::Key_Enter,
         Qt::KeypadModifier,
         {E{DISPID_KEYDOWN, {VK_RETURN, 0}}, E{DISPID_KEYPRESS, {13}}, E{DISPID_KEYUP, {VK_RETURN, 0}}},
         0,
         true},
        {"Return, the default button disabled",
         true,
         false,
         true,
         Qt::Key_Return,
         Qt::NoModifier,
         {E{DISPID_KEYDOWN, {VK_RETURN, 0}}, E{DISPID_KEYPRESS, {13}}, E{DISPID_KEYUP, {VK_RETURN, 0}}},
         0,
         true},
        {"Return, the default button there", true, true, true, Qt::Key_Return, Qt::NoModifier, {}, 1, true},
        {"Escape, a dialog that stays open",
         true,
         true,
         false,
         Qt::Key_Escape,
         Qt::NoModifier,
         {E{DISPID_KEYDOWN, {VK_ESCAPE, 0}}, E{DISPID_KEYPRESS, {27}}, E{DISPID_KEYUP, {VK_ESCAPE, 0}}},
         0,
         true},
        {"Escape, a dialog that closes", false, true, true, Qt::Key_Escape, Qt::NoModifier, {}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new dialog, destroyed at the end of the loop pass, so no focus, default
        // button or key state carries over to the next case.
        DialogWithControl d(c.okIsDefault, c.okEnabled, c.closesOnEscape);
        ASSERT_NE(d.window, nullptr);
        // The key must start with the control focused. Otherwise the dialog would decide about the
        // key without the control being involved.
        ASSERT_EQ(d.dialog.focusWidget(), d.window);
        QTest::keyClick(d.window, c.key, c.modifiers);
        EXPECT_EQ(d.events->events, c.expected);
        EXPECT_EQ(d.okClicks, c.okClicks);
        EXPECT_EQ(d.dialog.isVisible(), c.dialogOpen);
    }
}

// A key the dialog took is the dialog's until its release, but only while
// the focus stays: once the focus has left the control, a release that
// reaches it later is the control's again.
TEST(ControlInDialog, AfterTheFocusLeft_theReleaseOfAKeyTheDialogTook_isTheControls)
{
    using E = RecordedEvent;
    DialogWithControl d(true, true, true);
    ASSERT_NE(d.window, nullptr);
    // The dialog must be the active window before the focus changes below can show up in
    // hasFocus().
    d.dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d.dialog));
    d.window->setFocus();
    // Only a press, no release. The dialog takes it and presses OK, and the key is still held
    // down.
    QTest::keyPress(d.window, Qt::Key_Return);
    ASSERT_EQ(d.okClicks, 1);
    // Moving the focus to the edit and back breaks the control's link to the held Return.
    d.edit->setFocus();
    ASSERT_TRUE(d.edit->hasFocus());
    d.window->setFocus();
    ASSERT_TRUE(d.window->hasFocus());
    QTest::keyRelease(d.window, Qt::Key_Return);
    // The release alone gives a KeyUp. No KeyDown or KeyPress appears, because the dialog took the
    // press.
    EXPECT_EQ(d.events->events, (std::vector<RecordedEvent>{E{DISPID_KEYUP, {VK_RETURN, 0}}}));
}

// While the control's window holds the keyboard focus it shows a dotted
// rectangle three pixels inside its edge, every other pixel inverted over
// what the control drew; without the focus, the control's drawing alone.
TEST_F(ControlInput, FocusMark_isADottedRectangleInsideTheEdge_onlyWhileTheWindowHasTheFocus)
{
    // The focus checks below only hold in the active window, so the host is activated and the test
    // waits for it first.
    host.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    // A second focusable widget, so the control's window can lose the focus.
    auto* other = new QPushButton(QStringLiteral("elsewhere"), &host);
    other->setGeometry(150, 20, 100, 30);
    other->show();
    other->setFocus();
    ASSERT_FALSE(window->hasFocus());
    const QImage unfocused = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grab is the control's whole 71 by 95 window.
    ASSERT_EQ(unfocused.size(), QSize(71, 95));

    window->setFocus();
    ASSERT_TRUE(window->hasFocus());
    const QImage focused = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The corners are inclusive: 3 pixels in from each edge, so the right side is 71 - 1 - 3 = 67
    // and the bottom is 95 - 1 - 3 = 91.
    const QRect mark(QPoint(3, 3), QPoint(67, 91));
    for (int y = 0; y < 95; ++y) {
        for (int x = 0; x < 71; ++x) {
            // The rectangle less its one-pixel-smaller inside is its one-pixel outline. For
            // example, (3, 10) is on it and (4, 10) is not.
            const bool onEdge = mark.contains(x, y) && !mark.adjusted(1, 1, -1, -1).contains(x, y);
            const QRgb expected =
                onEdge && (x + y) % 2 == 0 ? unfocused.pixel(x, y) ^ 0x00FFFFFFu : unfocused.pixel(x, y);
            // ASSERT stops at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(focused.pixel(x, y), expected) << "first differing pixel (" << x << ", " << y << ")";
        }
    }

    other->setFocus();
    // Once the focus has gone, the window must match the unfocused image exactly again.
    EXPECT_EQ(window->grab().toImage().convertToFormat(QImage::Format_RGB32), unfocused);
}

// The sink connected in SetUp writes 0 into the key code through its reference. A second sink
// connected afterwards must then read that 0, not the original code.
TEST_F(ControlInput, KeyDown_sinkMayChangeTheKeyCode_throughItsReference)
{
    std::int16_t seenAfterFirstSink = 0;
    events->react = [](DISPID id, DispParams& p) {
        // The first argument is the key code, passed by reference as a 16-bit integer, so writing
        // through i2Ref changes what the later sinks read.
        if (id == DISPID_KEYDOWN) *p.args.at(0).i2Ref() = 0;
    };
    auto second = makeComObject<EventRecorder>();
    second->react = [&](DISPID id, DispParams& p) {
        if (id == DISPID_KEYDOWN) seenAfterFirstSink = *p.args.at(0).i2Ref();
    };
    ASSERT_NE(advise(gauge->controllingUnknown(), IID_DTestGaugeEvents, second.get()), 0u);
    // A press alone is enough, because only KeyDown carries the reference being tested.
    QTest::sendKeyEvent(QTest::Press, window, Qt::Key_B, 'b', Qt::NoModifier);
    EXPECT_EQ(seenAfterFirstSink, 0);
}

TEST_F(ControlInput, TranslateAccelerator_answersWhetherTheControlTookTheKey)
{
    ComPtr<IOleInPlaceActiveObject> active;
    ASSERT_EQ(gauge->QueryInterface(IOleInPlaceActiveObject::iid, active.putVoid()), S_OK);
    // S_OK means the control took Delete and S_FALSE means it left Left, as in the key cases
    // above.
    EXPECT_EQ(active->TranslateAccelerator({WM_KEYDOWN, VK_DELETE, 0}), S_OK);
    EXPECT_EQ(active->TranslateAccelerator({WM_KEYDOWN, VK_LEFT, 0}), S_FALSE);
    // Asking the control about a key must not raise any KeyDown, KeyPress or KeyUp.
    EXPECT_TRUE(events->events.empty()) << "a look is not a key press";
}

TEST_F(ControlInput, DisabledControl_raisesNoInputEvents)
{
    // The Enabled property is set through IDispatch, the way a container would set it.
    ASSERT_EQ(putProperty(static_cast<IDispatch*>(gauge.get()), DISPID_ENABLED, Variant::fromBool(false)), S_OK);
    mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, {5, 5});
    mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {}, Qt::NoModifier, {5, 5});
    // Both the mouse and the keyboard are tried, and neither may raise any event.
    QTest::sendKeyEvent(QTest::Click, window, Qt::Key_A, 'a', Qt::NoModifier);
    EXPECT_TRUE(events->events.empty());
}

TEST_F(ControlInput, PointerOverTheWindow_asksTheControl_thenFallsBackToTheDefault)
{
    // With a pointer of its own set, the gauge should answer WM_SETCURSOR by setting the cross
    // cursor.
    gauge->pointer = IDC_CROSS;
    mouse(QEvent::MouseMove, Qt::NoButton, {}, Qt::NoModifier, {5, 5});
    ASSERT_FALSE(gauge->windowMessages.empty());
    const WindowMessage& setCursor = gauge->windowMessages.front();
    EXPECT_EQ(setCursor.message, WM_SETCURSOR);
    EXPECT_EQ(setCursor.wParam, std::uintptr_t(gauge->GetHwnd()));
    // << binds tighter than |, so the low word is HTCLIENT and the high word is WM_MOUSEMOVE, the
    // message that caused the cursor question.
    EXPECT_EQ(setCursor.lParam, std::intptr_t(HTCLIENT | WM_MOUSEMOVE << 16));
    // Qt sets WA_SetCursor only when a widget has a cursor of its own, so this shows that the
    // control's answer was applied.
    EXPECT_TRUE(window->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(window->cursor().shape(), Qt::CrossCursor);

    // Without a pointer of the control's own, the default handling shows the container's.
    gauge->pointer.reset();
    gauge->windowMessages.clear();
    // An enter event alone must also ask the control about the pointer, not only a move.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(window->mapToGlobal(QPoint(5, 5))));
    QApplication::sendEvent(window, &enter);
    ASSERT_EQ(gauge->windowMessages.size(), 1u);
    EXPECT_EQ(gauge->windowMessages.front().message, WM_SETCURSOR);
    // No cursor of its own means the window shows the cursor of the widget it sits in.
    EXPECT_FALSE(window->testAttribute(Qt::WA_SetCursor));

    // The default hit test: the client area inside the window, nothing outside.
    const QPoint inside = window->mapToGlobal(QPoint(35, 45));
    const QPoint outside = window->mapToGlobal(QPoint(-5, 45));
    const auto at = [](QPoint p) {
        // Packs screen coordinates as in lParam: x in the low 16 bits and y in the high 16 bits,
        // each cut to 16 bits. For example, (100, 200) gives 100 + 200 * 65536 = 13107300.
        return std::intptr_t(std::uint16_t(p.x()) | std::uint32_t(std::uint16_t(p.y())) << 16);
    };
    EXPECT_EQ(gauge->SendWindowMessage({WM_NCHITTEST, 0, at(inside)}), HTCLIENT);
    // x = -5 is left of the window, so the hit test answers HTNOWHERE.
    EXPECT_EQ(gauge->SendWindowMessage({WM_NCHITTEST, 0, at(outside)}), HTNOWHERE);
}

TEST_F(ControlInput, PaletteChange_reachesTheControlAsAMessage)
{
    gauge->windowMessages.clear();
    // setPalette sends the widget a palette change, and the control receives that as a window
    // message.
    window->setPalette(QPalette(Qt::red));
    ASSERT_FALSE(gauge->windowMessages.empty());
    EXPECT_EQ(gauge->windowMessages.back().message, WM_PALETTECHANGED);
}

} // namespace
} // namespace controltest
