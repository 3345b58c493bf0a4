#pragma once

#include <QString>

#include <concepts>

namespace platform {

// The game's text of numbers and money amounts. The names are the game's own.

// A number's text: one blank for zero or a positive value, "-" for a negative
// one, then the value in plain decimal with "." as point, no grouping, no
// trailing zeros and no point for a whole number. A double keeps at most 15
// significant digits, a float 7; a value that needs more digits before its
// point, or is very small, takes the exponent form: "1E+15",
// "1.23456789012346E+17", "1E-05". A value between -1 and 1 keeps its leading
// zero (" 0.5"). Negative zero reads " 0"; NaN reads " NaN" and the infinities
// " Infinity" and "-Infinity".
QString Number_Text(double value);
QString Number_Text(float value);

// Whole numbers are written as doubles; without this an int argument would be
// ambiguous between the two overloads above.
template <std::integral T>
QString Number_Text(T value)
{
    return Number_Text(static_cast<double>(value));
}

// A money box's text: "$", the number's text, then a fixed ".00", so 100 reads
// "$ 100.00", -5 "$-5.00" and 2.5 "$ 2.5.00". The width of the amount decides
// its digits as in Number_Text.
QString Money_Text(double amount);
QString Money_Text(float amount);

template <std::integral T>
QString Money_Text(T amount)
{
    return Money_Text(static_cast<double>(amount));
}

} // namespace platform
