#include "mousepointer.h"

#include "platform/control/systempointer.h"

#include <array>

namespace mousepointer {

namespace {

// By MousePointerConstants: qvIcon shows the plain arrow and qvSize the same
// four-way pointer as qvSizeAll. Entry 0 (qvDefault) is never shown.
constexpr std::array<int, tableSize> pointerTable{
    0,                         // qvDefault
    platform::IDC_ARROW,       // qvArrow
    platform::IDC_CROSS,       // qvCross
    platform::IDC_IBEAM,       // qvIBeam
    platform::IDC_ARROW,       // qvIcon
    platform::IDC_SIZEALL,     // qvSize
    platform::IDC_SIZENESW,    // qvSizeNESW
    platform::IDC_SIZENS,      // qvSizeNS
    platform::IDC_SIZENWSE,    // qvSizeNWSE
    platform::IDC_SIZEWE,      // qvSizeEW
    platform::IDC_UPARROW,     // qvUpArrow
    platform::IDC_WAIT,        // qvHourglass
    platform::IDC_NO,          // qvNoDrop
    platform::IDC_APPSTARTING, // qvArrowHourglass
    platform::IDC_HELP,        // qvArrowQuestion
    platform::IDC_SIZEALL,     // qvSizeAll
};

} // namespace

std::optional<int> systemPointerId(std::int16_t value)
{
    if (value <= qvDefault || value >= tableSize) return std::nullopt;
    return pointerTable[std::size_t(value)];
}

} // namespace mousepointer
