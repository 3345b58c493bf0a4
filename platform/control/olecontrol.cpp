#include "olecontrol.h"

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

// Keeps events from being fired while it lives: a load, a reset.
class EventFreeze {
public:
    explicit EventFreeze(int& count) : count_(count) { ++count_; }
    ~EventFreeze() { --count_; }
    EventFreeze(const EventFreeze&) = delete;
    EventFreeze& operator=(const EventFreeze&) = delete;

private:
    int& count_;
};

// The low and high 16-bit words of a message parameter, signed, as points travel.
std::int16_t lowWord(std::intptr_t v)
{
    return std::int16_t(v & 0xFFFF);
}

std::int16_t highWord(std::intptr_t v)
{
    return std::int16_t((v >> 16) & 0xFFFF);
}

// Whether a positive extent in HIMETRIC units is no larger than a bitmap may
// be, in pixels at 96 pixels per inch: the control is painted through images
// of its size. The figure alone decides, never the screen's density, so the
// same stored bytes load the same on every screen. (An extent under half a
// pixel counts as one.)
bool extentFitsBitmaps(QSize himetric)
{
    const auto pixels = [](int units) { return std::max(1, himetricToPixels(units, defaultDotsPerInch)); };
    return Bitmap::sizeAllowed(pixels(himetric.width()), pixels(himetric.height()));
}

} // namespace

QSizeF screenDotsPerInch()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
    return {defaultDotsPerInch, defaultDotsPerInch};
}

// ---- Construction ----

COleControl::COleControl()
{
    connections_.add(IPropertyNotifySink::iid);
    SetInitialSize(100, 50);
}

COleControl::~COleControl()
{
    destroyWindow();
}

void COleControl::InitializeIIDs(const IID& dispatchIid, const IID& eventIid)
{
    dispatchIid_ = dispatchIid;
    eventIid_ = eventIid;
    connections_.add(eventIid);
}

void COleControl::SetInitialSize(int cx, int cy)
{
    const QSizeF dpi = screenDotsPerInch();
    extent_ = QSize(pixelsToHimetric(cx, dpi.width()), pixelsToHimetric(cy, dpi.height()));
}

void COleControl::AddStockBackColor()
{
    stockUsed_ |= STOCKPROP_BACKCOLOR;
    DispatchMember m;
    m.name = QStringLiteral("BackColor");
    m.id = DISPID_BACKCOLOR;
    m.type = VT_I4;
    m.get = [this] { return Variant::fromI4(std::int32_t(backColor_)); };
    m.put = [this](const Variant& v) {
        if (!BoundPropertyRequestEdit(DISPID_BACKCOLOR))
            ThrowError(CTL_E_SETNOTSUPPORTED, QStringLiteral("The container does not allow BackColor to change."));
        SetBackColor(OLE_COLOR(std::uint32_t(v.i4())));
    };
    dispatch_.add(std::move(m));
}

void COleControl::AddStockEnabled()
{
    stockUsed_ |= STOCKPROP_ENABLED;
    DispatchMember m;
    m.name = QStringLiteral("Enabled");
    m.id = DISPID_ENABLED;
    m.type = VT_BOOL;
    m.get = [this] { return Variant::fromBool(enabled_); };
    m.put = [this](const Variant& v) {
        if (!BoundPropertyRequestEdit(DISPID_ENABLED))
            ThrowError(CTL_E_SETNOTSUPPORTED, QStringLiteral("The container does not allow Enabled to change."));
        SetEnabled(v.boolean());
    };
    dispatch_.add(std::move(m));
}

void COleControl::AddStockHwnd()
{
    DispatchMember m;
    m.name = QStringLiteral("hWnd");
    m.id = DISPID_HWND;
    m.type = VT_I4;
    m.get = [this] { return Variant::fromI4(GetHwnd()); };
    m.readOnlyError = CTL_E_SETNOTSUPPORTED;
    dispatch_.add(std::move(m));
}

