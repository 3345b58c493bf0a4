#pragma once

#include "platform/com/comptr.h"

#include <QString>

#include <cstdint>
#include <variant>

namespace platform {

struct IDispatch;

using DISPID = std::int32_t;
using LCID = std::uint32_t;
using OLE_COLOR = std::uint32_t;
// Automation's boolean: all bits set for true.
using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The value types automation carries, numbered as the component model numbers them.
enum VarType : std::uint16_t {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_BYREF = 0x4000,
};

// One automation value: empty, a 16- or 32-bit integer, a BOOL, a string, a
// dispatch or unknown pointer (holding a reference), an error code, or a
// reference to a caller's 16-bit integer (the by-reference event arguments
// KeyCode and KeyAscii, which a sink may change).
class Variant {
public:
    Variant() = default;
    static Variant fromI2(std::int16_t v);
    static Variant fromI4(std::int32_t v);
    static Variant fromBool(bool v);
    static Variant fromUI1(std::uint8_t v);
    static Variant fromString(QString v);
    static Variant fromDispatch(IDispatch* v);
    static Variant fromUnknown(IUnknown* v);
    static Variant fromError(std::int32_t scode);
    static Variant fromI2Ref(std::int16_t* target);

    VarType type() const { return type_; }
    bool isEmpty() const { return type_ == VT_EMPTY; }

    // The stored value of the stored type; asking for another type is a
    // programming error (checked in debug builds) and gives 0 or empty.
    // i2() also reads through a by-reference 16-bit integer.
    std::int16_t i2() const;
    std::int32_t i4() const;
    bool boolean() const;
    std::uint8_t ui1() const;
    QString string() const;
    IDispatch* dispatch() const; // no reference added
    IUnknown* unknown() const;   // no reference added; also for VT_DISPATCH
    std::int32_t error() const;
    std::int16_t* i2Ref() const;

    // Converts to `to`: between the integer kinds, BOOL and UI1 (an integer
    // converts to BOOL as nonzero; BOOL to an integer as -1 or 0; a value that
    // does not fit gives DISP_E_OVERFLOW); a by-reference integer reads through
    // its reference; strings convert to and from integers; dispatch to unknown;
    // empty to 0 (an empty string, a null pointer). Unknown converts to
    // dispatch when the object answers IDispatch. Anything else gives
    // DISP_E_TYPEMISMATCH.
    HRESULT convertTo(VarType to, Variant& out) const;

    // Same type and same value (pointers compare as pointers; 5 as I2 is not 5 as I4).
    friend bool operator==(const Variant& a, const Variant& b);

private:
    using Storage = std::variant<std::monostate, std::int64_t, QString, ComPtr<IUnknown>, std::int16_t*>;
    static Variant make(VarType type, Storage value);
    VarType type_ = VT_EMPTY;
    Storage value_;
};

} // namespace platform
