#include "controleventsink.h"

#include "controlcontainer.h"

namespace platform {

void* ControlEventSink::queryOther(const IID& iid)
{
    return iid == eventInterface_ ? static_cast<IDispatch*>(this) : nullptr;
}

HRESULT ControlEventSink::GetTypeInfoCount(std::uint32_t* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT ControlEventSink::GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

HRESULT ControlEventSink::GetIDsOfNames(const QString&, DISPID* id)
{
    if (id) *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT ControlEventSink::Invoke(DISPID id, std::uint16_t, DispParams& params, Variant* result, ExcepInfo*)
{
    if (result) *result = Variant();
    // A handler may end the connection (and with it the last reference to
    // this sink) while the event is being delivered.
    const ComPtr<IDispatch> keepAlive(this);
    try {
        if (widget_) widget_->onControlEvent(id, params);
    } catch (...) {
        // Nothing a handler throws may cross into the control's library.
        return E_UNEXPECTED;
    }
    return S_OK;
}

} // namespace platform