void COleControl::AddStockRefresh()
{
    DispatchMember m;
    m.name = QStringLiteral("Refresh");
    m.id = DISPID_REFRESH;
    m.kind = DispatchMember::Kind::Method;
    m.paramCount = 0;
    m.call = [this](DispParams&) {
        Refresh();
        return Variant();
    };
    dispatch_.add(std::move(m));
}

// ---- Entry points ----

template <class F>
HRESULT COleControl::entryPoint(const char* what, F&& body)
{
    ModuleStateScope scope(moduleState());
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const AutomationError& e) {
        qCWarning(lcControl) << what << "raised an automation error outside a dispatch call:" << e.description();
        return e.scode();
    } catch (const std::exception& e) {
        qCWarning(lcControl) << what << "failed:" << e.what();
        return E_FAIL;
    } catch (...) {
        qCWarning(lcControl) << what << "failed";
        return E_FAIL;
    }
}

void* COleControl::queryOther(const IID& iid)
{
    if (!dispatchIid_.isNull() && iid == dispatchIid_) return static_cast<IDispatch*>(this);
    return GetExtraInterface(iid);
}

// IDispatch

HRESULT COleControl::GetTypeInfoCount(std::uint32_t* count)
{
    if (!count) return E_POINTER;
    *count = 0;
    return entryPoint("GetTypeInfoCount", [&] {
        ComPtr<ITypeLib> lib;
        ComPtr<ITypeInfo> info;
        if (succeeded(GetTypeLibrary(lib.put())) && succeeded(lib->GetTypeInfoOfGuid(dispatchIid_, info.put())))
            *count = 1;
        return S_OK;
    });
}

HRESULT COleControl::GetTypeInfo(std::uint32_t index, LCID, ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return entryPoint("GetTypeInfo", [&] {
        ComPtr<ITypeLib> lib;
        const HRESULT hr = GetTypeLibrary(lib.put());
        if (failed(hr)) return hr;
        return lib->GetTypeInfoOfGuid(dispatchIid_, info);
    });
}

HRESULT COleControl::GetIDsOfNames(const QString& name, DISPID* id)
{
    return entryPoint("GetIDsOfNames", [&] { return dispatch_.idOfName(name, id); });
}

HRESULT COleControl::Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep)
{
    return entryPoint("Invoke", [&] { return dispatch_.invoke(id, flags, params, result, excep); });
}

// IConnectionPointContainer

HRESULT COleControl::FindConnectionPoint(const IID& iid, IConnectionPoint** point)
{
    if (!point) return E_POINTER;
    *point = nullptr;
    // An event interface that was never named is no interface at all.
    if (iid.isNull()) return CONNECT_E_NOCONNECTION;
    return entryPoint("FindConnectionPoint", [&] { return connections_.findConnectionPoint(iid, point); });
}

// IOleObject

HRESULT COleControl::SetClientSite(IOleClientSite* site)
{
    return entryPoint("SetClientSite", [&] {
        if (!site) destroyWindow();
        site_ = ComPtr<IOleClientSite>(site);
        if (site) OnAmbientPropertyChanged(DISPID_UNKNOWN);
        return S_OK;
    });
}

HRESULT COleControl::GetClientSite(IOleClientSite** site)
{
    if (!site) return E_POINTER;
    return site_.copyTo(site);
}

HRESULT COleControl::DoVerb(std::int32_t verb, IOleClientSite*, std::int32_t, QWidget* parent, const QRect* rect)
{
    return entryPoint("DoVerb", [&]() -> HRESULT {
        switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE: return activateInPlace(parent, rect);
        case OLEIVERB_UIACTIVATE: {
            const HRESULT hr = activateInPlace(parent, rect);
            if (succeeded(hr) && window_) window_->setFocus(Qt::OtherFocusReason);
            if (succeeded(hr) && windowless_)
                if (const auto site = windowlessSite()) site->SetFocus(true);
            return hr;
        }
        case OLEIVERB_HIDE:
            if (window_) window_->hide();
            return S_OK;
        case OLEIVERB_PROPERTIES: {
            HRESULT hr = E_NOTIMPL;
            if (site_)
                if (const auto controlSite = site_.query<IOleControlSite>()) hr = controlSite->ShowPropertyFrame();
            if (hr == E_NOTIMPL) hr = OnProperties(parent ? parent : GetControlWindow());
            return hr;
        }
        default:
            // A verb of the class's own that it does not have: the primary
            // verb is carried out instead, and the caller told so.
            if (verb > 0) {
                const HRESULT hr = activateInPlace(parent, rect);
                return failed(hr) ? hr : OLEOBJ_S_INVALIDVERB;
            }
            return E_NOTIMPL;
        }
    });
}

