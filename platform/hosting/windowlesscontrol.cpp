#include "windowlesscontrol.h"

#include "classlookup.h"
#include "controleventsink.h"
#include "controlsite.h"
#include "controltypeinfo.h"
#include "hostinglog.h"
#include "variantconversion.h"

#include "platform/automation/connection.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/himetric.h"
#include "platform/ole/oleinterfaces.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include <limits>

namespace platform {

namespace {

QString hex(HRESULT hr)
{
    return QStringLiteral("0x%1").arg(QString::number(std::uint32_t(hr), 16).toUpper(), 8, QLatin1Char('0'));
}

// The resolution extents convert at: the primary screen's, or 96 dots per
// inch without a screen.
QSizeF dotsPerInch()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return {screen->logicalDotsPerInchX(), screen->logicalDotsPerInchY()};
    return {96, 96};
}

} // namespace

// Everything held of one hosted control.
struct WindowlessControl::Control {
    ComPtr<IUnknown> unknown;
    ComPtr<IOleObject> oleObject;
    ComPtr<IPersistStreamInit> persist;
    ComPtr<IDispatch> dispatch;
    ComPtr<IOleInPlaceObject> inPlace;
    ComPtr<IOleInPlaceObjectWindowless> windowless;
    ComPtr<IViewObject> view;
    ComPtr<IOleControl> oleControl;
    ComPtr<ControlSite> site;
    ComPtr<ControlEventSink> sink;
    ComPtr<IConnectionPoint> eventPoint;
    std::uint32_t eventCookie = 0;
    ComPtr<IConnectionPoint> notifyPoint;
    std::uint32_t notifyCookie = 0;
    ControlTypeInfo typeInfo;
};

WindowlessControl::WindowlessControl(QObject* parent) : QObject(parent) {}

WindowlessControl::~WindowlessControl()
{
    clear();
}

bool WindowlessControl::setControl(const QString& clsidOrProgId)
{
    clear();
    lastError_ = {};
    CLSID clsid;
    HRESULT hr = classIdFromString(clsidOrProgId, &clsid);
    if (failed(hr)) {
        fail(hr, QStringLiteral("no control class is known as \"%1\"").arg(clsidOrProgId));
        return false;
    }

    control_ = std::make_unique<Control>();
    Control& c = *control_;
    QString why;
    hr = createInstance(clsid, IUnknown::iid, c.unknown.putVoid(), &why);
    if (failed(hr)) {
        clear();
        fail(hr, why);
        return false;
    }
    c.oleObject = c.unknown.query<IOleObject>();
    c.windowless = c.unknown.query<IOleInPlaceObjectWindowless>();
    c.view = c.unknown.query<IViewObject>();
    if (!c.oleObject || !c.windowless || !c.view) {
        clear();
        fail(E_NOINTERFACE, QStringLiteral("the object of class %1 is no control that can be drawn without a window")
                                .arg(QString::fromStdString(clsid.toString())));
        return false;
    }
    c.persist = c.unknown.query<IPersistStreamInit>();
    c.dispatch = c.unknown.query<IDispatch>();
    c.inPlace = c.unknown.query<IOleInPlaceObject>();
    c.oleControl = c.unknown.query<IOleControl>();

    c.site = makeComObject<ControlSite>(static_cast<ControlContainer*>(this));
    hr = c.oleObject->SetClientSite(c.site.get());
    if (succeeded(hr) && c.persist) hr = c.persist->InitNew();
    if (failed(hr)) {
        clear();
        fail(hr, QStringLiteral("the control could not be started (%1)").arg(hex(hr)));
        return false;
    }

    c.typeInfo = readControlTypeInfo(c.unknown.get());
    if (auto points = c.unknown.query<IConnectionPointContainer>()) {
        if (succeeded(points->FindConnectionPoint(IPropertyNotifySink::iid, c.notifyPoint.put())) && c.notifyPoint) {
            if (failed(c.notifyPoint->Advise(static_cast<IPropertyNotifySink*>(c.site.get()), &c.notifyCookie)))
                c.notifyPoint = nullptr;
        }
        if (c.typeInfo.hasEvents
            && succeeded(points->FindConnectionPoint(c.typeInfo.eventInterface, c.eventPoint.put())) && c.eventPoint) {
            c.sink = makeComObject<ControlEventSink>(static_cast<ControlContainer*>(this), c.typeInfo.eventInterface);
            if (failed(c.eventPoint->Advise(c.sink.get(), &c.eventCookie))) {
                qCWarning(lcHosting) << "the control refused the event sink";
                c.eventPoint = nullptr;
                c.sink = nullptr;
            }
        }
    }

    size_ = naturalSize();
    const QRect place(QPoint(0, 0), size_);
    hr = c.oleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, c.site.get(), 0, nullptr, &place);
    if (failed(hr)) {
        clear();
        fail(hr, QStringLiteral("the control could not be activated without a window (%1)").arg(hex(hr)));
        return false;
    }
    QWidget* window = nullptr;
    if (control_ && control_->inPlace && succeeded(control_->inPlace->GetWindow(&window)) && window) {
        clear();
        fail(E_UNEXPECTED, QStringLiteral("the control made a window of its own"));
        return false;
    }
    emit updateRequested(QRect());
    return control_ != nullptr;
}

