/*
 * Holds one automation value as a type tag plus a std::variant storage, and converts it between
 * kinds. Every integer kind, BOOL and error code shares one int64 slot; strings use a QString,
 * both interface kinds a ComPtr<IUnknown>, and a by-reference 16-bit integer a raw pointer. Every
 * from… factory goes through make, and each typed reader checks the tag before touching storage.
 * convertTo routes by the source kind. A by-reference integer is read and converted again as a
 * plain I2, while integers, strings and empty (as 0) go through integerTo, which does the range
 * checks for the target.
 */
#include "variant.h"

#include "dispatch.h"

#include <limits>

namespace platform {

namespace {

// ERROR is left out even though it also sits in the int64 slot, so an error code converts only to
// itself.
bool isInteger(VarType t)
{
    return t == VT_I2 || t == VT_I4 || t == VT_UI1 || t == VT_BOOL;
}

// An integer value as the target kind holds it, or DISP_E_OVERFLOW.
HRESULT integerTo(VarType to, std::int64_t v, Variant& out)
{
    // Range checks run on the widened value before the narrowing cast: 40000 to I2 or 300 to UI1
    // gives DISP_E_OVERFLOW and leaves out unchanged.
    switch (to) {
    case VT_I2:
        if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
            return DISP_E_OVERFLOW;
        out = Variant::fromI2(static_cast<std::int16_t>(v));
        return S_OK;
    case VT_I4:
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return DISP_E_OVERFLOW;
        out = Variant::fromI4(static_cast<std::int32_t>(v));
        return S_OK;
    case VT_UI1:
        if (v < 0 || v > 255) return DISP_E_OVERFLOW;
        out = Variant::fromUI1(static_cast<std::uint8_t>(v));
        return S_OK;
    // BOOL takes no range check, so 2, -7 and -1 all become True, stored as VARIANT_TRUE.
    case VT_BOOL: out = Variant::fromBool(v != 0); return S_OK;
    // Plain decimal text. A BOOL source never reaches this for strings, because convertTo spells
    // it True or False first.
    case VT_BSTR: out = Variant::fromString(QString::number(v)); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
    }
}

// A string as an integer: decimal, blanks around it allowed; "True" and
// "False" as BOOL's -1 and 0.
HRESULT stringToInteger(const QString& text, std::int64_t& v)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        // -1 matches what fromBool stores for True, so "true" gives the same value whether the
        // target is BOOL or I2.
        v = -1;
        return S_OK;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        v = 0;
        return S_OK;
    }
    bool ok = false;
    v = t.toLongLong(&ok);
    if (ok) return S_OK;
    // Digits only, but too many of them: it is a number, just not one that fits.
    bool digits = !t.isEmpty();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (!(c.isDigit() || (i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))) digits = false;
    }
    // A lone sign is one character and so a mismatch. "99999999999999999999" is all digits yet
    // fails toLongLong, so it reports DISP_E_OVERFLOW; "12a" reports DISP_E_TYPEMISMATCH.
    return digits && t.size() > 1 ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
}

} // namespace

// The only place that pairs a tag with its storage alternative; the typed readers rely on that
// pairing when they call std::get.
Variant Variant::make(VarType type, Storage value)
{
    Variant r;
    r.type_ = type;
    r.value_ = std::move(value);
    return r;
}

Variant Variant::fromI2(std::int16_t v)
{
    return make(VT_I2, std::int64_t(v));
}
Variant Variant::fromI4(std::int32_t v)
{
    return make(VT_I4, std::int64_t(v));
}
Variant Variant::fromBool(bool v)
{
    // Stored as -1 or 0, so converting True to I2 or I4 gives -1, and converting it to UI1 gives
    // DISP_E_OVERFLOW.
    return make(VT_BOOL, std::int64_t(v ? VARIANT_TRUE : VARIANT_FALSE));
}
Variant Variant::fromUI1(std::uint8_t v)
{
    return make(VT_UI1, std::int64_t(v));
}
Variant Variant::fromString(QString v)
{
    return make(VT_BSTR, std::move(v));
}
Variant Variant::fromError(std::int32_t scode)
{
    return make(VT_ERROR, std::int64_t(scode));
}
Variant Variant::fromI2Ref(std::int16_t* target)
{
    // Only the pointer is kept, so the caller's integer must outlive this Variant and every copy
    // of it; all copies point at the same integer.
    return make(static_cast<VarType>(VT_I2 | VT_BYREF), target);
}

Variant Variant::fromDispatch(IDispatch* v)
{
    // The pointer is stored as its IUnknown base and ComPtr adds a reference; dispatch() casts
    // back the same way.
    return make(VT_DISPATCH, ComPtr<IUnknown>(static_cast<IUnknown*>(v)));
}

Variant Variant::fromUnknown(IUnknown* v)
{
    return make(VT_UNKNOWN, ComPtr<IUnknown>(v));
}

std::int16_t Variant::i2() const
{
    if (type_ == (VT_I2 | VT_BYREF)) {
        std::int16_t* p = i2Ref();
        // A null reference reads as 0 here, whereas convertTo reports E_POINTER for it.
        return p ? *p : 0;
    }
    Q_ASSERT_X(type_ == VT_I2, "Variant::i2", "not a 16-bit integer");
    // With the wrong tag in a release build this gives 0 rather than letting std::get throw on a
    // mismatched alternative.
    return type_ == VT_I2 ? static_cast<std::int16_t>(std::get<std::int64_t>(value_)) : 0;
}

