#pragma once

#include "platform/automation/connection.h"
#include "platform/automation/dispatchtable.h"
#include "platform/com/comobject.h"
#include "platform/control/propexchange.h"
#include "platform/control/server/objectfactory.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/himetric.h"
#include "platform/ole/oleinterfaces.h"

#include <QCursor>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <initializer_list>
#include <vector>

class QPainter;
class QKeyEvent;
class QMouseEvent;

namespace platform {

class ControlWindow;

// The answer of a window message handler.
using LRESULT = std::intptr_t;

// The stock properties whose values a control's stored data carries, as
// the bits of the stock-property mask written before them.
enum StockPropertyBits : std::uint32_t {
    STOCKPROP_BACKCOLOR = 0x01,
    STOCKPROP_ENABLED = 0x40,
};

// The hit-test answer for a point outside the window.
constexpr std::int32_t HTNOWHERE = 0;

// The screen's resolution in dots per inch, at which a control's extent in
// HIMETRIC units (platform/graphics/himetric.h) converts to its pixels; 96
// when there is no screen.
QSizeF screenDotsPerInch();

// Whether a positive extent in HIMETRIC units is no larger than a bitmap may
// be, in pixels at 96 pixels per inch: the control is painted through images
// of its size.
bool extentFitsBitmaps(QSize himetric);

// The control base: the object a host creates, talks to through the control
// interfaces, shows in its window and persists.
//
// A derived control
// - in its constructor, gives its dispatch and event interface ids
//   (InitializeIIDs), fills the dispatch table (dispatchTable()) with its own
//   members and adds the stock members it uses (AddStockBackColor(), ...),
//   which also decides which stock properties its stored data carries;
// - answers GetClassID, GetUserTypeNameID and GetMiscStatus;
// - draws in OnDraw, persists in DoPropExchange (calling this class's
//   DoPropExchange for the extent and stock properties), and may override the
//   other virtual operations below.
//
// Its window is a QWidget created as a child of the container's window when
// the host activates the control in place; the window paints through OnDraw
// and turns mouse and keyboard input into the stock events. A control that
// was never activated has no window and is drawn through IViewObject::Draw.
// A container that draws its controls itself (its site answers
// IOleInPlaceSiteWindowless::CanWindowlessActivate with S_OK) activates the
// control without a window: it draws it through IViewObject::Draw, which
// then adds the keyboard focus mark while the site says the control has the
// focus, hands it its input through IOleInPlaceObjectWindowless, and is
// asked through its site for repaints, the focus and the pointer.
//
// An interface method that runs code beyond this class's own fields (the
// derived control's overridables, its GetClassID through GetUserClassID, the
// dispatch table) is an entry point: it makes the control's module current,
// and no exception leaves it. The few that only read or write this class's
// fields answer directly (GetClientSite, SetExtent, GetExtent, GetWindow,
// IsDirty, FreezeEvents), as do the derived control's GetClassID and
// GetMiscStatus, which answer constants.
class COleControl : public ComObject<IDispatch, IConnectionPointContainer, IOleObject, IOleInPlaceObject,
                                     IOleInPlaceObjectWindowless, IOleInPlaceActiveObject, IViewObject,
                                     IPersistStreamInit, IOleControl, ISpecifyPropertyPages, IProvideClassInfo> {
public:
    // IDispatch
    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override;
    HRESULT Invoke(DISPID id, std::uint16_t flags, DispParams& params, Variant* result, ExcepInfo* excep) override;

    // IConnectionPointContainer
    HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) override;

    // IOleObject
    HRESULT SetClientSite(IOleClientSite* site) override;
    HRESULT GetClientSite(IOleClientSite** site) override;
    // The primary verb, SHOW, INPLACEACTIVATE and UIACTIVATE activate the
    // control in place (creating its window); HIDE hides the window;
    // PROPERTIES asks the container to show the property pages and shows
    // them itself (OnProperties) when the container has no frame of its own.
    HRESULT DoVerb(std::int32_t verb, IOleClientSite* activeSite, std::int32_t index, QWidget* parent,
                   const QRect* rect) override;
    HRESULT GetUserClassID(CLSID* clsid) override;
    HRESULT GetUserType(QString* name) override;
    HRESULT SetExtent(QSize himetric) override;
    HRESULT GetExtent(QSize* himetric) override;
    // The derived control's class status bits (OLEMISC_...).
    HRESULT GetMiscStatus(std::uint32_t* status) override = 0;
    HRESULT Close() override;