void WindowlessControl::clear()
{
    if (!control_) return;
    // Taken out first: whatever the control calls back while it closes finds no control.
    std::unique_ptr<Control> c = std::move(control_);
    if (c->eventPoint) c->eventPoint->Unadvise(c->eventCookie);
    if (c->notifyPoint) c->notifyPoint->Unadvise(c->notifyCookie);
    if (c->sink) c->sink->detach();
    if (c->oleObject) {
        c->oleObject->Close();
        c->oleObject->SetClientSite(nullptr);
    }
    if (c->site) c->site->detach();
}

bool WindowlessControl::isNull() const
{
    return !control_;
}

ComPtr<IUnknown> WindowlessControl::controlUnknown() const
{
    return control_ ? control_->unknown : ComPtr<IUnknown>();
}

QVariant WindowlessControl::property(DISPID id) const
{
    lastError_ = {};
    if (!control_ || !control_->dispatch) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    Variant result;
    ExcepInfo excep;
    const HRESULT hr = getProperty(control_->dispatch.get(), id, result, &excep);
    if (failed(hr)) {
        fail(hr, excep,
             QStringLiteral("the control's property %1 could not be read (%2)")
                 .arg(control_->typeInfo.memberName(id), hex(hr)));
        return {};
    }
    return toQVariant(result);
}

bool WindowlessControl::setProperty(DISPID id, const QVariant& value)
{
    lastError_ = {};
    if (!control_ || !control_->dispatch) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return false;
    }
    const QString name = control_->typeInfo.memberName(id);
    const ControlTypeInfo::Property* target = control_->typeInfo.property(id);
    Variant converted;
    const HRESULT conversion = target ? toVariantFor(value, target->type, target->typeName, &converted)
                                      : toVariantFor(value, VT_EMPTY, QString(), &converted);
    if (failed(conversion)) {
        fail(conversion, conversion == DISP_E_OVERFLOW
                             ? QStringLiteral("%1 does not fit the property %2").arg(value.toString(), name)
                             : QStringLiteral("a %1 cannot be passed to a control")
                                   .arg(QString::fromLatin1(value.metaType().name())));
        return false;
    }
    ExcepInfo excep;
    const HRESULT hr = putProperty(control_->dispatch.get(), id, converted, &excep);
    if (failed(hr)) {
        fail(hr, excep, QStringLiteral("the control's property %1 could not be set (%2)").arg(name, hex(hr)));
        return false;
    }
    return true;
}