HRESULT COleControl::GetUserClassID(CLSID* clsid)
{
    return entryPoint("GetUserClassID", [&] { return GetClassID(clsid); });
}

HRESULT COleControl::GetUserType(QString* name)
{
    if (!name) return E_POINTER;
    return entryPoint("GetUserType", [&] {
        bool found = false;
        *name = loadString(moduleState().resourceModule(), GetUserTypeNameID(), &found);
        return found ? S_OK : E_FAIL;
    });
}

HRESULT COleControl::SetExtent(QSize himetric)
{
    if (himetric.width() <= 0 || himetric.height() <= 0 || !extentFitsBitmaps(himetric)) return E_INVALIDARG;
    if (himetric != extent_) {
        extent_ = himetric;
        SetModifiedFlag();
    }
    return S_OK;
}

HRESULT COleControl::GetExtent(QSize* himetric)
{
    if (!himetric) return E_POINTER;
    *himetric = extent_;
    return S_OK;
}

HRESULT COleControl::Close()
{
    return entryPoint("Close", [&] {
        destroyWindow();
        // The site may hold the last reference to this control: nothing
        // touches the control after it is let go.
        site_ = nullptr;
        return S_OK;
    });
}

// IOleInPlaceObject

HRESULT COleControl::GetWindow(QWidget** window)
{
    if (!window) return E_POINTER;
    *window = GetControlWindow();
    return *window ? S_OK : E_FAIL;
}

HRESULT COleControl::SetObjectRects(const QRect& position)
{
    return entryPoint("SetObjectRects", [&] {
        position_ = position;
        positioned_ = true;
        // The extent follows the host's placing, within the sizes a bitmap may have.
        if (Bitmap::sizeAllowed(position.size()) && position.size() != pixelSize()) {
            const QSizeF dpi = screenDotsPerInch();
            extent_ = QSize(pixelsToHimetric(position.width(), dpi.width()),
                            pixelsToHimetric(position.height(), dpi.height()));
        }
        placeWindow();
        return S_OK;
    });
}

HRESULT COleControl::InPlaceDeactivate()
{
    return entryPoint("InPlaceDeactivate", [&] {
        destroyWindow();
        return S_OK;
    });
}

// IOleInPlaceObjectWindowless

HRESULT COleControl::OnWindowlessEvent(QEvent* event)
{
    if (!event) return E_POINTER;
    if (!windowless_) return E_UNEXPECTED;
    // A sink called from here, or the host, may let go of the control; it
    // lives until the event is handled.
    const ComPtr<IUnknown> keepAlive(controllingUnknown());
    return entryPoint("OnWindowlessEvent", [&] { return handleWindowlessEvent(event) ? S_OK : S_FALSE; });
}

