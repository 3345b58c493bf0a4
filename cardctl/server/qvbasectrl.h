#pragma once

#include "platform/automation/picture.h"
#include "platform/control/olecontrol.h"
#include "platform/graphics/brush.h"

#include <QCursor>
#include <QRgb>

#include <cstdint>
#include <optional>

namespace qvcards {

// What a reflected colour request (OCM_CTLCOLORBTN, ...EDIT, ...SCROLLBAR,
// ...STATIC) carries on this platform: its wParam points at one of these,
// which the control fills with the colours to paint a wrapped standard
// control with.
struct ReflectedColorRequest {
    QRgb background = 0;
    QRgb text = 0;
};

// The common base of the card control, between the platform's control and
// CQvCardsCtrl: the pointer state and the back-colour brush, navigation keys
// kept inside the control, the base level of persistence, the metafile
// drawing, and the routines that report a rejected value and announce a
// changed property. It has no properties of its own and is never created on
// its own.
class CQvBaseCtrl : public platform::COleControl {
public:
    // Ends the automation call in progress with status 0x800A0000 | code and
    // the library's message text for the code as description, without a help
    // context. Nothing after the call runs.
    [[noreturn]] void RaiseControlError(std::uint32_t code);

    // Tells the host that the bound property `id` changed, then marks the
    // control modified.
    void NotifyPropertyChanged(platform::DISPID id);
    // The same for the pointer setting. It names MousePointer's own DISPID (1).
    void NotifyPointerChanged();

    // Runs the maker's about dialog for this control and returns its modal result.
    int ShowAboutDialog();
    // The AboutBox method: the maker's about dialog on a temporary control
    // of this one's class, or on this one while another request runs
    // (aboutbox.cpp).
    void AboutBox();
    // A new control of this one's class, for the about box to run on; the
    // derived control makes it. Null here: the base is never created alone.
    virtual platform::ComPtr<CQvBaseCtrl> AboutControl() const { return nullptr; }

protected:
    CQvBaseCtrl();
    ~CQvBaseCtrl() override;

    // The message table: WM_SETCURSOR to the pointer handler, OCM_NOTIFY to
    // OnReflectedNotify, the four reflected colour requests to the colour
    // handler; everything else to the platform.
    bool OnWindowMessage(const platform::WindowMessage& message, platform::LRESULT* result) override;
    // Keeps the ten navigation keys (page up/down, end, home, the arrows,
    // insert, delete) inside the control, key-down and key-up.
    bool PreTranslateMessage(const platform::WindowMessage& message) override;
    // The extent and the stock properties.
    void DoPropExchange(platform::CPropExchange& px) override;
    // The paint, handed to the metafile as a device-independent bitmap.
    void OnDrawMetafile(QPainter& painter, const QRect& bounds) override;
    // Rebuilds m_backBrush from BackColor, then repaints.
    void OnBackColorChanged() override;
    // No text for the Font property; the platform's answer for the rest.
    bool OnGetDisplayString(platform::DISPID id, QString& text) override;

    // Child notifications reflected back by the container; nothing here
    // handles them. Answers whether the notification was handled, with its
    // result in *result.
    virtual bool OnChildNotify(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                               platform::LRESULT* result);

    // The custom pointer picture (MouseIcon).
    platform::PictureHolder m_mouseIcon;
    // The brush of the back colour; none until BackColor is first set, loaded or reset.
    std::optional<platform::Brush> m_backBrush;
    // The pointer in effect: the MousePointer setting the control last accepted or loaded.
    std::int16_t m_mousePointer = 0;

    // Drops the pointer made from m_mouseIcon, so that the next pointer
    // request makes it again; called whenever MouseIcon or MousePointer change.
    void ForgetIconPointer();

private:
    // The pointer made from m_mouseIcon (none for an empty picture or one
    // that is not an icon), made on the first request that needs it and kept
    // for the picture it was made from: a pointer request comes with every
    // mouse move.
    struct IconPointer {
        platform::ComPtr<platform::IPicture> source;
        std::optional<QCursor> pointer;
    };
    const std::optional<QCursor>& iconPointer();

    bool OnSetCursor(const platform::WindowMessage& message, platform::LRESULT* result);
    platform::LRESULT OnReflectedNotify(std::uintptr_t wParam, std::intptr_t lParam);
    platform::LRESULT OnReflectedColor(std::uintptr_t wParam);

    std::optional<IconPointer> m_iconPointer;
};

} // namespace qvcards