QVariant WindowlessControl::call(DISPID id, const QVariantList& arguments)
{
    lastError_ = {};
    if (!control_ || !control_->dispatch) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    DispParams params;
    for (const QVariant& argument : arguments) {
        Variant converted;
        const HRESULT conversion = toVariantFor(argument, VT_EMPTY, QString(), &converted);
        if (failed(conversion)) {
            fail(conversion, QStringLiteral("a %1 cannot be passed to a control")
                                 .arg(QString::fromLatin1(argument.metaType().name())));
            return {};
        }
        params.args.push_back(converted);
    }
    Variant result;
    ExcepInfo excep;
    const HRESULT hr = callMethod(control_->dispatch.get(), id, params, &result, &excep);
    if (failed(hr)) {
        fail(hr, excep,
             QStringLiteral("the call of %1 failed (%2)").arg(control_->typeInfo.memberName(id), hex(hr)));
        return {};
    }
    return toQVariant(result);
}

const ControlError& WindowlessControl::lastError() const
{
    return lastError_;
}

void WindowlessControl::fail(HRESULT result, const QString& description) const
{
    lastError_ = {result, result, QString(), description};
    qCDebug(lcHosting) << "control call failed:" << hex(result) << description;
    emit const_cast<WindowlessControl*>(this)->exception(result, QString(), description);
}

void WindowlessControl::fail(HRESULT result, const ExcepInfo& excep, const QString& fallback) const
{
    if (result != DISP_E_EXCEPTION) {
        fail(result, fallback);
        return;
    }
    lastError_ = {result, excep.scode, excep.source, excep.description};
    emit const_cast<WindowlessControl*>(this)->exception(excep.scode, excep.source, excep.description);
}

QSize WindowlessControl::naturalSize() const
{
    QSize extent;
    if (!control_ || failed(control_->oleObject->GetExtent(&extent)) || !extent.isValid()) return {};
    const QSizeF dpi = dotsPerInch();
    const QSize pixels(himetricToPixels(extent.width(), dpi.width()), himetricToPixels(extent.height(), dpi.height()));
    return Bitmap::sizeAllowed(pixels) ? pixels : QSize();
}

QSize WindowlessControl::size() const
{
    return size_;
}

void WindowlessControl::setSize(const QSize& size)
{
    if (size == size_ || size.width() < 0 || size.height() < 0) return;
    if (!size.isEmpty() && !Bitmap::sizeAllowed(size)) {
        qCWarning(lcHosting) << "a control cannot be shown at" << size;
        return;
    }
    size_ = size;
    place();
}

// Tells the control its place: the extent when it differs, in pixels, and its
// position rectangle, from the host's corner.
void WindowlessControl::place()
{
    if (!control_ || size_.isEmpty()) return;
    if (naturalSize() != size_) {
        const QSizeF dpi = dotsPerInch();
        control_->oleObject->SetExtent(
            {pixelsToHimetric(size_.width(), dpi.width()), pixelsToHimetric(size_.height(), dpi.height())});
    }
    if (control_ && control_->inPlace) control_->inPlace->SetObjectRects(QRect(QPoint(0, 0), size_));
}

void WindowlessControl::draw(QPainter& painter, const QRect& bounds) const
{
    if (!control_ || bounds.isEmpty() || !Bitmap::sizeAllowed(bounds.size())) return;
    control_->view->Draw(DVASPECT_CONTENT, painter, bounds, false);
}

bool WindowlessControl::sendInput(QEvent* event)
{
    if (!control_ || !event) return false;
    // A handler of an event the input raises may clear the control.
    const ComPtr<IOleInPlaceObjectWindowless> windowless = control_->windowless;
    return windowless->OnWindowlessEvent(event) == S_OK;
}

bool WindowlessControl::hasFocus() const
{
    return focus_;
}

void WindowlessControl::setFocus(bool focus)
{
    if (focus == focus_) return;
    focus_ = focus;
    if (!control_) return;
    QFocusEvent event(focus ? QEvent::FocusIn : QEvent::FocusOut);
    sendInput(&event);
}