bool COleControl::handleWindowlessEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!enabled_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab move the focus through the container.
        const bool focusKey = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (focusKey) return false;
        if (!windowPreTranslateKey(*key, true)) windowKey(*key, true);
        return true;
    }
    case QEvent::KeyRelease: {
        if (!enabled_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // An auto-repeated key repeats its key-down only.
        if (!key->isAutoRepeat() && !windowPreTranslateKey(*key, false)) windowKey(*key, false);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!enabled_) return false;
        windowMousePress(*static_cast<QMouseEvent*>(event), event->type() == QEvent::MouseButtonDblClick);
        return true;
    case QEvent::MouseButtonRelease:
        if (!enabled_) return false;
        windowMouseRelease(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        if (!enabled_) return false;
        windowMouseMove(*static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Enter:
        if (!enabled_) return false;
        windowPointerEntered();
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // The focus mark comes or goes.
        InvalidateControl();
        return true;
    default: return false;
    }
}

// IOleInPlaceActiveObject

HRESULT COleControl::TranslateAccelerator(const WindowMessage& message)
{
    return entryPoint("TranslateAccelerator", [&] {
        keyShift_ = shiftStateFromQt(QGuiApplication::keyboardModifiers());
        return PreTranslateMessage(message) ? S_OK : S_FALSE;
    });
}

// IViewObject

HRESULT COleControl::Draw(std::uint32_t aspect, QPainter& painter, const QRect& bounds, bool metafile)
{
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!painter.isActive()) return VIEW_E_DRAW;
    return entryPoint("Draw", [&] {
        painter.save();
        if (metafile) OnDrawMetafile(painter, bounds);
        else OnDraw(painter, bounds, bounds);
        painter.restore();
        // Without a window, the mark of the keyboard focus is drawn with the control.
        if (windowless_ && !metafile) {
            const auto site = windowlessSite();
            if (site && site->GetFocus() == S_OK) {
                painter.save();
                painter.setClipping(false);
                const int inset = ControlWindow::focusMarkInset;
                drawFocusMark(painter, bounds.adjusted(inset, inset, -inset, -inset));
                painter.restore();
            }
        }
        return S_OK;
    });
}

// IPersistStreamInit

HRESULT COleControl::IsDirty()
{
    return modified_ ? S_OK : S_FALSE;
}

HRESULT COleControl::Load(IStream* stream)
{
    if (!stream) return E_POINTER;
    return entryPoint("Load", [&] {
        CPropExchange px(PropExchangeMode::Load, stream);
        {
            EventFreeze freeze(freezeEvents_);
            DoPropExchange(px);
        }
        modified_ = false;
        InvalidateControl();
        return px.status();
    });
}

HRESULT COleControl::Save(IStream* stream, bool clearDirty)
{
    if (!stream) return E_POINTER;
    return entryPoint("Save", [&] {
        CPropExchange px(PropExchangeMode::Save, stream);
        DoPropExchange(px);
        if (failed(px.status())) return px.status();
        if (clearDirty) modified_ = false;
        return S_OK;
    });
}

HRESULT COleControl::InitNew()
{
    return entryPoint("InitNew", [&] {
        {
            EventFreeze freeze(freezeEvents_);
            OnResetState();
        }
        modified_ = false;
        return S_OK;
    });
}

// IOleControl

HRESULT COleControl::OnAmbientPropertyChange(DISPID id)
{
    return entryPoint("OnAmbientPropertyChange", [&] {
        OnAmbientPropertyChanged(id);
        return S_OK;
    });
}

HRESULT COleControl::FreezeEvents(bool freeze)
{
    if (freeze) ++freezeEvents_;
    else if (freezeEvents_ > 0) --freezeEvents_;
    return S_OK;
}

// ISpecifyPropertyPages, IProvideClassInfo

HRESULT COleControl::GetPages(std::vector<CLSID>* pages)
{
    if (!pages) return E_POINTER;
    return entryPoint("GetPages", [&] {
        *pages = GetPropertyPageIds();
        return S_OK;
    });
}

HRESULT COleControl::GetClassInfo(ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    return entryPoint("GetClassInfo", [&] {
        ComPtr<ITypeLib> lib;
        HRESULT hr = GetTypeLibrary(lib.put());
        if (failed(hr)) return hr;
        CLSID clsid;
        hr = GetClassID(&clsid);
        if (failed(hr)) return hr;
        return lib->GetTypeInfoOfGuid(clsid, info);
    });
}

// ---- Services ----

