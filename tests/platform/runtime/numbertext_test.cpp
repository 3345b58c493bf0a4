/*
 * Tests Number_Text and Money_Text. Number_Text starts with a space for zero and positives and '-'
 * for negatives. It keeps fifteen significant digits for a double and seven for a float, and uses
 * exponent form such as 1E+15 or 1E-05 beyond them. Money_Text puts '$' before the number text and
 * ".00" after it.
 */
#include "platform/runtime/numbertext.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Money_Text;
using platform::Number_Text;

TEST(NumberText, DoubleKeepsFifteenSignificantDigits)
{
    // 1e15 needs sixteen digits, so it goes to exponent form; 0.0001 stays plain but 0.00001 does
    // not, and negative zero loses its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {100, " 100"},
        {0, " 0"},
        {-0.0, " 0"},
        {-5, "-5"},
        {2.5, " 2.5"},
        {-0.25, "-0.25"},
        {0.1 + 0.2, " 0.3"},
        {1.0 / 3, " 0.333333333333333"},
        {12345.678, " 12345.678"},
        {999999999999999, " 999999999999999"},
        {1e15, " 1E+15"},
        {123456789012345678.0, " 1.23456789012346E+17"},
        {-1e301, "-1E+301"},
        {0.0001, " 0.0001"},
        {0.00001, " 1E-05"},
    };
    for (const auto& c : cases) EXPECT_EQ(Number_Text(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(NumberText, FloatKeepsSevenSignificantDigits)
{
    // The ATM debt is single precision: 100 + 12.9 in floats is
    // 112.900001525879…, which a float shows as 112.9 and a double does not.
    const float debt = 100.0f + 12.9f;
    // Seven digits of the float sum round to 112.9, but fifteen digits of the same value widened
    // to double do not.
    EXPECT_EQ(Number_Text(debt), " 112.9");
    EXPECT_EQ(Number_Text(static_cast<double>(debt)), " 112.900001525879");

    // 12345678 needs eight digits, one more than a float keeps, so it shows as 1.234568E+07.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {100.0f, " 100"},         {-0.0f, " 0"},
        {0.1f, " 0.1"},           {-50.5f, "-50.5"},
        {1234567.0f, " 1234567"}, {12345678.0f, " 1.234568E+07"},
    };
    for (const auto& c : cases) EXPECT_EQ(Number_Text(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(NumberText, NonFiniteValuesGiveReadableText)
{
    EXPECT_EQ(Number_Text(std::numeric_limits<double>::quiet_NaN()), " NaN");
    EXPECT_EQ(Number_Text(std::numeric_limits<double>::infinity()), " Infinity");
    EXPECT_EQ(Number_Text(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(MoneyText, DollarSignNumberTextAndFixedCents)
{
    EXPECT_EQ(Money_Text(100.0), "$ 100.00");
    EXPECT_EQ(Money_Text(0.0), "$ 0.00");
    EXPECT_EQ(Money_Text(5), "$ 5.00");
    EXPECT_EQ(Money_Text(-5.0), "$-5.00");
    EXPECT_EQ(Money_Text(2.5), "$ 2.5.00");
    EXPECT_EQ(Money_Text(100.0f + 12.9f), "$ 112.9.00");

    // Amounts of 8 to 15 significant digits, whole and with fractions: a text
    // made with fewer digits, or from a float, reads differently in each row.
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {12345678, "$ 12345678.00"},
        {1234567.5, "$ 1234567.5.00"},
        {-98765432.25, "$-98765432.25.00"},
        {100000000.5, "$ 100000000.5.00"},
        {2147483648, "$ 2147483648.00"},
        {123456789012.75, "$ 123456789012.75.00"},
        {99999999999999.5, "$ 99999999999999.5.00"},
        {999999999999999, "$ 999999999999999.00"},
        {0.1 + 0.2, "$ 0.3.00"},
        {1e15 + 2, "$ 1E+15.00"},
    };
    // Each amount is a double, so up to fifteen digits survive; 1e15 + 2 needs sixteen and shows
    // as 1E+15.
    for (const auto& c : cases) EXPECT_EQ(Money_Text(c.amount), QString::fromLatin1(c.text)) << c.text;
}
