#pragma once

#include "platform/automation/connection.h"
#include "platform/com/comobject.h"
#include "platform/ole/oleinterfaces.h"

namespace platform {

class ControlWidget;

// The container's side of one hosted control: its client, in-place and
// control site, the dispatch interface through which it reads ambient
// properties, and the sink of its property-change notices. It passes each
// request on to its ControlWidget; once the widget has let go (detach), the
// control may still hold the site, and every request is answered harmlessly.
class ControlSite final
    : public ComObject<IOleClientSite, IOleInPlaceSite, IOleControlSite, IDispatch, IPropertyNotifySink> {
public:
    explicit ControlSite(ControlWidget* widget) : widget_(widget) {}

    void detach() { widget_ = nullptr; }

    // IOleClientSite
    HRESULT ShowObject() override;
    HRESULT OnShowWindow(bool show) override;

    // IOleInPlaceSite
    HRESULT GetWindow(QWidget** window) override;
    HRESULT OnPosRectChange(const QRect& rect) override;
    HRESULT EnableModeless(bool enable) override;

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

    ControlWidget* widget_;
};

} // namespace platform
