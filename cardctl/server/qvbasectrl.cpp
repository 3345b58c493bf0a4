#include "qvbasectrl.h"

#include "metafileimage.h"
#include "mousepointer.h"

#include "platform/control/systempointer.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/bmpcodec.h"
#include "platform/graphics/color.h"
#include "platform/graphics/syscolors.h"
#include "platform/module/resources.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

using namespace platform;

namespace qvcards {

namespace {

bool isNavigationKey(std::uintptr_t virtualKey)
{
    switch (virtualKey) {
    case 0x21: // VK_PRIOR
    case 0x22: // VK_NEXT
    case 0x23: // VK_END
    case 0x24: // VK_HOME
    case 0x25: // VK_LEFT
    case 0x26: // VK_UP
    case 0x27: // VK_RIGHT
    case 0x28: // VK_DOWN
    case 0x2D: // VK_INSERT
    case 0x2E: // VK_DELETE
        return true;
    default: return false;
    }
}

std::uint16_t lowWord(std::intptr_t v)
{
    return std::uint16_t(v & 0xFFFF);
}

int displayDepth()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->depth();
    return 32;
}

} // namespace

CQvBaseCtrl::CQvBaseCtrl()
{
    m_mouseIcon.createEmpty();
}

CQvBaseCtrl::~CQvBaseCtrl() = default;

// ---- Errors and announcements ----

void CQvBaseCtrl::RaiseControlError(std::uint32_t code)
{
    const HRESULT scode = hresultFrom(0x800A0000u | (code & 0xFFFFu));
    bool found = false;
    QString description = loadString(moduleState().instance(), int(code & 0xFFFFu), &found);
    if (!found) description = QStringLiteral("Error %1").arg(code);
    ThrowError(scode, description);
}

void CQvBaseCtrl::NotifyPropertyChanged(DISPID id)
{
    BoundPropertyChanged(id);
    SetModifiedFlag(true);
}

void CQvBaseCtrl::NotifyPointerChanged()
{
    // Names the pointer property itself, so that a host refreshing what it
    // shows of the control re-reads the right value.
    NotifyPropertyChanged(1);
}

// ---- Messages ----

bool CQvBaseCtrl::OnWindowMessage(const WindowMessage& message, LRESULT* result)
{
    switch (message.message) {
    case WM_SETCURSOR: return OnSetCursor(message, result);
    case OCM_NOTIFY: *result = OnReflectedNotify(message.wParam, message.lParam); return true;
    case OCM_CTLCOLORBTN:
    case OCM_CTLCOLOREDIT:
    case OCM_CTLCOLORSCROLLBAR:
    case OCM_CTLCOLORSTATIC: *result = OnReflectedColor(message.wParam); return true;
    default: return COleControl::OnWindowMessage(message, result);
    }
}

bool CQvBaseCtrl::OnSetCursor(const WindowMessage& message, LRESULT* result)
{
    const bool ownWindow = GetHwnd() != 0 && message.wParam == std::uintptr_t(GetHwnd());
    if (m_mousePointer == mousepointer::qvDefault || !ownWindow || lowWord(message.lParam) != std::uint16_t(HTCLIENT)
        || !AmbientUserMode())
        return false; // the platform's default: the host's or the window's pointer

    std::optional<QCursor> pointer;
    if (m_mousePointer == mousepointer::qvCustom) {
        pointer = iconPointer();
    } else if (const auto id = mousepointer::systemPointerId(m_mousePointer)) {
        if (const auto shape = systemPointer(*id)) pointer = QCursor(*shape);
    } else {
        // A stored value outside the table: treated as the default.
        return false;
    }

    // Without a pointer the current one stays, and the default handling is
    // not asked either.
    if (pointer) SetPointer(*pointer);
    *result = pointer ? 1 : 0;
    return true;
}

