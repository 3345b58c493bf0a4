#pragma once

#include "platform/automation/dispatch.h"

#include <QString>

#include <cstdint>

class QCursor;
class QRect;
class QWidget;

namespace platform {

// What a control's site (ControlSite) and its event sink (ControlEventSink)
// ask of the host that placed the control: a ControlWidget, which shows the
// control's own window, or a WindowlessControl, which draws the control
// itself and hands it its input. Each request runs on the host's thread,
// inside the control's call.
class ControlContainer {
public:
    // The widget a control's window becomes a child of; null for a host that
    // gives its controls no window.
    virtual QWidget* containerWindow() = 0;
    // Whether the host draws the control and hands it its input (windowless
    // activation), rather than giving it a window.
    virtual bool drawsControl() const { return false; }

    // Ambient properties.
    virtual std::uint32_t ambientBackColor() const = 0;
    virtual QString ambientDisplayName() const = 0;
    virtual bool ambientUserMode() const = 0;

    // The control asks for a new size (and place, in the host's coordinates).
    virtual void onPosRectChange(const QRect& rect) = 0;
    // A modal dialog of the control begins (false) or has ended (true).
    virtual void onEnableModeless(bool enable) = 0;
    // The control's property pages, in the host's frame; E_NOTIMPL lets the
    // control show its own.
    virtual HRESULT onShowPropertyFrame() = 0;
    // A property changed (IPropertyNotifySink).
    virtual void onPropertyChanged(DISPID id) = 0;
    // An event of the control, with its arguments (by-reference ones may be
    // changed).
    virtual void onControlEvent(DISPID id, DispParams& params) = 0;

    // For a host that draws the control: the control asks to be drawn again
    // (`rect` in its own coordinates, null for all of it), asks whether it
    // has the keyboard focus, asks for it or gives it up, and sets the
    // pointer shown over it (null: the host's own).
    virtual void onInvalidate(const QRect* /*rect*/) {}
    virtual bool controlHasFocus() const { return false; }
    virtual void onFocusRequest(bool /*focus*/) {}
    virtual void onCursor(const QCursor* /*cursor*/) {}

protected:
    ~ControlContainer() = default;
};

} // namespace platform
