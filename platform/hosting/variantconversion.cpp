/*
 * Converts between Qt values and automation variants. toVariantFor picks a 32-bit range from the
 * target's type, runs the conversion, and empties the output on failure; toVariant uses the widest
 * range and reports only success. Every whole or floating number becomes a VT_I4. Strings,
 * booleans and object pointers map directly. toQVariant maps back the few variant types it knows
 * and gives an invalid QVariant for the rest.
 */
#include "variantconversion.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

// Which numbers a target takes: a signed 32-bit one INT32_MIN to INT32_MAX;
// an unsigned one, or one that is unknown, INT32_MIN to UINT32_MAX, one
// above INT32_MAX as the same 32 bits (a colour read back as a negative int
// goes back unchanged).
enum class Range32 { Signed, SameBits };

Range32 rangeOf(VarType type, const QString& typeName)
{
    // The wide range is chosen only for VT_EMPTY and the OLE_COLOR and OLE_HANDLE type names;
    // every other type gets the signed range.
    if (type == VT_EMPTY || typeName == QLatin1String("OLE_COLOR") || typeName == QLatin1String("OLE_HANDLE"))
        return Range32::SameBits;
    return Range32::Signed;
}

// A whole number as a VT_I4 of the same low 32 bits, when the range takes it.
HRESULT fromWholeNumber(std::int64_t v, Range32 range, Variant* out)
{
    // Example: 4294967295 passes the wide range and becomes -1 as an I4, but overflows the signed
    // range; -5 becomes -5 in either.
    const std::int64_t high =
        range == Range32::Signed ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::uint32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min() || v > high) return DISP_E_OVERFLOW;
    *out = Variant::fromI4(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    return S_OK;
}

HRESULT convert(const QVariant& value, Range32 range, Variant* out)
{
    const QMetaType type = value.metaType();
    switch (type.id()) {
    // An invalid QVariant leaves an empty variant and counts as success.
    case QMetaType::UnknownType: return S_OK;
    case QMetaType::Bool: *out = Variant::fromBool(value.toBool()); return S_OK;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    // Every small integer type widens to 64 bits before the range test.
    case QMetaType::LongLong: return fromWholeNumber(value.toLongLong(), range, out);
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // Values above UINT32_MAX are rejected before the signed cast, which would otherwise wrap
        // them, e.g. 2^64−1 to −1.
        if (v > std::numeric_limits<std::uint32_t>::max()) return DISP_E_OVERFLOW;
        return fromWholeNumber(static_cast<std::int64_t>(v), range, out);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        if (std::isnan(v) || std::isinf(v)) return DISP_E_TYPEMISMATCH;
        // The range test comes before the cast: outside it the cast to an integer is undefined.
        if (v < double(std::numeric_limits<std::int32_t>::min())
            || v > double(std::numeric_limits<std::uint32_t>::max()))
            return DISP_E_OVERFLOW;
        const auto whole = static_cast<std::int64_t>(v);
        // A fraction fails here, e.g. 2.5 truncates to 2 and no longer matches, while 3.0 becomes
        // 3.
        if (double(whole) != v) return DISP_E_TYPEMISMATCH;
        return fromWholeNumber(whole, range, out);
    }
    case QMetaType::QString: *out = Variant::fromString(value.toString()); return S_OK;
    default: break;
    }
    // A picture is sent as an unknown pointer, not as a dispatch.
    if (type == QMetaType::fromType<ComPtr<IPicture>>()) {
        *out = Variant::fromUnknown(value.value<ComPtr<IPicture>>().get());
        return S_OK;
    }
    if (type == QMetaType::fromType<ComPtr<IDispatch>>()) {
        *out = Variant::fromDispatch(value.value<ComPtr<IDispatch>>().get());
        return S_OK;
    }
    if (type == QMetaType::fromType<ComPtr<IUnknown>>()) {
        *out = Variant::fromUnknown(value.value<ComPtr<IUnknown>>().get());
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

} // namespace

bool toVariant(const QVariant& value, Variant* out)
{
    // Only S_OK counts, so any other success code is reported as a failure.
    return toVariantFor(value, VT_EMPTY, QString(), out) == S_OK;
}

HRESULT toVariantFor(const QVariant& value, VarType type, const QString& typeName, Variant* out)
{
    *out = Variant();
    const HRESULT hr = convert(value, rangeOf(type, typeName), out);
    // A failed conversion leaves an empty variant rather than a partly written one.
    if (failed(hr)) *out = Variant();
    return hr;
}

QVariant toQVariant(const Variant& value)
{
    // The type is cast to 16 bits so that combined flags such as VT_I2 | VT_BYREF match the case
    // labels.
    const auto type = static_cast<std::uint16_t>(value.type());
    switch (type) {
    case VT_I2: return int(value.i2());
    case VT_I4: return int(value.i4());
    case VT_UI1: return int(value.ui1());
    case VT_BOOL: return value.boolean();
    case VT_BSTR: return value.string();
    case VT_ERROR: return int(value.error());
    // A null reference gives an invalid QVariant.
    case VT_I2 | VT_BYREF: return value.i2Ref() ? QVariant(int(*value.i2Ref())) : QVariant();
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        ComPtr<IUnknown> object(value.unknown());
        // A picture is recognised first, so a picture returned as VT_DISPATCH comes back as a
        // picture pointer. Other dispatch objects come back as IDispatch and the rest as IUnknown.
        if (auto picture = object.query<IPicture>()) return QVariant::fromValue(picture);
        if (type == VT_DISPATCH) return QVariant::fromValue(ComPtr<IDispatch>(value.dispatch()));
        return QVariant::fromValue(object);
    }
    default: return {};
    }
}

} // namespace platform
