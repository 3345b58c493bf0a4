#pragma once

#include <cstdint>
#include <optional>

// The values of the MousePointer property and the system pointers they show.
namespace mousepointer {

inline constexpr std::int16_t qvDefault = 0;
inline constexpr std::int16_t qvCustom = 99;
// Entries 0 to 15 of the pointer table; 99 (qvCustom) shows the MouseIcon.
inline constexpr std::int16_t tableSize = 16;

// What a setter accepts: 0 to 15 and 99.
constexpr bool isValid(std::int16_t value)
{
    return (value >= 0 && value < tableSize) || value == qvCustom;
}

// The system pointer (IDC_ number) that a value shows, for 1 to 15. Nothing
// for 0 (the platform's default handling), for 99 (the icon) and for any
// other number, which only stored data can bring: those never reach past the
// sixteen entries of the table.
std::optional<int> systemPointerId(std::int16_t value);

} // namespace mousepointer