bool COleControl::GetAmbientProperty(DISPID id, VarType type, Variant& value)
{
    if (!site_) return false;
    const auto ambient = site_.query<IDispatch>();
    if (!ambient) return false;
    Variant raw;
    if (failed(getProperty(ambient.get(), id, raw))) return false;
    Variant converted;
    if (failed(raw.convertTo(type, converted))) return false;
    value = std::move(converted);
    return true;
}

OLE_COLOR COleControl::AmbientBackColor()
{
    Variant v;
    if (GetAmbientProperty(DISPID_AMBIENT_BACKCOLOR, VT_I4, v)) return OLE_COLOR(std::uint32_t(v.i4()));
    return systemColorReference(COLOR_WINDOW);
}

bool COleControl::AmbientUserMode()
{
    Variant v;
    if (GetAmbientProperty(DISPID_AMBIENT_USERMODE, VT_BOOL, v)) return v.boolean();
    return true;
}

QRgb COleControl::TranslateColor(OLE_COLOR color) const
{
    QRgb rgb = 0xFF000000u;
    if (failed(translateColor(color, &rgb))) return 0xFF000000u;
    return rgb;
}

void COleControl::SetBackColor(OLE_COLOR color)
{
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
    const QSizeF dpi = screenDotsPerInch();
    return {himetricToPixels(extent_.width(), dpi.width()), himetricToPixels(extent_.height(), dpi.height())};
}

bool COleControl::SetControlSize(int cx, int cy)
{
    if (!Bitmap::sizeAllowed(cx, cy)) return false;
    const QSizeF dpi = screenDotsPerInch();
    const QSize extent(pixelsToHimetric(cx, dpi.width()), pixelsToHimetric(cy, dpi.height()));
    if (extent != extent_) {
        extent_ = extent;
        SetModifiedFlag();
    }
    const QRect wanted(position_.topLeft(), QSize(cx, cy));
    if (const auto site = inPlaceSite()) {
        // The container decides; it answers with SetObjectRects when it agrees.
        site->OnPosRectChange(wanted);
    } else {
        position_ = wanted;
        placeWindow();
    }
    return true;
}

void COleControl::GetControlSize(int* cx, int* cy) const
{
    const QSize size = pixelSize();
    if (cx) *cx = size.width();
    if (cy) *cy = size.height();
}

void COleControl::InvalidateControl(const QRect* rect)
{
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
            const QRect area(position_.topLeft(), positioned_ ? position_.size() : pixelSize());
            container->update(rect ? rect->translated(area.topLeft()).intersected(area) : area);
        }
    }
}

void COleControl::Refresh()
{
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
    if (freezeEvents_ > 0 || eventIid_.isNull()) return;
    connections_.fire(eventIid_, id, args);
}

void COleControl::ThrowError(HRESULT scode, const QString& description, std::int32_t helpContext)
{
    throwAutomationError(scode, description, helpContext);
}

void COleControl::PreModalDialog(QWidget*)
{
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
    return window_ ? windowHandle_ : 0;
}

void COleControl::SetPointer(const QCursor& cursor)
{
    if (window_) window_->setCursor(cursor);
    if (windowless_)
        if (const auto site = windowlessSite()) site->SetCursor(&cursor);
}

LRESULT COleControl::SendWindowMessage(const WindowMessage& message)
{
    LRESULT result = 0;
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
    painter.fillRect(bounds, QColor::fromRgb(TranslateColor(backColor_)));
}

void COleControl::OnDrawMetafile(QPainter& painter, const QRect& bounds)
{
    OnDraw(painter, bounds, bounds);
}

void COleControl::DoPropExchange(CPropExchange& px)
{
    ExchangeExtent(px);
    ExchangeStockProps(px);
}

void COleControl::OnResetState()
{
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
    if (pages.empty()) return E_NOTIMPL;
    QString name;
    GetUserType(&name);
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
    if (!typeLib_) {
        const auto description = loadResource(moduleState().instance(), ResourceKind::TypeLibrary, 1);
        if (!description) return TYPE_E_CANTLOADLIBRARY;
        const HRESULT hr = loadTypeLibFromData(*description, typeLib_.put());
        if (failed(hr)) return hr;
    }
    return typeLib_.copyTo(lib);
}

