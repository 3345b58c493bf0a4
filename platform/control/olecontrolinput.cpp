#include "olecontrol.h"

#include "controlwindow.h"
#include "virtualkeys.h"

#include <QKeyEvent>
#include <QMouseEvent>

// COleControl's part in input: what its window receives from Qt, turned into
// the window messages a control's PreTranslateMessage and message table see
// (WM_KEYDOWN, WM_CHAR, WM_SETCURSOR, ...) and into the stock mouse events.

namespace platform {

namespace {

// The lParam of a key message: repeat count 1, the scan code, whether the key
// was already down (bit 30) and whether it is being released (bit 31).
std::intptr_t keyMessageParam(const QKeyEvent& event, bool press)
{
    std::uint32_t param = 1 | (event.nativeScanCode() & 0xFF) << 16;
    if (!press || event.isAutoRepeat()) param |= 1u << 30;
    if (!press) param |= 1u << 31;
    return std::intptr_t(std::int32_t(param));
}

} // namespace

WindowMessage COleControl::keyMessage(const QKeyEvent& event, bool press)
{
    const bool system = event.modifiers() & Qt::AltModifier;
    WindowMessage key;
    key.message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    key.wParam = virtualKeyFromQt(event.key(), event.modifiers());
    key.lParam = keyMessageParam(event, press);
    return key;
}

bool COleControl::windowPreTranslateKey(const QKeyEvent& event, bool press)
{
    keyShift_ = shiftStateFromQt(event.modifiers());
    const WindowMessage key = keyMessage(event, press);
    return key.wParam != 0 && PreTranslateMessage(key);
}

void COleControl::windowKey(const QKeyEvent& event, bool press)
{
    keyShift_ = shiftStateFromQt(event.modifiers());
    const WindowMessage key = keyMessage(event, press);
    if (key.wParam != 0) SendWindowMessage(key);
    // A typed character follows its key-down as a message of its own, which
    // gets its own look before the container.
    if (press && key.message == WM_KEYDOWN && !event.text().isEmpty()) {
        const char16_t ch = event.text().at(0).unicode();
        if (ch < 0x8000) {
            const WindowMessage character{WM_CHAR, std::uintptr_t(ch), key.lParam};
            if (!PreTranslateMessage(character)) SendWindowMessage(character);
        }
    }
}

void COleControl::windowMousePress(QMouseEvent& event, bool doubleClick)
{
    const QPoint pos = event.position().toPoint();
    const std::int16_t shift = shiftStateFromQt(event.modifiers());
    if (event.button() == Qt::LeftButton) {
        if (doubleClick) {
            // The second press of a double click: DblClick takes the place of
            // MouseDown, and its release makes no Click.
            leftAfterDoubleClick_ = true;
            leftPressedInside_ = false;
            FireEvent(DISPID_DBLCLICK);
            return;
        }
        leftPressedInside_ = true;
        leftAfterDoubleClick_ = false;
    }
    FireEvent(DISPID_MOUSEDOWN,
              {Variant::fromI2(mouseButtonsFromQt(event.button())), Variant::fromI2(shift), Variant::fromI4(pos.x()),
               Variant::fromI4(pos.y())});
}

void COleControl::windowMouseRelease(QMouseEvent& event)
{
    const QPoint pos = event.position().toPoint();
    FireEvent(DISPID_MOUSEUP,
              {Variant::fromI2(mouseButtonsFromQt(event.button())),
               Variant::fromI2(shiftStateFromQt(event.modifiers())), Variant::fromI4(pos.x()),
               Variant::fromI4(pos.y())});
    if (event.button() != Qt::LeftButton) return;
    const bool click =
        leftPressedInside_ && !leftAfterDoubleClick_ && (window_ || windowless_) && controlRect().contains(pos);
    leftPressedInside_ = false;
    leftAfterDoubleClick_ = false;
    if (click) FireEvent(DISPID_CLICK);
}

void COleControl::windowMouseMove(QMouseEvent& event)
{
    windowPointerEntered();
    const QPoint pos = event.position().toPoint();
    FireEvent(DISPID_MOUSEMOVE,
              {Variant::fromI2(mouseButtonsFromQt(event.buttons())),
               Variant::fromI2(shiftStateFromQt(event.modifiers())), Variant::fromI4(pos.x()),
               Variant::fromI4(pos.y())});
}

void COleControl::windowPointerEntered()
{
    const auto lParam = std::intptr_t(std::uint32_t(HTCLIENT) | std::uint32_t(WM_MOUSEMOVE) << 16);
    SendWindowMessage({WM_SETCURSOR, std::uintptr_t(GetHwnd()), lParam});
}

} // namespace platform