std::int32_t Variant::i4() const
{
    Q_ASSERT_X(type_ == VT_I4, "Variant::i4", "not a 32-bit integer");
    return type_ == VT_I4 ? static_cast<std::int32_t>(std::get<std::int64_t>(value_)) : 0;
}

bool Variant::boolean() const
{
    Q_ASSERT_X(type_ == VT_BOOL, "Variant::boolean", "not a BOOL");
    return type_ == VT_BOOL && std::get<std::int64_t>(value_) != 0;
}

std::uint8_t Variant::ui1() const
{
    Q_ASSERT_X(type_ == VT_UI1, "Variant::ui1", "not a byte");
    return type_ == VT_UI1 ? static_cast<std::uint8_t>(std::get<std::int64_t>(value_)) : 0;
}

QString Variant::string() const
{
    Q_ASSERT_X(type_ == VT_BSTR, "Variant::string", "not a string");
    return type_ == VT_BSTR ? std::get<QString>(value_) : QString();
}

IDispatch* Variant::dispatch() const
{
    Q_ASSERT_X(type_ == VT_DISPATCH, "Variant::dispatch", "not a dispatch pointer");
    // Stored as the IUnknown base of the IDispatch it was given.
    return type_ == VT_DISPATCH ? static_cast<IDispatch*>(std::get<ComPtr<IUnknown>>(value_).get()) : nullptr;
}

IUnknown* Variant::unknown() const
{
    Q_ASSERT_X(type_ == VT_UNKNOWN || type_ == VT_DISPATCH, "Variant::unknown", "not an interface pointer");
    return type_ == VT_UNKNOWN || type_ == VT_DISPATCH ? std::get<ComPtr<IUnknown>>(value_).get() : nullptr;
}

std::int32_t Variant::error() const
{
    Q_ASSERT_X(type_ == VT_ERROR, "Variant::error", "not an error code");
    return type_ == VT_ERROR ? static_cast<std::int32_t>(std::get<std::int64_t>(value_)) : 0;
}

std::int16_t* Variant::i2Ref() const
{
    Q_ASSERT_X(type_ == (VT_I2 | VT_BYREF), "Variant::i2Ref", "not a reference to a 16-bit integer");
    return type_ == (VT_I2 | VT_BYREF) ? std::get<std::int16_t*>(value_) : nullptr;
}

HRESULT Variant::convertTo(VarType to, Variant& out) const
{
    if (type_ == to) {
        // A same-tag copy is taken as is, so a by-reference value converted to its own type still
        // points at the caller's integer.
        out = *this;
        return S_OK;
    }
    if (type_ == (VT_I2 | VT_BYREF)) {
        const std::int16_t* p = std::get<std::int16_t*>(value_);
        if (!p) return E_POINTER;
        // The current value is wrapped as a plain I2 and converted again, so a later change by the
        // caller does not reach out.
        return fromI2(*p).convertTo(to, out);
    }
    if (type_ == VT_EMPTY) {
        switch (to) {
        case VT_BSTR: out = fromString({}); return S_OK;
        case VT_UNKNOWN: out = fromUnknown(nullptr); return S_OK;
        case VT_DISPATCH: out = fromDispatch(nullptr); return S_OK;
        // Every other target gets 0 through integerTo: BOOL gives False, while ERROR or NULL gives
        // a mismatch.
        default: return integerTo(to, 0, out);
        }
    }
    if (isInteger(type_)) {
        const std::int64_t v = std::get<std::int64_t>(value_);
        if (type_ == VT_BOOL && to == VT_BSTR) {
            // Handled before integerTo, which would otherwise write the -1 or 0 as digits.
            out = fromString(v ? QStringLiteral("True") : QStringLiteral("False"));
            return S_OK;
        }
        return integerTo(to, v, out);
    }
    if (type_ == VT_BSTR) {
        // Strings go only to the integer kinds and BOOL. For example, "True" to UI1 reads -1 and
        // so overflows.
        if (!isInteger(to)) return DISP_E_TYPEMISMATCH;
        std::int64_t v = 0;
        const HRESULT hr = stringToInteger(std::get<QString>(value_), v);
        if (failed(hr)) return hr;
        return integerTo(to, v, out);
    }
    if (type_ == VT_DISPATCH && to == VT_UNKNOWN) {
        // Same pointer, with a new reference now held by out.
        out = fromUnknown(unknown());
        return S_OK;
    }
    if (type_ == VT_UNKNOWN && to == VT_DISPATCH) {
        IUnknown* u = unknown();
        // A null unknown becomes a null dispatch with S_OK, just as empty does.
        if (!u) {
            out = fromDispatch(nullptr);
            return S_OK;
        }
        ComPtr<IDispatch> d;
        // d holds the reference QueryInterface added. fromDispatch adds its own, and d releases
        // its reference on leaving scope.
        if (failed(u->QueryInterface(IDispatch::iid, d.putVoid())) || !d) return DISP_E_TYPEMISMATCH;
        out = fromDispatch(d.get());
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

bool operator==(const Variant& a, const Variant& b)
{
    // std::variant compares the alternative first, then the value: QString by text, while ComPtr
    // and the by-reference pointer compare by address, not by the integer behind it.
    return a.type_ == b.type_ && a.value_ == b.value_;
}

} // namespace platform