// ---- Property exchange pieces ----

bool COleControl::ExchangeVersion(CPropExchange& px, std::uint32_t versionDefault, bool convert)
{
    return px.ExchangeVersion(versionLoaded_, versionDefault, convert);
}

void COleControl::ExchangeExtent(CPropExchange& px)
{
    if (px.mode() == PropExchangeMode::Reset) return;
    auto cx = std::uint32_t(extent_.width());
    auto cy = std::uint32_t(extent_.height());
    px.exchangeUInt32(cx, cx);
    px.exchangeUInt32(cy, cy);
    if (px.IsLoading()) {
        // A stored extent that is not positive would make the control vanish;
        // one larger than a bitmap may be could never be painted, and would
        // have the host allocate gigabytes for it. Either is ignored: the
        // control keeps the extent it had (a new control its initial size)
        // and the rest of the stored properties still load.
        QSize loaded = extent_;
        if (std::int32_t(cx) > 0) loaded.setWidth(std::int32_t(cx));
        if (std::int32_t(cy) > 0) loaded.setHeight(std::int32_t(cy));
        if (extentFitsBitmaps(loaded)) extent_ = loaded;
        else
            qCWarning(lcControl) << "stored extent" << cx << "x" << cy
                                 << "HIMETRIC is larger than a control can be painted; the extent is kept at"
                                 << extent_;
    }
}

void COleControl::ExchangeStockProps(CPropExchange& px)
{
    constexpr std::uint32_t storedStockProperties = STOCKPROP_BACKCOLOR | STOCKPROP_ENABLED;
    std::uint32_t mask = stockUsed_ & storedStockProperties;
    px.exchangeUInt32(mask, 0);

    OLE_COLOR backColor = backColor_;
    std::uint8_t enabled = enabled_ ? 1 : 0;
    if (px.IsLoading()) {
        backColor = AmbientBackColor();
        enabled = 1;
        if (mask & ~storedStockProperties) {
            // Stock properties this platform does not keep: their sizes are
            // unknown, so nothing after them can be read.
            qCWarning(lcControl) << "stored data names unknown stock properties" << Qt::hex << mask;
            px.abandonStream();
            mask = 0;
        }
    }
    if (mask & STOCKPROP_BACKCOLOR) px.exchangeUInt32(backColor, backColor);
    if (mask & STOCKPROP_ENABLED) px.exchangeUInt8(enabled, enabled);

    if (!px.IsLoading()) return;
    if (stockUsed_ & STOCKPROP_BACKCOLOR) {
        backColor_ = backColor;
        OnBackColorChanged();
    }
    if (stockUsed_ & STOCKPROP_ENABLED) {
        enabled_ = enabled != 0;
        OnEnabledChanged();
    }
}

void COleControl::CopyBitmapToTarget(QPainter& target, const QPoint& at, const Bitmap& bitmap, qreal scale)
{
    copyBitmapToPainter(target, at, bitmap, scale);
}

// ---- The window ----

ComPtr<IOleInPlaceSite> COleControl::inPlaceSite() const
{
    return site_ ? site_.query<IOleInPlaceSite>() : ComPtr<IOleInPlaceSite>();
}

ComPtr<IOleInPlaceSiteWindowless> COleControl::windowlessSite() const
{
    return site_ ? site_.query<IOleInPlaceSiteWindowless>() : ComPtr<IOleInPlaceSiteWindowless>();
}

QRect COleControl::controlRect() const
{
    if (window_) return window_->rect();
    return {QPoint(0, 0), positioned_ ? position_.size() : pixelSize()};
}

HRESULT COleControl::activateInPlace(QWidget* parentHint, const QRect* rect)
{
    if (rect) {
        position_ = *rect;
        positioned_ = true;
    }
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
    windowless_ = false;
    if (ControlWindow* window = window_.data()) {
        window_ = nullptr;
        window->detachControl();
    }
}

} // namespace platform
