#pragma once

#include <QWidget>

class QKeyEvent;
class QPainter;

namespace platform {

class COleControl;

// The window of a control that is active in place: a child of the
// container's window that paints through the control's OnDraw and hands its
// input to the control, which raises the stock events from it. While it holds
// the keyboard focus it shows so, as the platform's own controls do: a dotted
// rectangle inside its edge, over what the control drew. Private to the
// control framework; a control reaches it as a QWidget.
class ControlWindow final : public QWidget {
public:
    // The focus mark lies this many pixels inside the window's edge: inside
    // a card's outline and clear of its rounded corners.
    static constexpr int focusMarkInset = 3;

    ControlWindow(COleControl& control, QWidget* parent);
    ~ControlWindow() override;

    // The control is going away: the window stops calling it and is
    // destroyed now, or, when it is inside one of its own event handlers,
    // as soon as the event loop gets back.
    void detachControl();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool handleEvent(QEvent* event);
    // Return, Enter and Escape go to the container when it will act on them,
    // as any child of a dialog hands them to its dialog: Return and Enter when
    // the window has a default button to press, Escape when it closes the
    // dialog. True when the container took the key; every other time the key
    // is the control's.
    bool offerToContainer(const QKeyEvent& key);
    // The keyboard focus mark over what the control drew.
    void paintFocusMark(QPainter& painter);

    COleControl* control_;
    int eventDepth_ = 0;
    // The decision taken for a key press when its shortcut override went by,
    // so the press that follows is not shown to the control twice.
    struct PendingKey {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        bool taken = false;
        bool valid = false;
    } pendingKey_;
    // The dialog key whose press the container took: its release is the
    // container's too, unless the focus left the window in between.
    int containerKey_ = 0;
};

} // namespace platform
