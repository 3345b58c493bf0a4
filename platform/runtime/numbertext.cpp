#include "platform/runtime/numbertext.h"

#include <charconv>
#include <cmath>

namespace {

// Formats through std::to_chars rather than printf or QString::number: it is the
// printf %G rule for significant digits and exponent layout, but never follows
// the process locale (QApplication sets LC_NUMERIC from the environment, which
// would turn the point into a comma).
template <class T>
QString numberText(T value, int significantDigits)
{
    if (std::isnan(value)) return QStringLiteral(" NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral(" Infinity");

    const bool negative = value < 0; // false for negative zero, which reads " 0"
    char digits[40];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::general, significantDigits);

    QString text;
    text.reserve(static_cast<qsizetype>(result.ptr - digits) + 1);
    text += QLatin1Char(negative ? '-' : ' ');
    for (const char* c = digits; c != result.ptr; ++c) text += QLatin1Char(*c == 'e' ? 'E' : *c);
    return text;
}

} // namespace

namespace platform {

QString Number_Text(double value)
{
    return numberText(value, 15);
}

QString Number_Text(float value)
{
    return numberText(value, 7);
}

QString Money_Text(double amount)
{
    return QLatin1Char('$') + Number_Text(amount) + QLatin1String(".00");
}

QString Money_Text(float amount)
{
    return QLatin1Char('$') + Number_Text(amount) + QLatin1String(".00");
}

} // namespace platform
