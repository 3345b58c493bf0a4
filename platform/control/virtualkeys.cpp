/*
 * Converts Qt key, modifier and button values into the desktop's virtual-key codes and the bit
 * masks the stock events carry. virtualKeyFromQt tries four rules in order and returns 0 when none
 * matches. First come the keypad codes, but only when the keypad modifier is set. Then come the
 * letter and digit ranges, then the function-key range, and last a table of the remaining keys.
 * The two mask functions OR in one bit for each modifier or button that is down.
 */
#include "virtualkeys.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform {

namespace {

// Keys whose code is not their ASCII value, in Qt key order.
constexpr std::pair<int, std::uint16_t> keyTable[] = {
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_At, '2'},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Select, VK_SELECT},
};

// Returns 0 for keys outside the keypad set, which the caller takes as "try the other rules";
// keypad 5 gives VK_NUMPAD0 + 5 = 0x65.
std::uint16_t keypadKey(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return std::uint16_t(VK_NUMPAD0 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period:
    // Both keypad separators give the decimal key.
    case Qt::Key_Comma: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    default: return 0;
    }
}

} // namespace

std::uint16_t virtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers)
{
    // Checked first so that a keypad digit gets its keypad code instead of the digit row's ASCII
    // code.
    if (modifiers & Qt::KeypadModifier)
        if (const auto code = keypadKey(key)) return code;
    // Qt's codes for A–Z and 0–9 are their ASCII values, so they pass through unchanged.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return std::uint16_t(key);
    // Both F-key ranges are contiguous: Key_F3 gives 0x70 + 2 = 0x72, and Key_F24 gives 0x87,
    // which is VK_F24.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return std::uint16_t(VK_F1 + (key - Qt::Key_F1));
    // The remaining keys go through the table by linear search; a key missing from it gives 0.
    const auto found =
        std::find_if(std::begin(keyTable), std::end(keyTable), [key](const auto& e) { return e.first == key; });
    return found != std::end(keyTable) ? found->second : 0;
}

std::int16_t shiftStateFromQt(Qt::KeyboardModifiers modifiers)
{
    // Ctrl+Shift gives 1 | 2 = 3; the Meta and keypad modifiers add nothing.
    std::int16_t shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

std::int16_t mouseButtonsFromQt(Qt::MouseButtons buttons)
{
    // Left and middle together give 1 | 4 = 5; other buttons add nothing.
    std::int16_t result = 0;
    if (buttons & Qt::LeftButton) result |= 1;
    if (buttons & Qt::RightButton) result |= 2;
    if (buttons & Qt::MiddleButton) result |= 4;
    return result;
}

} // namespace platform
