/*
 * Implements the interface side of the control base. It covers construction and the stock dispatch
 * members, and a template, entryPoint, that makes the control's module current and turns any
 * exception into an HRESULT. It also holds the IDispatch, connection-point, IOleObject, in-place,
 * windowless, view, persistence, IOleControl, property-page and class-info methods. Most host
 * calls pass through entryPoint into the derived control's overridables or the dispatch table.
 * Shared state includes the event-freeze counter, the dirty flag, the HIMETRIC extent, the site
 * and the window. Load and InitNew freeze events while the exchange or reset runs, and
 * SetClientSite(null) and Close destroy the window before the site is let go.
 */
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

// Keeps events from being fired while it lives: a load, a reset.
class EventFreeze {
public:
    // The count goes up here and down in the destructor, so a DoPropExchange or OnResetState that
    // throws still unfreezes events as the stack unwinds into entryPoint's handlers.
    explicit EventFreeze(int& count) : count_(count) { ++count_; }
    ~EventFreeze() { --count_; }
    EventFreeze(const EventFreeze&) = delete;
    EventFreeze& operator=(const EventFreeze&) = delete;

private:
    // A reference to the control's counter, which it shares with the host's FreezeEvents, so the
    // two kinds of freeze nest.
    int& count_;
};

} // namespace

// Only a QGuiApplication has screens to ask; under a plain QCoreApplication, or with no primary
// screen, both axes get defaultDotsPerInch.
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
    // The property-notify connection point is always present; the event interface's point is added
    // later by InitializeIIDs.
    connections_.add(IPropertyNotifySink::iid);
    // At 96 dots per inch and 2540 HIMETRIC per inch, 100 by 50 pixels is about 2646 by 1323
    // HIMETRIC.
    SetInitialSize(100, 50);
}

COleControl::~COleControl()
{
    // The window holds a pointer back to this control, so it is torn down while the control's
    // members still exist.
    destroyWindow();
}

void COleControl::InitializeIIDs(const IID& dispatchIid, const IID& eventIid)
{
    // queryOther answers this iid as IDispatch; until it is set, no iid matches it.
    dispatchIid_ = dispatchIid;
    eventIid_ = eventIid;
    connections_.add(eventIid);
}

void COleControl::SetInitialSize(int cx, int cy)
{
    const QSizeF dpi = screenDotsPerInch();
    // Each axis converts with its own resolution, so a screen with unequal horizontal and vertical
    // dots still gives the right extent.
    extent_ = QSize(pixelsToHimetric(cx, dpi.width()), pixelsToHimetric(cy, dpi.height()));
}

void COleControl::AddStockBackColor()
{
    // The bit tells ExchangeStockProps to carry BackColor in the stored data.
    stockUsed_ |= STOCKPROP_BACKCOLOR;
    DispatchMember m;
    m.name = QStringLiteral("BackColor");
    m.id = DISPID_BACKCOLOR;
    m.type = VT_I4;
    // The colour travels as a signed I4 and is cast back to unsigned on put, so a system-colour
    // reference with the high bit set, such as the default 0x80000005, survives the round trip.
    m.get = [this] { return Variant::fromI4(std::int32_t(backColor_)); };
    m.put = [this](const Variant& v) {
        // A refused edit ends the put through ThrowError, before the colour is stored.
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

// hWnd sets no stock bit: it is never persisted, and any put fails with CTL_E_SETNOTSUPPORTED.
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
    // The scope makes the control's module current for the body and restores it on every exit,
    // including through the handlers below.
    ModuleStateScope scope(moduleState());
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const AutomationError& e) {
        // ThrowError is meant for dispatch routines; one thrown anywhere else ends up here, is
        // logged, and the caller still gets its scode.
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
    // Any iid other than the dispatch interface's goes to the derived control; null means no such
    // interface.
    return GetExtraInterface(iid);
}

// IDispatch

HRESULT COleControl::GetTypeInfoCount(std::uint32_t* count)
{
    // Failing to load the library or find the interface is no error: the answer is S_OK with a
    // count of 0.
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
    // The control describes a single dispatch interface, so index 0 is the only one.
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
    // The out pointer is nulled first, so the caller sees null on every failure path.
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
        // The window lives in the container's window, so it goes before the site that belongs to
        // that container.
        if (!site) destroyWindow();
        site_ = ComPtr<IOleClientSite>(site);
        // DISPID_UNKNOWN tells the control that every ambient property may have changed, so it
        // re-reads them from the new site.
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
            // UI activation adds focus to in-place activation: the window takes it directly, while
            // a windowless control asks its site for it.
            if (succeeded(hr) && window_) window_->setFocus(Qt::OtherFocusReason);
            if (succeeded(hr) && windowless_)
                if (const auto site = windowlessSite()) site->SetFocus(true);
            return hr;
        }
        case OLEIVERB_HIDE:
            if (window_) window_->hide();
            return S_OK;
        case OLEIVERB_PROPERTIES: {
            // The container's own frame is tried first; no control site, or a site answering
            // E_NOTIMPL, falls back to the control's OnProperties.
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
        // A missing string gives E_FAIL with whatever loadString wrote into the name.
        return found ? S_OK : E_FAIL;
    });
}