    // IOleInPlaceObject
    HRESULT GetWindow(QWidget** window) override;
    HRESULT SetObjectRects(const QRect& position) override;
    HRESULT InPlaceDeactivate() override;

    // IOleInPlaceObjectWindowless: the container's input, while the control
    // is active without a window; raises the stock events as the window does.
    HRESULT OnWindowlessEvent(QEvent* event) override;

    // IOleInPlaceActiveObject: the container shows the control each keyboard
    // message before it translates it; S_OK when PreTranslateMessage took it.
    // Key events that reach the control's window pass PreTranslateMessage on
    // their own, so a container that leaves keys to Qt need not call this.
    HRESULT TranslateAccelerator(const WindowMessage& message) override;

    // IViewObject: OnDraw, or OnDrawMetafile when `metafile` is set.
    HRESULT Draw(std::uint32_t aspect, QPainter& painter, const QRect& bounds, bool metafile) override;

    // IPersistStreamInit. The derived control answers GetClassID with its class id.
    HRESULT GetClassID(CLSID* clsid) override = 0;
    HRESULT IsDirty() override;
    // Loads through DoPropExchange; no event is fired while it runs.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, bool clearDirty) override;
    // OnResetState, for a new control without stored data.
    HRESULT InitNew() override;

    // IOleControl
    HRESULT OnAmbientPropertyChange(DISPID id) override;
    HRESULT FreezeEvents(bool freeze) override;

    // ISpecifyPropertyPages: GetPropertyPageIds.
    HRESULT GetPages(std::vector<CLSID>* pages) override;

    // IProvideClassInfo: the class's description in the control's type library.
    HRESULT GetClassInfo(ITypeInfo** info) override;

    // ---- Services for the derived control (and its property pages) ----

    // Ambient properties of the container, read through the site's IDispatch.
    // False when the site does not offer the property or it does not convert
    // to `type`.
    bool GetAmbientProperty(DISPID id, VarType type, Variant& value);
    // The container's background colour; the window colour (a system-colour
    // reference) when it offers none.
    OLE_COLOR AmbientBackColor();
    // Whether the container runs (true) or is being designed (false); true
    // when it does not say.
    bool AmbientUserMode();

    // A colour property's value as the colour to paint with (0xFFRRGGBB);
    // black for a value that names no colour.
    QRgb TranslateColor(OLE_COLOR color) const;

    // Stock properties. The setters store, mark the control modified, run the
    // change handler (OnBackColorChanged / OnEnabledChanged) and tell the host.
    OLE_COLOR GetBackColor() const { return backColor_; }
    void SetBackColor(OLE_COLOR color);
    bool GetEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Asks the container to make the control cx by cy pixels: stores the
    // extent (in HIMETRIC at the screen's resolution) and tells the site the
    // wanted position rectangle. False for a size that is not positive or
    // that no bitmap may have (Bitmap::sizeAllowed).
    bool SetControlSize(int cx, int cy);
    // The control's size in pixels, from its extent.
    void GetControlSize(int* cx, int* cy) const;

    // Repaints the control (or a part of it, in control coordinates) soon:
    // its window when it has one, else its place in the container's window.
    void InvalidateControl(const QRect* rect = nullptr);
    // Repaints at once (the stock Refresh method).
    void Refresh();

    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    bool IsModified() const { return modified_; }

    // Tells the host that a bindable property changed, and asks whether it
    // may change (false when a host refuses).
    void BoundPropertyChanged(DISPID id);
    bool BoundPropertyRequestEdit(DISPID id);

    // Fires an event of the event interface to every connected sink, in
    // order, with the arguments first to last. A by-reference argument
    // (Variant::fromI2Ref) lets sinks change the caller's variable. Nothing is
    // fired while events are frozen (the host's FreezeEvents, or a load).
    void FireEvent(DISPID id, std::initializer_list<Variant> args = {});
    void FireEvent(DISPID id, std::vector<Variant> args);
    bool EventsFrozen() const { return freezeEvents_ > 0; }

    // Ends the automation call in progress with an error; the caller of
    // Invoke receives DISP_E_EXCEPTION with `scode` and `description`.
    // Nothing after it runs. Only for use inside dispatch routines.
    [[noreturn]] void ThrowError(HRESULT scode, const QString& description, std::int32_t helpContext = -1);

