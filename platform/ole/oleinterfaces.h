#pragma once

// What a control and its host speak: the interfaces a control object offers
// its container, and those the container's site offers the control. Controls
// and hosts live in one process and one Qt application, so a control's window
// is a QWidget made a child of the host's widget, and drawing targets are
// QPainters (on a widget, an image, or a metafile recorder).

#include "platform/automation/picture.h"
#include "platform/automation/stream.h"
#include "platform/automation/typelib.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QCursor;
class QEvent;
class QWidget;

namespace platform {

// Verbs a host asks a control to carry out.
constexpr std::int32_t OLEIVERB_PRIMARY = 0;
constexpr std::int32_t OLEIVERB_SHOW = -1;
constexpr std::int32_t OLEIVERB_OPEN = -2;
constexpr std::int32_t OLEIVERB_HIDE = -3;
constexpr std::int32_t OLEIVERB_UIACTIVATE = -4;
constexpr std::int32_t OLEIVERB_INPLACEACTIVATE = -5;
constexpr std::int32_t OLEIVERB_PROPERTIES = -7;

// Miscellaneous status bits a control class declares.
enum OleMisc : std::uint32_t {
    OLEMISC_RECOMPOSEONRESIZE = 0x1,
    OLEMISC_CANTLINKINSIDE = 0x10,
    OLEMISC_INSIDEOUT = 0x80,
    OLEMISC_ACTIVATEWHENVISIBLE = 0x100,
    OLEMISC_SETCLIENTSITEFIRST = 0x20000,
};

// A window message, for the handlers a control keeps for pointer, hit-test,
// palette and keyboard requests.
struct WindowMessage {
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

constexpr std::uint32_t WM_SETCURSOR = 0x0020;
constexpr std::uint32_t WM_NOTIFY = 0x004E;
constexpr std::uint32_t WM_NCHITTEST = 0x0084;
constexpr std::uint32_t WM_KEYDOWN = 0x0100;
constexpr std::uint32_t WM_KEYUP = 0x0101;
constexpr std::uint32_t WM_CHAR = 0x0102;
constexpr std::uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr std::uint32_t WM_SYSKEYUP = 0x0105;
constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
constexpr std::uint32_t WM_QUERYNEWPALETTE = 0x030F;
constexpr std::uint32_t WM_PALETTECHANGED = 0x0311;
constexpr std::uint32_t OCM_NOTIFY = 0x204E;
constexpr std::uint32_t OCM_CTLCOLOREDIT = 0x2133;
constexpr std::uint32_t OCM_CTLCOLORBTN = 0x2135;
constexpr std::uint32_t OCM_CTLCOLORSCROLLBAR = 0x2137;
constexpr std::uint32_t OCM_CTLCOLORSTATIC = 0x2138;
constexpr std::int32_t HTCLIENT = 1;

// The container's site for one control. Ambient properties are read through
// the site's IDispatch (DISPID_AMBIENT_*).
struct IOleClientSite : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00000118-0000-0000-C000-000000000046}");

    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(bool show) = 0;

protected:
    ~IOleClientSite() = default;
};

// The site's side of a control shown inside the container's window.
struct IOleInPlaceSite : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00000119-0000-0000-C000-000000000046}");

    // The container widget the control's window becomes a child of.
    virtual HRESULT GetWindow(QWidget** window) = 0;
    // The control asks for a new size or place, in pixels of the container.
    virtual HRESULT OnPosRectChange(const QRect& rect) = 0;
    // A modal dialog of the control begins (false) or has ended (true).
    virtual HRESULT EnableModeless(bool enable) = 0;

protected:
    ~IOleInPlaceSite() = default;
};

// The site's side of a control that the container draws itself and hands
// its input to (windowless activation): the control gets no window, and
// asks its site for what a window would have given it. The site answers
// IOleInPlaceSite too.
struct IOleInPlaceSiteWindowless : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{922EADA0-3424-11CF-B670-00AA004CD6D8}");

    // S_OK when the container draws the control (IViewObject::Draw) and
    // hands it its input (IOleInPlaceObjectWindowless); S_FALSE when the
    // control is to have a window of its own.
    virtual HRESULT CanWindowlessActivate() = 0;
    // The control asks to be drawn again: `rect` in the control's own
    // coordinates, or null for the whole control.
    virtual HRESULT InvalidateRect(const QRect* rect) = 0;
    // S_OK while the control has the keyboard focus, S_FALSE otherwise.
    virtual HRESULT GetFocus() = 0;
    // The control asks for the keyboard focus (true) or gives it up.
    virtual HRESULT SetFocus(bool focus) = 0;
    // The pointer to show over the control; null for the container's own.
    virtual HRESULT SetCursor(const QCursor* cursor) = 0;

protected:
    ~IOleInPlaceSiteWindowless() = default;
};

// What the container does for a control beyond showing it.
struct IOleControlSite : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{B196B289-BAB4-101A-B69C-00AA00341D07}");

    virtual HRESULT OnControlInfoChanged() = 0;
    // Shows the control's property pages in the container's frame; E_NOTIMPL
    // lets the control show its own.
    virtual HRESULT ShowPropertyFrame() = 0;

protected:
    ~IOleControlSite() = default;
};

