#pragma once

#include <QWidget>

class QKeyEvent;

namespace platform {

class COleControl;

// The window of a control that is active in place: a child of the
// container's window that paints through the control's OnDraw and hands its
// input to the control, which raises the stock events from it. Private to the
// control framework; a control reaches it as a QWidget.
class ControlWindow final : public QWidget {
public:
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
    // Return, Enter and Escape go to the container first, as any child of a
    // dialog hands them to its dialog; true when the container took the key.
    bool offerToContainer(const QKeyEvent& key);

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
    // container's too.
    int containerKey_ = 0;
};

} // namespace platform