    // Around a modal dialog of the control: tells the container that it
    // begins (its modeless windows are disabled) and that it has ended.
    void PreModalDialog(QWidget* owner = nullptr);
    void PostModalDialog(QWidget* owner = nullptr);

    // The control's window: null until it is activated in place.
    QWidget* GetControlWindow() const;
    // The handle the stock hWnd property reads: a number unique to the
    // window among the process's control windows; 0 without a window.
    std::int32_t GetHwnd() const;

    // Makes `cursor` the pointer shown over the control's window (the
    // current pointer), or over its place in a container that draws it;
    // nothing otherwise.
    void SetPointer(const QCursor& cursor);

    // Sends a message to the control's window procedure: OnWindowMessage, and
    // the default handling for a message it leaves. Works without a window
    // for messages that need none.
    LRESULT SendWindowMessage(const WindowMessage& message);
    // The default handling of a message: stock key events for WM_KEYDOWN,
    // WM_KEYUP and WM_CHAR, the container's pointer for WM_SETCURSOR, the
    // client-area test for WM_NCHITTEST; 0 for everything else.
    LRESULT DefWindowProc(const WindowMessage& message);

    // The text a property browser shows for a property (OnGetDisplayString);
    // false when the control gives none.
    bool GetDisplayString(DISPID id, QString& text) { return OnGetDisplayString(id, text); }

    // The version number the last load found (ExchangeVersion).
    std::uint32_t GetVersionLoaded() const { return versionLoaded_; }

    // The control's own identity, for embedded interfaces and connections.
    IUnknown* controllingUnknown() { return identity(); }

protected:
    COleControl();
    ~COleControl() override;

    // ---- Set-up, from the derived constructor ----

    // The ids of the control's dispatch interface (answered as IDispatch)
    // and of its event interface (the connection point for events).
    void InitializeIIDs(const IID& dispatchIid, const IID& eventIid);
    DispatchTable& dispatchTable() { return dispatch_; }
    // Stock members, added to the dispatch table in the order called.
    void AddStockBackColor();
    void AddStockEnabled();
    void AddStockHwnd();
    void AddStockRefresh();
    // The size of a new control, before any extent is set or loaded.
    void SetInitialSize(int cx, int cy);

    // ---- What a derived control may override ----

    // Paints the control into `painter` at `bounds` (the whole control);
    // `invalid` is the part that needs painting. The default fills with BackColor.
    virtual void OnDraw(QPainter& painter, const QRect& bounds, const QRect& invalid);
    // Paints into a metafile (a painter on a metafile recorder). The default is OnDraw.
    virtual void OnDrawMetafile(QPainter& painter, const QRect& bounds);
    // Saves, loads or resets the persisted properties. This base exchanges
    // the extent and the stock properties (ExchangeExtent, ExchangeStockProps).
    virtual void DoPropExchange(CPropExchange& px);
    // A new control's state: a reset exchange. Derived controls add their
    // own defaults after calling it.
    virtual void OnResetState();
    // The string id (in the control module's string table) of the class's user type name.
    virtual int GetUserTypeNameID() const = 0;
    // After BackColor changed (also after a load or reset). The default repaints.
    virtual void OnBackColorChanged();
    // After Enabled changed (also after a load or reset). The default
    // enables or disables the window and repaints.
    virtual void OnEnabledChanged();
    // After the container changed an ambient property (DISPID_UNKNOWN: any
    // of them). The default repaints.
    virtual void OnAmbientPropertyChanged(DISPID id);
    // The text a property browser shows for a property; false for none.
    virtual bool OnGetDisplayString(DISPID id, QString& text);
    // A look at each keyboard message (WM_KEYDOWN, WM_KEYUP, WM_CHAR and their
    // system forms) before the container handles it; true takes it, and then
    // neither the container nor the window's default handling sees it.
    virtual bool PreTranslateMessage(const WindowMessage& message);
    // The control's message table: true when the control handled `message`,
    // with the answer in *result; false hands it to the default handling.
    // The window sends WM_SETCURSOR (its handle in wParam, HTCLIENT and
    // WM_MOUSEMOVE in lParam) when the pointer enters or moves over it,
    // WM_PALETTECHANGED when the palette changes and WM_QUERYNEWPALETTE when
    // its top-level window becomes active.
    virtual bool OnWindowMessage(const WindowMessage& message, LRESULT* result);
    // Shows the control's own property pages (the properties verb, when the
    // container has none to show). The default shows the property frame with
    // GetPropertyPageIds() modally, between PreModalDialog and PostModalDialog;
    // E_NOTIMPL when the control has no pages.
    virtual HRESULT OnProperties(QWidget* parent);
    // The class ids of the control's property pages, in tab order.
    virtual std::vector<CLSID> GetPropertyPageIds();
    // Interfaces beyond the control's own list (IObjectSafety, ...), as a
    // pointer of the asked interface without an added reference; null for none.
    virtual void* GetExtraInterface(const IID& iid);
    // The control's type library. The default loads the one embedded in the
    // control's module (type library resource 1) once and keeps it.
    virtual HRESULT GetTypeLibrary(ITypeLib** lib);

