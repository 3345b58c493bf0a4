#pragma once

#include "platform/automation/connection.h"
#include "platform/com/comobject.h"
#include "platform/ole/oleinterfaces.h"

namespace platform {

class ControlContainer;

// The container's side of one hosted control: its client, in-place and
// control site (windowless too, for a host that draws the control itself),
// the dispatch interface through which it reads ambient properties, and the
// sink of its property-change notices. It passes each request on to its
// host (a ControlWidget or a WindowlessControl); once the host has let go
// (detach), the control may still hold the site, and every request is
// answered harmlessly.
class ControlSite final : public ComObject<IOleClientSite, IOleInPlaceSite, IOleInPlaceSiteWindowless, IOleControlSite,
                                           IDispatch, IPropertyNotifySink> {
public:
    explicit ControlSite(ControlContainer* host) : widget_(host) {}

    void detach() { widget_ = nullptr; }

    // IOleClientSite
    HRESULT ShowObject() override;
    HRESULT OnShowWindow(bool show) override;

    // IOleInPlaceSite
    HRESULT GetWindow(QWidget** window) override;
    HRESULT OnPosRectChange(const QRect& rect) override;
    HRESULT EnableModeless(bool enable) override;

    // IOleInPlaceSiteWindowless
    HRESULT CanWindowlessActivate() override;
    HRESULT InvalidateRect(const QRect* rect) override;
    HRESULT GetFocus() override;
    HRESULT SetFocus(bool focus) override;
    HRESULT SetCursor(const QCursor* cursor) override;

    // IOleControlSite
    HRESULT OnControlInfoChanged() override;
    HRESULT ShowPropertyFrame() override;

    // IDispatch: the ambient properties, read-only.
    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override;
    HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep) override;

    // IPropertyNotifySink
    HRESULT OnChanged(DISPID id) override;
    HRESULT OnRequestEdit(DISPID id) override;

private:
    ~ControlSite() override = default;

    ControlContainer* widget_;
};

} // namespace platform
