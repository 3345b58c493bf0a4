#include "platform/graphics/syscolors.h"

#include "platform/graphics/rasterop.h"

#include <array>

namespace platform {

namespace {

constexpr std::array<QRgb, systemColorCount> classic = {
    0xFFC0C0C0, // scroll bar
    0xFF008080, // desktop
    0xFF000080, // active caption
    0xFF808080, // inactive caption
    0xFFC0C0C0, // menu
    0xFFFFFFFF, // window
    0xFF000000, // window frame
    0xFF000000, // menu text
    0xFF000000, // window text
    0xFFFFFFFF, // caption text
    0xFFC0C0C0, // active border
    0xFFC0C0C0, // inactive border
    0xFF808080, // application workspace
    0xFF000080, // highlight
    0xFFFFFFFF, // highlight text
    0xFFC0C0C0, // button face
    0xFF808080, // button shadow
    0xFF808080, // grey text
    0xFF000000, // button text
    0xFFC0C0C0, // inactive caption text
    0xFFFFFFFF, // button highlight
    0xFF000000, // 3D dark shadow
    0xFFC0C0C0, // 3D light
    0xFF000000, // tooltip text
    0xFFFFFFE1, // tooltip background
    0xFFC0C0C0, // (unnamed)
    0xFF000080, // hot-tracked item
    0xFF1084D0, // active caption gradient
    0xFFB5B5B5, // inactive caption gradient
    0xFF000080, // menu highlight
    0xFFC0C0C0, // menu bar
};

// The process's table. Everything that reads or changes it runs on the
// user-interface thread, so it takes no lock.
std::array<QRgb, systemColorCount>& table()
{
    static std::array<QRgb, systemColorCount> colors = classic;
    return colors;
}

} // namespace

QRgb systemColor(int index)
{
    return isSystemColorIndex(index) ? table()[index] : opaqueAlpha;
}

bool setSystemColor(int index, QRgb color)
{
    if (!isSystemColorIndex(index)) return false;
    table()[index] = color | opaqueAlpha;
    return true;
}

void resetSystemColors()
{
    table() = classic;
}

} // namespace platform
