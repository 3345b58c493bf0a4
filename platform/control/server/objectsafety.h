#pragma once

#include "platform/ole/oleinterfaces.h"

#include <unordered_map>

namespace platform {

// The safety options a control may promise a scripting host.
constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_CALLER = 0x1;
constexpr std::uint32_t INTERFACESAFE_FOR_UNTRUSTED_DATA = 0x2;

// IObjectSafety for a control, as a member object that shares the control's
// identity and reference count (the control answers it from
// GetExtraInterface). It accepts every request and keeps the options
// enabled for each interface; a control that promises less overrides the two methods.
class ObjectSafety : public IObjectSafety {
public:
    explicit ObjectSafety(IUnknown* owner) : owner_(owner) {}
    virtual ~ObjectSafety() = default;
    ObjectSafety(const ObjectSafety&) = delete;
    ObjectSafety& operator=(const ObjectSafety&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override { return owner_->QueryInterface(iid, object); }
    std::uint32_t AddRef() override { return owner_->AddRef(); }
    std::uint32_t Release() override { return owner_->Release(); }

    HRESULT GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported, std::uint32_t* enabled) override;
    HRESULT SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) override;

    // The options enabled for an interface so far.
    std::uint32_t enabledOptions(const IID& iid) const;

private:
    IUnknown* owner_;
    std::unordered_map<IID, std::uint32_t, GuidHash> enabled_;
};

} // namespace platform
