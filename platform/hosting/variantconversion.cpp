#include "variantconversion.h"

#include <limits>

namespace platform {

namespace {

// A whole number between INT32_MIN and UINT32_MAX as a VT_I4 of the same low 32 bits.
bool fromWholeNumber(std::int64_t v, Variant* out)
{
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::uint32_t>::max())
        return false;
    *out = Variant::fromI4(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    return true;
}

} // namespace

bool toVariant(const QVariant& value, Variant* out)
{
    *out = Variant();
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::Bool:
        *out = Variant::fromBool(value.toBool());
        return true;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        *out = Variant::fromI4(value.toInt());
        return true;
    case QMetaType::Long:
    case QMetaType::LongLong:
        return fromWholeNumber(value.toLongLong(), out);
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        if (v > std::numeric_limits<std::uint32_t>::max()) return false;
        return fromWholeNumber(static_cast<std::int64_t>(v), out);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // The range test comes first: outside it the cast to an integer is undefined.
        if (!(v >= double(std::numeric_limits<std::int32_t>::min())
              && v <= double(std::numeric_limits<std::uint32_t>::max())))
            return false; // NaN too
        const auto whole = static_cast<std::int64_t>(v);
        if (double(whole) != v) return false;
        return fromWholeNumber(whole, out);
    }
    case QMetaType::QString:
        *out = Variant::fromString(value.toString());
        return true;
    default:
        break;
    }
    if (type == QMetaType::fromType<ComPtr<IPicture>>()) {
        *out = Variant::fromUnknown(value.value<ComPtr<IPicture>>().get());
        return true;
    }
    if (type == QMetaType::fromType<ComPtr<IDispatch>>()) {
        *out = Variant::fromDispatch(value.value<ComPtr<IDispatch>>().get());
        return true;
    }
    if (type == QMetaType::fromType<ComPtr<IUnknown>>()) {
        *out = Variant::fromUnknown(value.value<ComPtr<IUnknown>>().get());
        return true;
    }
    return false;
}

QVariant toQVariant(const Variant& value)
{
    const auto type = static_cast<std::uint16_t>(value.type());
    switch (type) {
    case VT_I2:
        return int(value.i2());
    case VT_I4:
        return int(value.i4());
    case VT_UI1:
        return int(value.ui1());
    case VT_BOOL:
        return value.boolean();
    case VT_BSTR:
        return value.string();
    case VT_ERROR:
        return int(value.error());
    case VT_I2 | VT_BYREF:
        return value.i2Ref() ? QVariant(int(*value.i2Ref())) : QVariant();
    case VT_DISPATCH:
    case VT_UNKNOWN: {
        ComPtr<IUnknown> object(value.unknown());
        if (auto picture = object.query<IPicture>()) return QVariant::fromValue(picture);
        if (type == VT_DISPATCH) return QVariant::fromValue(ComPtr<IDispatch>(value.dispatch()));
        return QVariant::fromValue(object);
    }
    default:
        return {};
    }
}

} // namespace platform
