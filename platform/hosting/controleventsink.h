#pragma once

#include "platform/automation/dispatch.h"
#include "platform/com/comobject.h"

namespace platform {

class ControlContainer;

// Receives a hosted control's events on its default source interface (as
// that interface or as IDispatch) and hands them to its host.
class ControlEventSink final : public ComObject<IDispatch> {
public:
    ControlEventSink(ControlContainer* host, const IID& eventInterface) : widget_(host), eventInterface_(eventInterface)
    {
    }

    void detach() { widget_ = nullptr; }

    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override;
    HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep) override;

private:
    ~ControlEventSink() override = default;
    void* queryOther(const IID& iid) override;

    ControlContainer* widget_;
    IID eventInterface_;
};

} // namespace platform
