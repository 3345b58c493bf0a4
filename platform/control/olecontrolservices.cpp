/*
 * Gives the control the services it calls on itself: ambient properties read through its site,
 * stock property setters, sizing between the HIMETRIC extent and pixels, invalidation, event
 * firing and modal-dialog bracketing. It also holds the defaults of the overridables and the
 * control's in-place window. Window messages reach SendWindowMessage, which lets OnWindowMessage
 * claim them before DefWindowProc turns keys, characters and cursor requests into stock events or
 * default cursors. Activation reuses an existing ControlWindow, goes windowless when the site
 * agrees, or makes a new ControlWindow in the site's window. InvalidateControl and controlRect
 * follow whichever way was chosen, and position_ and positioned_ are shared by sizing, activation
 * and invalidation.
 */
#include "olecontrol.h"

// The services a control calls on itself, the defaults of what a control
// overrides, and its window.

#include "controlwindow.h"
#include "virtualkeys.h"

#include "platform/control/pages/propertyframe.h"
#include "platform/control/server/controllog.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/color.h"
#include "platform/graphics/focusmark.h"
#include "platform/graphics/paintercopy.h"
#include "platform/graphics/syscolors.h"
#include "platform/module/resources.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <new>

namespace platform {

namespace {

// Window handles count up from 1 for the life of the process; 0 means "no window".
std::int32_t g_lastWindowHandle = 0;

// The low and high 16-bit words of a message parameter, signed, as points travel.
std::int16_t lowWord(std::intptr_t v)
{
    // Casting to int16_t makes 0xFFFF read as -1, so a point left of or above the origin survives
    // packing; e.g. 0xFFFF0005 yields a low word of 5 and a high word of -1.
    return std::int16_t(v & 0xFFFF);
}

std::int16_t highWord(std::intptr_t v)
{
    return std::int16_t((v >> 16) & 0xFFFF);
}
} // namespace

// ---- Services ----

bool COleControl::GetAmbientProperty(DISPID id, VarType type, Variant& value)
{
    // Returns false and leaves value untouched when there is no site, the site offers no
    // IDispatch, the read fails, or the result cannot be converted to type; callers then fall back
    // on their own default.
    if (!site_) return false;
    const auto ambient = site_.query<IDispatch>();
    if (!ambient) return false;
    Variant raw;
    if (failed(getProperty(ambient.get(), id, raw))) return false;
    Variant converted;
    // Converting into a separate Variant keeps value's old content if the conversion fails.
    if (failed(raw.convertTo(type, converted))) return false;
    value = std::move(converted);
    return true;
}

OLE_COLOR COleControl::AmbientBackColor()
{
    Variant v;
    // The ambient arrives as a signed 32-bit integer and is reinterpreted bit for bit as an
    // OLE_COLOR; with no ambient, the system window color is used.
    if (GetAmbientProperty(DISPID_AMBIENT_BACKCOLOR, VT_I4, v)) return OLE_COLOR(std::uint32_t(v.i4()));
    return systemColorReference(COLOR_WINDOW);
}

bool COleControl::AmbientUserMode()
{
    Variant v;
    // A control with no site, or a site that cannot answer, behaves as in user mode.
    if (GetAmbientProperty(DISPID_AMBIENT_USERMODE, VT_BOOL, v)) return v.boolean();
    return true;
}

QRgb COleControl::TranslateColor(OLE_COLOR color) const
{
    // Opaque black is both the starting value and the result when translation fails, so an
    // unusable OLE_COLOR paints black rather than whatever translateColor left in rgb.
    QRgb rgb = 0xFF000000u;
    if (failed(translateColor(color, &rgb))) return 0xFF000000u;
    return rgb;
}

void COleControl::SetBackColor(OLE_COLOR color)
{
    // Each stock setter runs the same order: store, mark modified so the value is saved, let the
    // overridable react (by default a repaint), then notify bound-property sinks.
    backColor_ = color;
    SetModifiedFlag();
    OnBackColorChanged();
    BoundPropertyChanged(DISPID_BACKCOLOR);
}

void COleControl::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    SetModifiedFlag();
    OnEnabledChanged();
    BoundPropertyChanged(DISPID_ENABLED);
}

