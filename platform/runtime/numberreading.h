#pragma once

#include <QStringView>

namespace platform {

// The number a text starts with. A number too large to hold is not given a
// value: the caller is told, so it can refuse the text instead of working with
// an infinity.
struct NumberReading {
    double value = 0; // 0 when out of range
    bool outOfRange = false;

    friend bool operator==(const NumberReading&, const NumberReading&) = default;
};

// Reads the number a text starts with, the way typed amounts are read:
// - blanks, tabs and line feeds are skipped wherever they stand, also inside
//   the number (" 1 2 3" reads 123);
// - a decimal number is an optional sign, digits with at most one decimal
//   point, and an optional exponent: E or e, an optional sign, digits;
// - "&H" or "&O" (either case) starts a hexadecimal or octal whole number of at
//   most 64 bits, without a sign;
// - any other character ends the number ("1,000" reads 1, "12.9.1" 12.9), and a
//   text that does not start with a number reads 0 ("$50", "abc", "").
// Out of range: a decimal number beyond the largest double, or a hexadecimal or
// octal one beyond 64 bits. A number too small to hold reads 0. Never NaN or
// an infinity: "inf", "nan" and "0x10" read 0 like any other text.
NumberReading readNumber(QStringView text);

} // namespace platform
