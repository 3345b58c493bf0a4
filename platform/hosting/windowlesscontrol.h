#pragma once

#include "controlcontainer.h"
#include "controlerror.h"
#include "controleventargs.h"

#include "platform/com/comptr.h"

#include <QCursor>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QVariant>

#include <memory>

class QEvent;
class QPainter;

namespace platform {

class HostedControl;

// Hosts one control without a window: no widget behind it, so that it works
// in any Qt application, a QGuiApplication with a Qt Quick scene included.
// The control is created by class id through the class lookup and activated
// in place windowless: the host draws it (draw, through the control's view
// object, with the keyboard focus mark while it has the focus) wherever it
// shows it, and hands it the input it receives (sendInput), from which the
// control raises its events. What a window would have done for the control
// comes back as signals: a repaint asked for, a size asked for (a card that
// sizes itself), a pointer to show.
//
// Properties and methods are reached by dispatch id. A failure leaves
// lastError() set and emits exception(), as ControlWidget does. The control
// itself is a HostedControl, as ControlWidget's is.
class WindowlessControl : public QObject, private ControlContainer {
    Q_OBJECT

public:
    explicit WindowlessControl(QObject* parent = nullptr);
    ~WindowlessControl() override;

    // Replaces the hosted control by a new one of the class. False, with
    // lastError() saying why and no control hosted, when it cannot be
    // created or activated.
    bool setControl(const QString& clsidOrProgId);
    // Closes and releases the control.
    void clear();
    bool isNull() const;

    QVariant property(DISPID id) const;
    bool setProperty(DISPID id, const QVariant& value);
    QVariant call(DISPID id, const QVariantList& arguments = {});
    const ControlError& lastError() const;

    template <class T>
    ComPtr<T> queryControl() const
    {
        return controlUnknown().template query<T>();
    }
    ComPtr<IUnknown> controlUnknown() const;

    // The control's own size (its extent) in pixels at the screen's resolution.
    QSize naturalSize() const;
    // The size the host shows the control at, in pixels; the control is told
    // at once. It starts as the natural size.
    QSize size() const;
    void setSize(const QSize& size);

    // Draws the control at `bounds` of the painter, with the focus mark
    // while the control has the keyboard focus.
    void draw(QPainter& painter, const QRect& bounds) const;
    // Hands the control an input event (mouse, keys, pointer entering, focus
    // in or out), at positions relative to the control. True when the
    // control took it; false when the host should handle it (Tab, Backtab).
    bool sendInput(QEvent* event);

    // Whether the control has the keyboard focus, as the host decides.
    bool hasFocus() const;
    void setFocus(bool focus);

    // Ambient properties: the background colour as a colour property value
    // (default: the button-face system colour), user mode, display name.
    void setAmbientBackColor(std::uint32_t oleColor);
    void setUserMode(bool userMode);
    void setDisplayName(const QString& name);

signals:
    // Every event of the control, by the name its event interface gives it.
    // A direct-connected slot may change by-reference arguments in `args`.
    void controlEvent(int dispId, const QString& name, platform::ControlEventArgs& args);
    // The control announced a changed property.
    void propertyChanged(int dispId, const QString& name);
    // The control asks to be drawn again; an empty rect means all of it.
    void updateRequested(const QRect& rect);
    // The control asks for another size (it has taken it already: size()).
    void resizeRequested(const QSize& size);
    // The pointer to show over the control; unsetCursorRequested: the host's own.
    void cursorRequested(const QCursor& cursor);
    void unsetCursorRequested();
    // The control asks for the keyboard focus.
    void focusRequested();
    // A modal dialog of the control begins (true) or has ended (false).
    void modalStateChanged(bool modal);
    // A property or method call ended with an error.
    void exception(int scode, const QString& source, const QString& description);

private:
    // ControlContainer
    QWidget* containerWindow() override;
    bool drawsControl() const override;
    std::uint32_t ambientBackColor() const override;
    QString ambientDisplayName() const override;
    bool ambientUserMode() const override;
    void onPosRectChange(const QRect& rect) override;
    void onEnableModeless(bool enable) override;
    HRESULT onShowPropertyFrame() override;
    void onPropertyChanged(DISPID id) override;
    void onControlEvent(DISPID id, DispParams& params) override;
    void onInvalidate(const QRect* rect) override;
    bool controlHasFocus() const override;
    void onFocusRequest(bool focus) override;
    void onCursor(const QCursor* cursor) override;

    void fail(HRESULT result, const QString& description) const;
    void report(const ControlError& error) const;
    void place();

    std::unique_ptr<HostedControl> control_;
    QSize size_;
    bool focus_ = false;
    std::uint32_t ambientBackColor_ = 0x8000000Fu;
    bool userMode_ = true;
    QString displayName_;
    mutable ControlError lastError_;
};

} // namespace platform
