/*
 * Stands between a hosted control and its host. Each request the control makes of its site goes to
 * the ControlContainer in widget_ while one is attached, and gets a fixed answer once detach has
 * cleared it. Calls that run the host's code go through guarded, so an exception from a host
 * handler becomes E_UNEXPECTED and never unwinds into the control. The dispatch side serves three
 * ambient properties, found by name and read by property get only.
 */
#include "controlsite.h"

#include "controlcontainer.h"

namespace platform {

namespace {

// Runs a request on the widget, which may reach the host's own handlers:
// nothing they throw may cross into the control's library.
template <class F>
HRESULT guarded(F&& request)
{
    // Everything is caught, not only standard exceptions, because a COM caller can be given
    // nothing but a result code.
    try {
        return request();
    } catch (...) {
        return E_UNEXPECTED;
    }
}

} // namespace

HRESULT ControlSite::ShowObject()
{
    return S_OK;
}

HRESULT ControlSite::OnShowWindow(bool)
{
    return S_OK;
}

HRESULT ControlSite::GetWindow(QWidget** window)
{
    // A null out-pointer is refused. After detach, or when the host has no window, the control
    // gets a null window and E_FAIL.
    if (!window) return E_POINTER;
    *window = widget_ ? widget_->containerWindow() : nullptr;
    return *window ? S_OK : E_FAIL;
}

HRESULT ControlSite::OnPosRectChange(const QRect& rect)
{
    // A position change after detach is answered with E_UNEXPECTED, while the notices below answer
    // it with S_OK.
    if (!widget_) return E_UNEXPECTED;
    return guarded([&] {
        widget_->onPosRectChange(rect);
        return S_OK;
    });
}

HRESULT ControlSite::EnableModeless(bool enable)
{
    return guarded([&] {
        if (widget_) widget_->onEnableModeless(enable);
        return S_OK;
    });
}

HRESULT ControlSite::CanWindowlessActivate()
{
    // S_OK only while attached to a host that draws the control itself; S_FALSE otherwise,
    // including after detach.
    return widget_ && widget_->drawsControl() ? S_OK : S_FALSE;
}

HRESULT ControlSite::InvalidateRect(const QRect* rect)
{
    return guarded([&] {
        if (widget_) widget_->onInvalidate(rect);
        return S_OK;
    });
}

HRESULT ControlSite::GetFocus()
{
    return widget_ && widget_->controlHasFocus() ? S_OK : S_FALSE;
}

HRESULT ControlSite::SetFocus(bool focus)
{
    return guarded([&] {
        if (widget_) widget_->onFocusRequest(focus);
        return S_OK;
    });
}

HRESULT ControlSite::SetCursor(const QCursor* cursor)
{
    return guarded([&] {
        if (widget_) widget_->onCursor(cursor);
        return S_OK;
    });
}

HRESULT ControlSite::OnControlInfoChanged()
{
    return S_OK;
}

HRESULT ControlSite::ShowPropertyFrame()
{
    // The host's own result is passed back, and with no host the property frame is E_NOTIMPL.
    return guarded([&] { return widget_ ? widget_->onShowPropertyFrame() : E_NOTIMPL; });
}

HRESULT ControlSite::GetTypeInfoCount(std::uint32_t* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ControlSite::GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT ControlSite::GetIDsOfNames(const QString& name, DISPID* id)
{
    if (!id) return E_POINTER;
    // Names are matched in any case, so "usermode" finds DISPID_AMBIENT_USERMODE; any other name
    // gets DISPID_UNKNOWN and DISP_E_UNKNOWNNAME.
    static const struct {
        const char* name;
        DISPID id;
    } ambients[] = {
        {"BackColor", DISPID_AMBIENT_BACKCOLOR},
        {"DisplayName", DISPID_AMBIENT_DISPLAYNAME},
        {"UserMode", DISPID_AMBIENT_USERMODE},
    };
    for (const auto& ambient : ambients) {
        if (name.compare(QLatin1String(ambient.name), Qt::CaseInsensitive) == 0) {
            *id = ambient.id;
            return S_OK;
        }
    }
    *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT ControlSite::Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo*)
{
    // Only reads are served: a method call or a put is DISP_E_MEMBERNOTFOUND, and a read with any
    // argument is DISP_E_BADPARAMCOUNT.
    if (!(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
    if (!params.args.empty()) return DISP_E_BADPARAMCOUNT;
    if (!result) return E_POINTER;
    if (!widget_) return DISP_E_MEMBERNOTFOUND;
    switch (id) {
    case DISPID_AMBIENT_BACKCOLOR:
        *result = Variant::fromI4(static_cast<std::int32_t>(widget_->ambientBackColor()));
        return S_OK;
    case DISPID_AMBIENT_DISPLAYNAME: *result = Variant::fromString(widget_->ambientDisplayName()); return S_OK;
    case DISPID_AMBIENT_USERMODE: *result = Variant::fromBool(widget_->ambientUserMode()); return S_OK;
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT ControlSite::OnChanged(DISPID id)
{
    return guarded([&] {
        if (widget_) widget_->onPropertyChanged(id);
        return S_OK;
    });
}

HRESULT ControlSite::OnRequestEdit(DISPID)
{
    // Every edit is allowed.
    return S_OK;
}

} // namespace platform
