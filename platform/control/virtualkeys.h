#pragma once

#include <Qt>

#include <cstdint>

namespace platform {

// Key numbers as hosts, stored data and the stock keyboard events see them:
// the desktop's virtual-key codes. Letters and digits are their upper-case
// ASCII codes ('A' is 0x41, '0' is 0x30).
constexpr std::uint16_t VK_BACK = 0x08;
constexpr std::uint16_t VK_TAB = 0x09;
constexpr std::uint16_t VK_CLEAR = 0x0C;
constexpr std::uint16_t VK_RETURN = 0x0D;
constexpr std::uint16_t VK_SHIFT = 0x10;
constexpr std::uint16_t VK_CONTROL = 0x11;
constexpr std::uint16_t VK_MENU = 0x12; // Alt
constexpr std::uint16_t VK_PAUSE = 0x13;
constexpr std::uint16_t VK_CAPITAL = 0x14;
constexpr std::uint16_t VK_ESCAPE = 0x1B;
constexpr std::uint16_t VK_SPACE = 0x20;
constexpr std::uint16_t VK_PRIOR = 0x21;
constexpr std::uint16_t VK_NEXT = 0x22;
constexpr std::uint16_t VK_END = 0x23;
constexpr std::uint16_t VK_HOME = 0x24;
constexpr std::uint16_t VK_LEFT = 0x25;
constexpr std::uint16_t VK_UP = 0x26;
constexpr std::uint16_t VK_RIGHT = 0x27;
constexpr std::uint16_t VK_DOWN = 0x28;
constexpr std::uint16_t VK_SELECT = 0x29;
constexpr std::uint16_t VK_PRINT = 0x2A;
constexpr std::uint16_t VK_EXECUTE = 0x2B;
constexpr std::uint16_t VK_SNAPSHOT = 0x2C;
constexpr std::uint16_t VK_INSERT = 0x2D;
constexpr std::uint16_t VK_DELETE = 0x2E;
constexpr std::uint16_t VK_HELP = 0x2F;
constexpr std::uint16_t VK_LWIN = 0x5B;
constexpr std::uint16_t VK_APPS = 0x5D;
constexpr std::uint16_t VK_NUMPAD0 = 0x60;
constexpr std::uint16_t VK_MULTIPLY = 0x6A;
constexpr std::uint16_t VK_ADD = 0x6B;
constexpr std::uint16_t VK_SUBTRACT = 0x6D;
constexpr std::uint16_t VK_DECIMAL = 0x6E;
constexpr std::uint16_t VK_DIVIDE = 0x6F;
constexpr std::uint16_t VK_F1 = 0x70;
constexpr std::uint16_t VK_F24 = 0x87;
constexpr std::uint16_t VK_NUMLOCK = 0x90;
constexpr std::uint16_t VK_SCROLL = 0x91;
// Punctuation keys of the US layout.
constexpr std::uint16_t VK_OEM_1 = 0xBA;      // ; :
constexpr std::uint16_t VK_OEM_PLUS = 0xBB;   // = +
constexpr std::uint16_t VK_OEM_COMMA = 0xBC;  // , <
constexpr std::uint16_t VK_OEM_MINUS = 0xBD;  // - _
constexpr std::uint16_t VK_OEM_PERIOD = 0xBE; // . >
constexpr std::uint16_t VK_OEM_2 = 0xBF;      // / ?
constexpr std::uint16_t VK_OEM_3 = 0xC0;      // ` ~
constexpr std::uint16_t VK_OEM_4 = 0xDB;      // [ {
constexpr std::uint16_t VK_OEM_5 = 0xDC;      // \ |
constexpr std::uint16_t VK_OEM_6 = 0xDD;      // ] }
constexpr std::uint16_t VK_OEM_7 = 0xDE;      // ' "

// The virtual-key code of a Qt key; 0 for a key that has none. Keys typed
// with the keypad modifier give the keypad codes. Shifted symbols give the
// code of the key they are on in the US layout ('!' gives '1'), since a
// virtual-key code names the key, not the character.
std::uint16_t virtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The Shift argument of the stock keyboard and mouse events: 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t shiftStateFromQt(Qt::KeyboardModifiers modifiers);

// The Button argument of the stock mouse events: 1 left, 2 right, 4 middle.
std::int16_t mouseButtonsFromQt(Qt::MouseButtons buttons);

} // namespace platform