const std::optional<QCursor>& CQvBaseCtrl::iconPointer()
{
    IPicture* icon = m_mouseIcon.picture();
    if (!m_iconPointer || m_iconPointer->source.get() != icon) {
        IconPointer made;
        made.source.reset(icon);
        // Only an icon makes a pointer: stored data may hold any kind of
        // picture here, which the setter would have refused.
        std::int16_t type = PICTYPE_UNINITIALIZED;
        if (icon && succeeded(icon->get_Type(&type)) && type == PICTYPE_ICON) {
            const QImage image = icon->Image();
            if (!image.isNull()) made.pointer = QCursor(QPixmap::fromImage(image));
        }
        m_iconPointer = std::move(made);
    }
    return m_iconPointer->pointer;
}

void CQvBaseCtrl::ForgetIconPointer()
{
    m_iconPointer.reset();
}

LRESULT CQvBaseCtrl::OnReflectedNotify(std::uintptr_t wParam, std::intptr_t lParam)
{
    LRESULT result = 0;
    if (!OnChildNotify(WM_NOTIFY, wParam, lParam, &result)) return 0;
    return result;
}

bool CQvBaseCtrl::OnChildNotify(std::uint32_t, std::uintptr_t, std::intptr_t, LRESULT*)
{
    return false;
}

LRESULT CQvBaseCtrl::OnReflectedColor(std::uintptr_t wParam)
{
    if (auto* request = reinterpret_cast<ReflectedColorRequest*>(wParam)) {
        Variant fore;
        const OLE_COLOR foreColor = GetAmbientProperty(DISPID_AMBIENT_FORECOLOR, VT_I4, fore)
            ? OLE_COLOR(std::uint32_t(fore.i4()))
            : systemColorReference(COLOR_WINDOWTEXT);
        request->background = TranslateColor(GetBackColor());
        request->text = TranslateColor(foreColor);
    }
    return m_backBrush ? reinterpret_cast<LRESULT>(&*m_backBrush) : 0;
}

bool CQvBaseCtrl::PreTranslateMessage(const WindowMessage& message)
{
    if ((message.message == WM_KEYDOWN || message.message == WM_KEYUP) && isNavigationKey(message.wParam)) {
        // Straight to the window's own procedure, past the container's
        // translation: the control keeps the key.
        DefWindowProc(message);
        return true;
    }
    return COleControl::PreTranslateMessage(message);
}

// ---- Persistence, colours, display strings ----

void CQvBaseCtrl::DoPropExchange(CPropExchange& px)
{
    COleControl::DoPropExchange(px);
}

void CQvBaseCtrl::OnBackColorChanged()
{
    m_backBrush = Brush(TranslateColor(GetBackColor()));
    COleControl::OnBackColorChanged();
}

bool CQvBaseCtrl::OnGetDisplayString(DISPID id, QString& text)
{
    if (id == DISPID_FONT) return false;
    return COleControl::OnGetDisplayString(id, text);
}

// ---- Metafile ----

void CQvBaseCtrl::OnDrawMetafile(QPainter& painter, const QRect& bounds)
{
    int cx = 0, cy = 0;
    GetControlSize(&cx, &cy);
    // A size no bitmap may have cannot be had: nothing is drawn, as when the
    // memory for the bitmap is refused.
    if (!Bitmap::sizeAllowed(cx, cy)) return;

    // The off-screen bitmap the paint draws into. Filled first, so that a
    // paint that covers less of it (an autosize pass) leaves defined pixels.
    QImage offscreen(cx, cy, QImage::Format_RGB32);
    if (offscreen.isNull()) return;
    offscreen.fill(Qt::black);
    {
        QPainter memory(&offscreen);
        OnDraw(memory, QRect(0, 0, cx, cy), QRect(0, 0, cx, cy));
    }

    const int bits = metafileimage::dibBitsForDisplay(displayDepth());
    const std::vector<QRgb> palette = bits == 8 ? metafileimage::standardPalette256() : std::vector<QRgb>();
    const QByteArray dib = metafileimage::packDib(offscreen, bits, palette);
    if (dib.isEmpty()) return;

    BmpImage decoded;
    if (loadBmp(dib, decoded) != BmpError::None) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(bounds, decoded.bitmap.image());
    painter.restore();
}

} // namespace qvcards