HRESULT COleControl::SetExtent(QSize himetric)
{
    if (himetric.width() <= 0 || himetric.height() <= 0 || !extentFitsBitmaps(himetric)) return E_INVALIDARG;
    // Setting the current extent again does not make the control dirty.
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
    // E_FAIL while the control has no window: before activation, or when active without one.
    if (!window) return E_POINTER;
    *window = GetControlWindow();
    return *window ? S_OK : E_FAIL;
}

HRESULT COleControl::SetObjectRects(const QRect& position)
{
    return entryPoint("SetObjectRects", [&] {
        position_ = position;
        // Unlike SetExtent, this does not mark the control modified. For example, a 200 by 100
        // rectangle at 96 dots per inch becomes an extent of about 5292 by 2646 HIMETRIC.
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
    // Only a control activated without a window takes input this way.
    if (!windowless_) return E_UNEXPECTED;
    // A sink called from here, or the host, may let go of the control; it
    // lives until the event is handled.
    const ComPtr<IUnknown> keepAlive(controllingUnknown());
    // S_FALSE leaves the event to the container.
    return entryPoint("OnWindowlessEvent", [&] { return handleWindowlessEvent(event) ? S_OK : S_FALSE; });
}

bool COleControl::handleWindowlessEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A disabled control leaves its input to the container.
        if (!enabled_) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab and Backtab move the focus through the container.
        const bool focusKey = (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (focusKey) return false;
        // WM_KEYDOWN and WM_CHAR are sent only when PreTranslateMessage left the key.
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
        // The Shift argument of any key event that PreTranslateMessage fires comes from the
        // modifiers held at this moment.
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
        // The save and restore keep OnDraw's pen, brush and clip from reaching the focus mark or
        // the caller's later drawing.
        painter.save();
        if (metafile) OnDrawMetafile(painter, bounds);
        else OnDraw(painter, bounds, bounds);
        painter.restore();
        // Without a window, the mark of the keyboard focus is drawn with the control.
        if (windowless_ && !metafile) {
            const auto site = windowlessSite();
            if (site && site->GetFocus() == S_OK) {
                painter.save();
                // The mark is drawn whatever clip the painter had before the call. For example,
                // bounds at 0,0 of 100 by 40 give a mark rectangle at 3,3 of 94 by 34.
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
            // Events stay frozen only for the exchange; the repaint below runs after the freeze
            // ends.
            EventFreeze freeze(freezeEvents_);
            DoPropExchange(px);
        }
        // The flag is cleared, and the control repainted, even when px reports a failure, whose
        // status is returned.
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
        // On failure the dirty flag is kept; with clearDirty false it is kept too, as for saving a
        // copy.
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
    // Freezes nest by count. For example, freeze, freeze, unfreeze leaves 1, so events stay
    // frozen; an unfreeze at 0 is ignored, so the count never goes negative.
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
        // This describes the class itself, found by its class id in the same library that
        // describes the dispatch interface.
        return lib->GetTypeInfoOfGuid(clsid, info);
    });
}

} // namespace platform