QSize COleControl::pixelSize() const
{
    // The extent is held in HIMETRIC; the pixel size depends on the current screen's density on
    // each axis, so one extent can give different pixel sizes on different screens.
    const QSizeF dpi = screenDotsPerInch();
    return {himetricToPixels(extent_.width(), dpi.width()), himetricToPixels(extent_.height(), dpi.height())};
}

bool COleControl::SetControlSize(int cx, int cy)
{
    // Sizes no bitmap could hold are refused before anything changes; otherwise the pixels go back
    // to HIMETRIC at the screen's density, and the modified flag is set only when the extent
    // really moves.
    if (!Bitmap::sizeAllowed(cx, cy)) return false;
    const QSizeF dpi = screenDotsPerInch();
    const QSize extent(pixelsToHimetric(cx, dpi.width()), pixelsToHimetric(cy, dpi.height()));
    if (extent != extent_) {
        extent_ = extent;
        SetModifiedFlag();
    }
    // The top-left corner stays where it was; only the size changes.
    const QRect wanted(position_.topLeft(), QSize(cx, cy));
    if (const auto site = inPlaceSite()) {
        // The container decides; it answers with SetObjectRects when it agrees.
        site->OnPosRectChange(wanted);
    } else {
        // With no in-place site the new rectangle applies at once.
        position_ = wanted;
        placeWindow();
    }
    return true;
}

void COleControl::GetControlSize(int* cx, int* cy) const
{
    const QSize size = pixelSize();
    // Either pointer may be null to ask for one dimension only.
    if (cx) *cx = size.width();
    if (cy) *cy = size.height();
}

void COleControl::InvalidateControl(const QRect* rect)
{
    // Invalidation follows how the control is shown: through the windowless site, on its own
    // window, or on the container's window.
    if (windowless_) {
        if (const auto site = windowlessSite()) site->InvalidateRect(rect);
        return;
    }
    if (window_) {
        if (rect) window_->update(*rect);
        else window_->update();
        return;
    }
    // Without a window of its own the control is drawn as part of the
    // container's window, at its position rectangle.
    if (const auto site = inPlaceSite()) {
        QWidget* container = nullptr;
        if (succeeded(site->GetWindow(&container)) && container) {
            // rect is in control coordinates, so it is moved by the control's top-left and clipped
            // to its area; e.g. rect (2,2,10,10) at position (100,50) repaints (102,52,10,10).
            // Before positioning, the size comes from the extent.
            const QRect area(position_.topLeft(), positioned_ ? position_.size() : pixelSize());
            container->update(rect ? rect->translated(area.topLeft()).intersected(area) : area);
        }
    }
}

void COleControl::Refresh()
{
    // With a window the repaint happens now; otherwise a later repaint is only requested.
    if (window_) window_->repaint();
    else InvalidateControl();
}

void COleControl::BoundPropertyChanged(DISPID id)
{
    connections_.notifyChanged(id);
}

bool COleControl::BoundPropertyRequestEdit(DISPID id)
{
    return connections_.requestEdit(id);
}

void COleControl::FireEvent(DISPID id, std::initializer_list<Variant> args)
{
    FireEvent(id, std::vector<Variant>(args));
}

void COleControl::FireEvent(DISPID id, std::vector<Variant> args)
{
    // While events are frozen (counter above zero) or before an event interface is known, events
    // are dropped, not queued.
    if (freezeEvents_ > 0 || eventIid_.isNull()) return;
    connections_.fire(eventIid_, id, args);
}

void COleControl::ThrowError(HRESULT scode, const QString& description, std::int32_t helpContext)
{
    throwAutomationError(scode, description, helpContext);
}

void COleControl::PreModalDialog(QWidget*)
{
    // These two calls tell the container to disable and then re-enable its modeless windows, so
    // each PreModalDialog must be paired with a PostModalDialog.
    if (const auto site = inPlaceSite()) site->EnableModeless(false);
}

void COleControl::PostModalDialog(QWidget*)
{
    if (const auto site = inPlaceSite()) site->EnableModeless(true);
}

QWidget* COleControl::GetControlWindow() const
{
    return window_.data();
}

