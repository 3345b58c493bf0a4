/*
 * Offers both safety options for any interface and remembers, per interface id, which ones a host
 * has enabled.
 */
#include "objectsafety.h"

namespace platform {

HRESULT ObjectSafety::GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported, std::uint32_t* enabled)
{
    if (supported) *supported = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;
    if (enabled) *enabled = enabledOptions(iid);
    return S_OK;
}

HRESULT ObjectSafety::SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled)
{
    std::uint32_t& options = enabled_[iid];
    // Only the bits in the mask change: options 0x1, mask 0x2 and enabled 0x2 give 0x3.
    options = (options & ~mask) | (enabled & mask);
    return S_OK;
}

std::uint32_t ObjectSafety::enabledOptions(const IID& iid) const
{
    const auto found = enabled_.find(iid);
    // An interface that was never set reports 0.
    return found != enabled_.end() ? found->second : 0;
}

} // namespace platform
