/*
 * Tests readNumber, which reads the number a text starts with and returns it with an out-of-range
 * flag, and roundDown. Reading drops blanks, tabs and line feeds wherever they are, and stops at
 * the first character that cannot continue the number. It reads &H and &O prefixes as hexadecimal
 * and octal whole numbers.
 */
#include "platform/runtime/numberreading.h"
#include "platform/runtime/rounding.h"

#include <gtest/gtest.h>

#include <QString>

#include <cfloat>

using platform::NumberReading;
using platform::readNumber;

namespace {
// An out-of-range reading carries 0 as its value, and both fields are compared in every case.
constexpr NumberReading outOfRange{0, true};
NumberReading reads(double value)
{
    return {value, false};
}
} // namespace

TEST(ReadNumber, ReadsTheNumberATextStartsWith)
{
    // A 1 followed by 399 zeros, 10^399, beyond the largest double.
    const QString hundreds = QStringLiteral("1") + QString(399, u'0');
    // Hexadecimal and octal stop at 64 bits: sixteen F digits read, but &O2 followed by 21 zeros
    // is 2·8^21 = 2^64, one past the limit. Leading zeros do not count. Range is judged after the
    // exponent, so 10^399 with e-390 reads as 1e9. A result too small to represent reads as 0
    // without the flag.
    const struct {
        QString text;
        NumberReading expected;
    } cases[] = {
        // Typed amounts as the ATM sees them.
        {"100", reads(100)},
        {"12.9", reads(12.9)},
        {"1,000", reads(1)},
        {"$50", reads(0)},
        {"abc", reads(0)},
        {"-50", reads(-50)},
        {"", reads(0)},
        {"12abc", reads(12)},
        // Blanks, tabs and line feeds vanish, wherever they are.
        {" 1 2 3", reads(123)},
        {"1\t0\n0", reads(100)},
        {"- 5", reads(-5)},
        {"\n 1 . 5 e 2", reads(150)},
        // Sign, point and exponent.
        {"+7", reads(7)},
        {".5", reads(0.5)},
        {"-.25", reads(-0.25)},
        {"1.2.3", reads(1.2)},
        {".", reads(0)},
        {"-", reads(0)},
        {"1e3", reads(1000)},
        {"1E-2", reads(0.01)},
        {"1e", reads(1)},
        {"1e+", reads(1)},
        {"2e1.5", reads(20)},
        {"e5", reads(0)},
        // Hexadecimal and octal whole numbers.
        {"&H10", reads(16)},
        {"&h1e3", reads(0x1e3)},
        {"&O17", reads(15)},
        {"&o777", reads(511)},
        {"&O8", reads(0)},
        {"&H", reads(0)},
        {"&", reads(0)},
        {"&X1", reads(0)},
        {"-&H10", reads(0)},
        {"&HFFFFFFFFFFFFFFFF", reads(18446744073709551615.0)},
        {"&H000000000000000000000001", reads(1)},
        {"&HFFFFFFFFFFFFFFFFFFFFFFFF", outOfRange},
        {"&O2000000000000000000000", outOfRange},
        // Other notations are not numbers here.
        {"0x10", reads(0)},
        {"inf", reads(0)},
        {"nan", reads(0)},
        // The edges of the double range.
        {"1.7976931348623157e308", reads(DBL_MAX)},
        {"1.8e308", outOfRange},
        {"1e999", outOfRange},
        {"-1e999", outOfRange},
        {"1e99999999999999999999999", outOfRange},
        {hundreds, outOfRange},
        {hundreds + "e-390", reads(1e9)},
        {"1e-999", reads(0)},
        {"0." + QString(400, u'0') + "1", reads(0)},
        {"0e999999", reads(0)},
    };
    for (const auto& c : cases) {
        const NumberReading got = readNumber(c.text);
        // Texts are cut to 40 characters in failure messages, since some cases are hundreds long.
        EXPECT_EQ(got.outOfRange, c.expected.outOfRange) << '"' << c.text.left(40).toStdString() << '"';
        EXPECT_EQ(got.value, c.expected.value) << '"' << c.text.left(40).toStdString() << '"';
    }
}

TEST(RoundDown, GoesToTheNextLowerWholeNumber)
{
    const struct {
        double value, expected;
    } cases[] = {{12.9, 12}, {-0.5, -1}, {-12.1, -13}, {0.999, 0}, {5, 5}, {-5, -5}};
    // Rounds toward minus infinity, so -0.5 gives -1 and -12.1 gives -13.
    for (const auto& c : cases) EXPECT_EQ(platform::roundDown(c.value), c.expected) << c.value;
}