std::int32_t COleControl::GetHwnd() const
{
    // Once the window is gone this reads 0, though windowHandle_ keeps its last number.
    return window_ ? windowHandle_ : 0;
}

void COleControl::SetPointer(const QCursor& cursor)
{
    // Both branches may apply; a windowless control hands the cursor to its site.
    if (window_) window_->setCursor(cursor);
    if (windowless_)
        if (const auto site = windowlessSite()) site->SetCursor(&cursor);
}

LRESULT COleControl::SendWindowMessage(const WindowMessage& message)
{
    LRESULT result = 0;
    // OnWindowMessage sees every message first; only when it returns false does the default
    // handling run and supply the result.
    if (OnWindowMessage(message, &result)) return result;
    return DefWindowProc(message);
}

LRESULT COleControl::DefWindowProc(const WindowMessage& message)
{
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        // The key code, like KeyAscii below, is passed to the event's handlers by reference.
        auto keyCode = std::int16_t(message.wParam);
        const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
        FireEvent(down ? DISPID_KEYDOWN : DISPID_KEYUP, {Variant::fromI2Ref(&keyCode), Variant::fromI2(keyShift_)});
        return 0;
    }
    case WM_CHAR: {
        auto keyAscii = std::int16_t(message.wParam);
        FireEvent(DISPID_KEYPRESS, {Variant::fromI2Ref(&keyAscii)});
        return 0;
    }
    case WM_SETCURSOR:
        // The container's pointer, or the window class's: none of the control's own.
        if (window_) window_->unsetCursor();
        if (windowless_)
            if (const auto site = windowlessSite()) site->SetCursor(nullptr);
        return 0;
    case WM_NCHITTEST: {
        // lParam carries a screen point as two signed 16-bit words; only a point inside the window
        // counts as client area, so a control without a window is never hit.
        if (!window_) return HTNOWHERE;
        const QPoint local = window_->mapFromGlobal(QPoint(lowWord(message.lParam), highWord(message.lParam)));
        return window_->rect().contains(local) ? HTCLIENT : HTNOWHERE;
    }
    default: return 0;
    }
}

// ---- Overridables' defaults ----

void COleControl::OnDraw(QPainter& painter, const QRect& bounds, const QRect&)
{
    // The default paints only the background, filling all of bounds with the translated back
    // color.
    painter.fillRect(bounds, QColor::fromRgb(TranslateColor(backColor_)));
}

// Metafile drawing reuses OnDraw, with bounds as both the drawing and the invalid rectangle.
void COleControl::OnDrawMetafile(QPainter& painter, const QRect& bounds)
{
    OnDraw(painter, bounds, bounds);
}

void COleControl::DoPropExchange(CPropExchange& px)
{
    // Order matters: both pieces read from or write to the same exchange in turn.
    ExchangeExtent(px);
    ExchangeStockProps(px);
}

void COleControl::OnResetState()
{
    // In Reset mode ExchangeExtent returns at once, so the extent survives a reset while the stock
    // properties are exchanged.
    CPropExchange px(PropExchangeMode::Reset);
    DoPropExchange(px);
}

void COleControl::OnBackColorChanged()
{
    InvalidateControl();
}

void COleControl::OnEnabledChanged()
{
    if (window_) window_->setEnabled(enabled_);
    InvalidateControl();
}

void COleControl::OnAmbientPropertyChanged(DISPID id)
{
    // DISPID_UNKNOWN stands for several ambients changing at once; only it and the two ambients
    // this class reads cause a repaint.
    if (id == DISPID_UNKNOWN || id == DISPID_AMBIENT_BACKCOLOR || id == DISPID_AMBIENT_USERMODE) InvalidateControl();
}

bool COleControl::OnGetDisplayString(DISPID, QString&)
{
    return false;
}

bool COleControl::PreTranslateMessage(const WindowMessage&)
{
    return false;
}

bool COleControl::OnWindowMessage(const WindowMessage&, LRESULT*)
{
    return false;
}