struct IOleObject : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00000112-0000-0000-C000-000000000046}");

    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    // Carries out a verb. `parent` may be null; `rect` is the control's place in the container.
    virtual HRESULT DoVerb(std::int32_t verb, IOleClientSite* activeSite, std::int32_t index, QWidget* parent,
                           const QRect* rect) = 0;
    virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
    virtual HRESULT GetUserType(QString* name) = 0;
    // The control's extent in HIMETRIC units.
    virtual HRESULT SetExtent(QSize himetric) = 0;
    virtual HRESULT GetExtent(QSize* himetric) = 0;
    virtual HRESULT GetMiscStatus(std::uint32_t* status) = 0;
    // Ends the control's work with its container: deactivates, destroys its
    // window and drops its site.
    virtual HRESULT Close() = 0;

protected:
    ~IOleObject() = default;
};

// A control shown in place: its window and its place.
struct IOleInPlaceObject : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00000113-0000-0000-C000-000000000046}");

    virtual HRESULT GetWindow(QWidget** window) = 0;
    virtual HRESULT SetObjectRects(const QRect& position) = 0;
    virtual HRESULT InPlaceDeactivate() = 0;

protected:
    ~IOleInPlaceObject() = default;
};

// A control active in place without a window of its own. The container
// hands it the input its own item or widget receives, at positions relative
// to the control: mouse presses, double clicks, releases and moves, the
// pointer entering, key presses and releases, and the keyboard focus coming
// and going (with IOleInPlaceSiteWindowless::GetFocus already answering the
// new state). S_OK when the control took the event; S_FALSE when the
// container should handle it (Tab and Backtab, which move the focus on, or
// anything a disabled control leaves).
struct IOleInPlaceObjectWindowless : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{1C2056CC-5EF4-101B-8BC8-00AA003E3B29}");

    virtual HRESULT OnWindowlessEvent(QEvent* event) = 0;

protected:
    ~IOleInPlaceObjectWindowless() = default;
};

// The active control looks at each keyboard message before the container
// translates it; S_OK means the control took it.
struct IOleInPlaceActiveObject : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00000117-0000-0000-C000-000000000046}");

    virtual HRESULT TranslateAccelerator(const WindowMessage& message) = 0;

protected:
    ~IOleInPlaceActiveObject() = default;
};

enum DrawAspect : std::uint32_t { DVASPECT_CONTENT = 1 };

// Drawing a control into a surface the host gives: a painter on a widget or
// image (a device), or on a metafile recorder (MetafileRecorder, or a host's
// QPicture), at the given bounds.
struct IViewObject : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{0000010D-0000-0000-C000-000000000046}");

    virtual HRESULT Draw(std::uint32_t aspect, QPainter& painter, const QRect& bounds, bool metafile) = 0;

protected:
    ~IViewObject() = default;
};

struct IPersistStreamInit : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{7FD52380-4E07-101B-AE2D-08002B2EC713}");

    virtual HRESULT GetClassID(CLSID* clsid) = 0;
    virtual HRESULT IsDirty() = 0; // S_OK when modified since the last save or load
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    // Initialises a new control that has no stored data.
    virtual HRESULT InitNew() = 0;

protected:
    ~IPersistStreamInit() = default;
};

struct IOleControl : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{B196B288-BAB4-101A-B69C-00AA00341D07}");

    virtual HRESULT OnAmbientPropertyChange(DISPID id) = 0;
    // While frozen, events are not delivered to the container.
    virtual HRESULT FreezeEvents(bool freeze) = 0;

protected:
    ~IOleControl() = default;
};

struct ISpecifyPropertyPages : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{B196B28B-BAB4-101A-B69C-00AA00341D07}");

    virtual HRESULT GetPages(std::vector<CLSID>* pages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};

struct IPropertyPageSite : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{B196B28C-BAB4-101A-B69C-00AA00341D07}");

    enum Status : std::uint32_t { PROPPAGESTATUS_DIRTY = 1, PROPPAGESTATUS_VALIDATE = 2 };
    virtual HRESULT OnStatusChange(std::uint32_t flags) = 0;

protected:
    ~IPropertyPageSite() = default;
};

struct PropPageInfo {
    QString title;
    QSize size; // pixels
};

// One page of a property frame, editing the dispatch properties of the objects it is given.
struct IPropertyPage : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{B196B28D-BAB4-101A-B69C-00AA00341D07}");

    virtual HRESULT SetPageSite(IPropertyPageSite* site) = 0;
    // Creates the page's window as a child of `parent`.
    virtual HRESULT Activate(QWidget* parent, const QRect& rect) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PropPageInfo* info) = 0;
    virtual HRESULT SetObjects(const std::vector<ComPtr<IUnknown>>& objects) = 0;
    virtual HRESULT Show(bool show) = 0;
    virtual HRESULT IsPageDirty() = 0; // S_OK when dirty, S_FALSE when not
    // Writes the changed properties to the objects.
    virtual HRESULT Apply() = 0;
    // The page window, once activated (for hosts and tests that drive it).
    virtual QWidget* PageWindow() = 0;

protected:
    ~IPropertyPage() = default;
};

struct IObjectSafety : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{CB5BDC81-93C1-11CF-8F20-00805F2CD064}");

    virtual HRESULT GetInterfaceSafetyOptions(const IID& iid, std::uint32_t* supported, std::uint32_t* enabled) = 0;
    virtual HRESULT SetInterfaceSafetyOptions(const IID& iid, std::uint32_t mask, std::uint32_t enabled) = 0;

protected:
    ~IObjectSafety() = default;
};

struct IProvideClassInfo : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{B196B283-BAB4-101A-B69C-00AA00341D07}");

    // The type description of the control's class (its default and source interfaces).
    virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;

protected:
    ~IProvideClassInfo() = default;
};

// Entry points every control library exports with C linkage.
using DllGetClassObjectFn = HRESULT (*)(const CLSID& clsid, const IID& iid, void** object);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

} // namespace platform
