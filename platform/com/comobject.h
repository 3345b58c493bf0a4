#pragma once

#include "comptr.h"

#include <atomic>
#include <tuple>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
// True when `iid` names Interface or one of the interfaces it extends.
template <class Interface>
constexpr bool implementsIid(const IID& iid)
{
    if (iid == Interface::iid) return true;
    if constexpr (std::is_void_v<typename Interface::Base>) return false;
    else return implementsIid<typename Interface::Base>(iid);
}
} // namespace detail

// Reference counting and QueryInterface, written once for a list of interfaces.
// The count starts at 1 for the creator, who hands that reference to a ComPtr
// (makeComObject does). Classes built on it keep their destructors protected so
// that nothing but Release destroys them; makeComObject checks that at compile time.
template <class... Interfaces>
class ComObject : public Interfaces... {
    static_assert(sizeof...(Interfaces) > 0, "a component object implements at least one interface");

public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        void* found = nullptr;
        if (iid == IUnknown::iid) found = identity();
        else
            ((found =
                  found ? found : (detail::implementsIid<Interfaces>(iid) ? static_cast<Interfaces*>(this) : nullptr)),
             ...);
        if (!found) found = queryOther(iid);
        if (!found) return E_NOINTERFACE;
        static_cast<IUnknown*>(found)->AddRef();
        *object = found;
        return S_OK;
    }

    std::uint32_t AddRef() override { return ++refs_; }

    std::uint32_t Release() override
    {
        const std::uint32_t left = --refs_;
        if (left == 0) delete this;
        return left;
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    // The object's IUnknown: the first interface's, the same for every query.
    IUnknown* identity() { return static_cast<FirstInterface*>(this); }

    // Interfaces implemented beside the list (tear-offs, tables of a framework).
    // Returns a pointer of the asked interface without adding a reference.
    virtual void* queryOther(const IID&) { return nullptr; }

    std::uint32_t refCount() const { return refs_; }

private:
    using FirstInterface = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    std::atomic<std::uint32_t> refs_{1};
};

// Creates a reference-counted object and hands its first reference to a ComPtr.
template <class T, class... Args>
ComPtr<T> makeComObject(Args&&... args)
{
    static_assert(!std::is_destructible_v<T>,
                  "reference-counted classes must keep their destructor protected or private");
    return ComPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace platform