    // ---- Pieces of the property exchange ----
    bool ExchangeVersion(CPropExchange& px, std::uint32_t versionDefault, bool convert = true);
    // The extent, width and height in HIMETRIC (4 bytes each). Reset keeps
    // the current extent, which a host may have set before initialising.
    // Loading keeps it too for a stored extent that is not positive or whose
    // pixel size no bitmap may have; SetExtent refuses such an extent with
    // E_INVALIDARG.
    void ExchangeExtent(CPropExchange& px);
    // The stock-property mask (4 bytes) and the stock properties it names:
    // BackColor (4 bytes), Enabled (1 byte). Defaults: the ambient background
    // colour, enabled.
    void ExchangeStockProps(CPropExchange& px);

    // Copies a composed image to a drawing target in one step, at `at`. A
    // bitmap of `scale` device pixels per pixel (a denser screen) covers
    // 1 / scale of its size in the target's coordinates, pixel for pixel; the
    // scale may be fractional, as a screen's device pixel ratio may
    // (copyBitmapToPainter, platform/graphics/paintercopy.h).
    static void CopyBitmapToTarget(QPainter& target, const QPoint& at, const Bitmap& bitmap, qreal scale = 1);

    // The module the control belongs to (current while its entry points run).
    ModuleState& moduleState() const { return moduleLock_.moduleState(); }

private:
    friend class ControlWindow;

    void* queryOther(const IID& iid) final;
    template <class F>
    HRESULT entryPoint(const char* what, F&& body);
    HRESULT activateInPlace(QWidget* parentHint, const QRect* rect);
    void destroyWindow();
    void placeWindow();
    ComPtr<IOleInPlaceSite> inPlaceSite() const;
    ComPtr<IOleInPlaceSiteWindowless> windowlessSite() const;
    // The control's own rectangle, from its corner: its window's, or its place's.
    QRect controlRect() const;
    bool handleWindowlessEvent(QEvent* event);
    QSize pixelSize() const;

    // Input from the control's window, turned into window messages and stock
    // events (olecontrolinput.cpp).
    static WindowMessage keyMessage(const QKeyEvent& event, bool press);
    // The look before the container (PreTranslateMessage) at a key press or release.
    bool windowPreTranslateKey(const QKeyEvent& event, bool press);
    // The key messages of a key the look left: WM_KEYDOWN or WM_KEYUP, and
    // WM_CHAR for a typed character.
    void windowKey(const QKeyEvent& event, bool press);
    void windowMousePress(QMouseEvent& event, bool doubleClick);
    void windowMouseRelease(QMouseEvent& event);
    void windowMouseMove(QMouseEvent& event);
    void windowPointerEntered();

    ModuleLock moduleLock_;
    DispatchTable dispatch_;
    IID dispatchIid_{};
    IID eventIid_{};
    ConnectionPoints connections_;
    ComPtr<IOleClientSite> site_;
    ComPtr<ITypeLib> typeLib_;

    QPointer<ControlWindow> window_;
    bool windowless_ = false;
    std::int32_t windowHandle_ = 0;
    QRect position_;
    bool positioned_ = false;
    QSize extent_;

    OLE_COLOR backColor_ = 0x80000005u; // the window colour, until a reset or load
    bool enabled_ = true;
    std::uint32_t stockUsed_ = 0;
    std::uint32_t versionLoaded_ = 0;
    bool modified_ = false;
    int freezeEvents_ = 0;

    // Key-state of the input being handled, for the Shift argument of key events.
    std::int16_t keyShift_ = 0;
    bool leftPressedInside_ = false;
    bool leftAfterDoubleClick_ = false;
};

} // namespace platform
