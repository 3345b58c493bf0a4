#include "propertytext.h"

#include "platform/hosting/controlwidget.h"
#include "platform/hosting/variantconversion.h"

using namespace platform;

namespace qvcontainer {

std::optional<QVariant> readPropertyText(const PropertyDescription& property, const QString& text)
{
    if (property.isObject()) return std::nullopt;
    if (property.type == VT_BSTR) return QVariant(text);
    const QString t = text.trimmed();
    if (property.type == VT_BOOL) {
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1"))
            return QVariant(true);
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0"))
            return QVariant(false);
        return std::nullopt;
    }
    // An enumeration constant by name, or a number: decimal, 0x… or &H…& hexadecimal.
    QVariant value;
    for (const auto& [constant, number] : property.constants)
        if (constant.compare(t, Qt::CaseInsensitive) == 0) value = number;
    if (value.isValid()) return value;
    QString digits = t;
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        base = 16;
    } else if (digits.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        digits = digits.mid(2);
        if (digits.endsWith(QLatin1Char('&'))) digits.chop(1);
        base = 16;
    }
    bool ok = false;
    const qlonglong number = digits.toLongLong(&ok, base);
    // 32-bit values go over signed, keeping the bits of an unsigned colour.
    if (!ok || number < -2147483648LL || number > 0xFFFFFFFFLL) return std::nullopt;
    return QVariant(static_cast<int>(static_cast<std::uint32_t>(number)));
}

QString valueText(const QVariant& value)
{
    if (!value.isValid()) return QStringLiteral("(empty)");
    if (value.canConvert<ComPtr<IPicture>>() && value.metaType() == QMetaType::fromType<ComPtr<IPicture>>())
        return value.value<ComPtr<IPicture>>() ? QStringLiteral("(Picture)") : QStringLiteral("(None)");
    if (value.metaType() == QMetaType::fromType<ComPtr<IDispatch>>()
        || value.metaType() == QMetaType::fromType<ComPtr<IUnknown>>())
        return QStringLiteral("(Object)");
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

QString propertyValueText(const PropertyDescription& property, const QVariant& value)
{
    if (property.typeName == QLatin1String("OLE_COLOR") || property.typeName == QLatin1String("OLE_HANDLE"))
        return QStringLiteral("0x%1").arg(QString::number(value.toUInt(), 16).toUpper(), 8, QLatin1Char('0'));
    return valueText(value);
}

QString hresultText(HRESULT hr)
{
    return QStringLiteral("0x%1").arg(QString::number(std::uint32_t(hr), 16).toUpper(), 8, QLatin1Char('0'));
}

QString errorText(const ControlError& error)
{
    const auto code = std::uint32_t(error.scode);
    if ((code & 0xFFFF0000u) == 0x800A0000u) {
        const QString description =
            error.description.isEmpty() ? QStringLiteral("(no description)") : error.description;
        return QStringLiteral("error %1: %2").arg(code & 0xFFFFu).arg(description);
    }
    return QStringLiteral("%1 (%2)").arg(error.description, hresultText(error.scode));
}

} // namespace qvcontainer