HRESULT COleControl::OnProperties(QWidget* parent)
{
    const std::vector<CLSID> pages = GetPropertyPageIds();
    // E_NOTIMPL tells the caller the control has no pages to show.
    if (pages.empty()) return E_NOTIMPL;
    QString name;
    GetUserType(&name);
    // The frame runs between PreModalDialog and PostModalDialog so the container's modeless
    // windows stay disabled meanwhile; its caption is the control's user type name followed by
    // Properties.
    PreModalDialog(parent);
    showPropertyFrame(parent, {ComPtr<IUnknown>(controllingUnknown())}, pages,
                      QCoreApplication::translate("COleControl", "%1 Properties").arg(name));
    PostModalDialog(parent);
    return S_OK;
}

std::vector<CLSID> COleControl::GetPropertyPageIds()
{
    return {};
}

void* COleControl::GetExtraInterface(const IID&)
{
    return nullptr;
}

HRESULT COleControl::GetTypeLibrary(ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = nullptr;
    // The type library is loaded once, from type-library resource 1 of the module, and cached in
    // typeLib_; each later call hands out the cached library. *lib stays null on failure.
    if (!typeLib_) {
        const auto description = loadResource(moduleState().instance(), ResourceKind::TypeLibrary, 1);
        if (!description) return TYPE_E_CANTLOADLIBRARY;
        const HRESULT hr = loadTypeLibFromData(*description, typeLib_.put());
        if (failed(hr)) return hr;
    }
    return typeLib_.copyTo(lib);
}

void COleControl::CopyBitmapToTarget(QPainter& target, const QPoint& at, const Bitmap& bitmap, qreal scale)
{
    copyBitmapToPainter(target, at, bitmap, scale);
}

// ---- The window ----

ComPtr<IOleInPlaceSite> COleControl::inPlaceSite() const
{
    // Each call queries the site afresh, so a site that stops offering the interface yields null.
    return site_ ? site_.query<IOleInPlaceSite>() : ComPtr<IOleInPlaceSite>();
}

ComPtr<IOleInPlaceSiteWindowless> COleControl::windowlessSite() const
{
    return site_ ? site_.query<IOleInPlaceSiteWindowless>() : ComPtr<IOleInPlaceSiteWindowless>();
}

QRect COleControl::controlRect() const
{
    // Without a window the rectangle starts at (0,0), sized as activation placed it or, before
    // that, by the extent.
    if (window_) return window_->rect();
    return {QPoint(0, 0), positioned_ ? position_.size() : pixelSize()};
}

HRESULT COleControl::activateInPlace(QWidget* parentHint, const QRect* rect)
{
    // A rectangle given by the container is kept even if activation fails later.
    if (rect) {
        position_ = *rect;
        positioned_ = true;
    }
    // Activating again with a window only moves and shows it.
    if (window_) {
        placeWindow();
        window_->show();
        return S_OK;
    }
    if (!positioned_ && !window_) {
        position_ = QRect(QPoint(0, 0), pixelSize());
        positioned_ = true;
    }
    // A container that draws the control itself gives it no window.
    if (windowless_) return S_OK;
    // Only an exact S_OK counts as agreement; then no window is made and the control is drawn
    // through the container.
    if (const auto site = windowlessSite(); site && site->CanWindowlessActivate() == S_OK) {
        windowless_ = true;
        return S_OK;
    }
    QWidget* parent = nullptr;
    if (const auto site = inPlaceSite()) site->GetWindow(&parent);
    if (!parent) parent = parentHint;
    if (!parent) return E_UNEXPECTED; // nowhere to show the control
    if (!positioned_) {
        position_ = QRect(QPoint(0, 0), pixelSize());
        positioned_ = true;
    }
    auto* window = new ControlWindow(*this, parent);
    window_ = window;
    // Each new window takes the next handle number; numbers are never reused, and GetHwnd reports
    // one only while window_ lives.
    windowHandle_ = ++g_lastWindowHandle;
    window->setEnabled(enabled_);
    placeWindow();
    window->show();
    return S_OK;
}

void COleControl::placeWindow()
{
    if (window_ && positioned_) window_->setGeometry(position_);
}

void COleControl::destroyWindow()
{
    // Windowless mode is forgotten too, so the next activation asks the site again; window_ is
    // cleared before the window lets go of the control.
    windowless_ = false;
    if (ControlWindow* window = window_.data()) {
        window_ = nullptr;
        window->detachControl();
    }
}

} // namespace platform
