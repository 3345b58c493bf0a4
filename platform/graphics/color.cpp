/*
 * Resolves colour property values to QRgb: the high byte picks how the low 24 bits are read, as a
 * ColorRef, a palette index or a system colour index, and each index is checked before *rgb is
 * written.
 */
#include "platform/graphics/color.h"

#include "platform/graphics/syscolors.h"

namespace platform {

const std::array<QRgb, 16> defaultPalette16 = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

HRESULT translateColor(OleColor color, QRgb* rgb)
{
    if (!rgb) return E_POINTER;
    const std::uint32_t low = color & 0x00FFFFFF;
    switch (color >> 24) {
    case 0x00:
    case 0x02: *rgb = colorRefToRgb(ColorRef(low)); return S_OK;
    case 0x01:
        // Example: 0x01000009 has low 9 and gives defaultPalette16[9], 0xFFFF0000, while
        // 0x01000010 (16) fails.
        if (low >= defaultPalette16.size()) return E_INVALIDARG;
        *rgb = defaultPalette16[low];
        return S_OK;
    case 0x80:
        if (!isSystemColorIndex(static_cast<int>(low))) return E_INVALIDARG;
        *rgb = systemColor(static_cast<int>(low));
        return S_OK;
    default: return E_INVALIDARG;
    }
}

} // namespace platform