void WindowlessControl::setAmbientBackColor(std::uint32_t oleColor)
{
    ambientBackColor_ = oleColor;
    if (control_ && control_->oleControl) control_->oleControl->OnAmbientPropertyChange(DISPID_AMBIENT_BACKCOLOR);
}

void WindowlessControl::setUserMode(bool userMode)
{
    userMode_ = userMode;
    if (control_ && control_->oleControl) control_->oleControl->OnAmbientPropertyChange(DISPID_AMBIENT_USERMODE);
}

void WindowlessControl::setDisplayName(const QString& name)
{
    displayName_ = name;
    if (control_ && control_->oleControl) control_->oleControl->OnAmbientPropertyChange(DISPID_AMBIENT_DISPLAYNAME);
}

// ControlContainer ----------------------------------------------------------------

QWidget* WindowlessControl::containerWindow()
{
    return nullptr;
}

bool WindowlessControl::drawsControl() const
{
    return true;
}

std::uint32_t WindowlessControl::ambientBackColor() const
{
    return ambientBackColor_;
}

QString WindowlessControl::ambientDisplayName() const
{
    return displayName_.isEmpty() ? objectName() : displayName_;
}

bool WindowlessControl::ambientUserMode() const
{
    return userMode_;
}

// The control asks for a size (a card fitting its picture): it is given it
// at once, and the host told.
void WindowlessControl::onPosRectChange(const QRect& rect)
{
    if (!control_ || rect.width() < 0 || rect.height() < 0 || rect.size() == size_) return;
    if (!rect.isEmpty() && !Bitmap::sizeAllowed(rect.size())) {
        qCWarning(lcHosting) << "the control asked for a size no control may have:" << rect.size();
        return;
    }
    size_ = rect.size();
    if (control_->inPlace) control_->inPlace->SetObjectRects(QRect(QPoint(0, 0), size_));
    emit resizeRequested(size_);
    emit updateRequested(QRect());
}

void WindowlessControl::onEnableModeless(bool enable)
{
    emit modalStateChanged(!enable);
}

HRESULT WindowlessControl::onShowPropertyFrame()
{
    return E_NOTIMPL;
}

void WindowlessControl::onPropertyChanged(DISPID id)
{
    emit propertyChanged(id, control_ ? control_->typeInfo.memberName(id) : QString());
}

void WindowlessControl::onControlEvent(DISPID id, DispParams& params)
{
    const ControlTypeInfo::Event* description = control_ ? control_->typeInfo.event(id) : nullptr;
    const QString name = description ? description->name : QString();
    QList<ControlEventArgs::Argument> arguments;
    for (std::size_t i = 0; i < params.args.size(); ++i) {
        const Variant& arg = params.args[i];
        ControlEventArgs::Argument a;
        if (description && i < description->parameters.size()) a.name = description->parameters[i].name;
        a.byRef = arg.type() == (VT_I2 | VT_BYREF) && arg.i2Ref();
        a.value = toQVariant(arg);
        arguments.push_back(a);
    }
    ControlEventArgs args(id, std::move(arguments));
    emit controlEvent(id, name, args);
    for (qsizetype i = 0; i < args.count(); ++i) {
        const auto& a = args.at(i);
        if (!a.byRef || !a.changed) continue;
        bool ok = false;
        const int value = a.value.toInt(&ok);
        if (!ok || value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
            continue;
        *params.args[std::size_t(i)].i2Ref() = static_cast<std::int16_t>(value);
    }
}

void WindowlessControl::onInvalidate(const QRect* rect)
{
    emit updateRequested(rect ? *rect : QRect());
}

bool WindowlessControl::controlHasFocus() const
{
    return focus_;
}

void WindowlessControl::onFocusRequest(bool focus)
{
    if (focus) emit focusRequested();
}

void WindowlessControl::onCursor(const QCursor* cursor)
{
    if (cursor)
        emit cursorRequested(*cursor);
    else
        emit unsetCursorRequested();
}

} // namespace platform
