#pragma once

#include "guid.h"
#include "hresult.h"

#include <cstdint>

namespace platform {

// Interfaces are pure abstract structs in the component binary layout: a table
// of functions whose first three entries are QueryInterface, AddRef and Release.
// They have no virtual destructor (it would add entries to the table); objects
// are destroyed through Release. Each names its identifier as `iid` and the
// interface it extends as `Base`, which the QueryInterface of ComObject walks.

struct IUnknown {
    using Base = void;
    static constexpr IID iid = makeGuid("{00000000-0000-0000-C000-000000000046}");

    // Clears *object, then answers S_OK with an added reference for a known
    // interface, or E_NOINTERFACE.
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00000001-0000-0000-C000-000000000046}");

    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

} // namespace platform
