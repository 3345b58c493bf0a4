#include "controlwidget.h"

#include "classlookup.h"
#include "controlcontainer.h"
#include "controlmetaobject.h"
#include "controleventsink.h"
#include "controlsite.h"
#include "controltypeinfo.h"
#include "hostinglog.h"

#include "platform/automation/connection.h"
#include "platform/automation/stream.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/himetric.h"
#include "platform/ole/oleinterfaces.h"

#include <QMetaProperty>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

namespace platform {

namespace {

QString hex(HRESULT hr)
{
    return QStringLiteral("0x%1").arg(QString::number(std::uint32_t(hr), 16).toUpper(), 8, QLatin1Char('0'));
}

} // namespace

// ControlWidget's own meta-object, written as moc writes one (content
// revision 10): the class name, the property `index`, and the host's
// extended properties, each of type QVariant so that a value of any type
// reaches the widget's own checks. moc cannot write it, because
// metaObject() is the hosted class's.
namespace {

constexpr int ownPropertyCount = 7;
const char* const extendedPropertyNames[ownPropertyCount] = {
    nullptr, "Visible", "Left", "Top", "Width", "Height", "Index"};

struct ControlWidgetStrings {
    uint offsetsAndSizes[18];
    char text[67];
};
constexpr uint stringsStart = sizeof(ControlWidgetStrings::offsetsAndSizes);
constexpr ControlWidgetStrings controlWidgetStrings = {
    {stringsStart + 0, 23,  // "platform::ControlWidget"
     stringsStart + 24, 0,  // ""
     stringsStart + 25, 5,  // "index"
     stringsStart + 31, 7,  // "Visible"
     stringsStart + 39, 4,  // "Left"
     stringsStart + 44, 3,  // "Top"
     stringsStart + 48, 5,  // "Width"
     stringsStart + 54, 6,  // "Height"
     stringsStart + 61, 5}, // "Index"
    "platform::ControlWidget\0\0index\0Visible\0Left\0Top\0Width\0Height\0Index"};
static_assert(offsetof(ControlWidgetStrings, text) == stringsStart);

// `index` as moc writes an ordinary property; the extended ones readable,
// writable and scriptable, but neither designable nor stored: a form keeps
// a control's place in its own geometry.
constexpr uint indexPropertyFlags = 0x00015103;
constexpr uint extendedPropertyFlags = 0x00004003;
constexpr uint controlWidgetData[] = {
    10,    // revision
    0,     // class name
    0, 0,  // class information
    0, 0,  // methods
    ownPropertyCount, 14, // properties
    0, 0,  // enumerations
    0, 0,  // constructors
    0,     // flags
    0,     // signals
    // properties: name, type, flags, notify signal, revision
    2, QMetaType::Int, indexPropertyFlags, uint(-1), 0,
    3, QMetaType::QVariant, extendedPropertyFlags, uint(-1), 0,
    4, QMetaType::QVariant, extendedPropertyFlags, uint(-1), 0,
    5, QMetaType::QVariant, extendedPropertyFlags, uint(-1), 0,
    6, QMetaType::QVariant, extendedPropertyFlags, uint(-1), 0,
    7, QMetaType::QVariant, extendedPropertyFlags, uint(-1), 0,
    8, QMetaType::QVariant, extendedPropertyFlags, uint(-1), 0,
    0 // end of data
};

// One per property, then the class's own (none: a dynamic class has no C++ type of its own).
constexpr const QtPrivate::QMetaTypeInterface* controlWidgetTypes[] = {
    QtPrivate::qMetaTypeInterfaceForType<int>(),      QtPrivate::qMetaTypeInterfaceForType<QVariant>(),
    QtPrivate::qMetaTypeInterfaceForType<QVariant>(), QtPrivate::qMetaTypeInterfaceForType<QVariant>(),
    QtPrivate::qMetaTypeInterfaceForType<QVariant>(), QtPrivate::qMetaTypeInterfaceForType<QVariant>(),
    QtPrivate::qMetaTypeInterfaceForType<QVariant>(), nullptr};

bool isPropertyCall(QMetaObject::Call call)
{
    switch (call) {
    case QMetaObject::ReadProperty:
    case QMetaObject::WriteProperty:
    case QMetaObject::ResetProperty:
    case QMetaObject::BindableProperty:
    case QMetaObject::RegisterPropertyMetaType:
        return true;
    default:
        return false;
    }
}

} // namespace

Q_CONSTINIT const QMetaObject ControlWidget::staticMetaObject = {{
    QMetaObject::SuperData::link<ControlWidgetBase::staticMetaObject>(),
    controlWidgetStrings.offsetsAndSizes,
    controlWidgetData,
    nullptr,
    nullptr,
    controlWidgetTypes,
    nullptr,
}};

const QMetaObject* ControlWidget::metaObject() const
{
    if (QObject::d_ptr->metaObject) return QObject::d_ptr->dynamicMetaObject();
    return classMeta_ ? classMeta_->metaObject() : &staticMetaObject;
}

void* ControlWidget::qt_metacast(const char* className)
{
    if (className && std::strcmp(className, controlWidgetStrings.text) == 0) return static_cast<void*>(this);
    return ControlWidgetBase::qt_metacast(className);
}

int ControlWidget::qt_metacall(QMetaObject::Call call, int id, void** argv)
{
    id = ControlWidgetBase::qt_metacall(call, id, argv);
    if (id < 0) return id;
    if (isPropertyCall(call)) {
        if (id == 0 && call == QMetaObject::ReadProperty) {
            *static_cast<int*>(argv[0]) = index_;
        } else if (id == 0 && call == QMetaObject::WriteProperty) {
            index_ = *static_cast<const int*>(argv[0]);
        } else if (id > 0 && id < ownPropertyCount) {
            const QString name = QString::fromLatin1(extendedPropertyNames[id]);
            if (call == QMetaObject::ReadProperty) {
                clearError();
                readExtended(name, static_cast<QVariant*>(argv[0]));
            } else if (call == QMetaObject::WriteProperty) {
                clearError();
                // What QMetaProperty::write answers: false for a refused value.
                if (!writeExtended(name, *static_cast<const QVariant*>(argv[0])) && argv[2])
                    *static_cast<int*>(argv[2]) = 0;
            }
        }
        id -= ownPropertyCount;
        if (id < 0) return id;
    }
    // A subclass with a meta-object of its own (a generated class) answers
    // for what follows, not the hosted class's members.
    if (hasOwnMetaObject()) return call == QMetaObject::WriteProperty ? writeSubclassProperty(id, argv) : id;
    if (!classMeta_) return id;
    return classMeta_->metacall(*this, call, id, argv);
}

// A property of the class right below this one (a generated class, whose
// setters return nothing) is written here, so that a value the control
// refuses makes QMetaProperty::write, and QObject::setProperty, answer false,
// as it does for the hosted class's own members. A property further down is
// left to its class.
int ControlWidget::writeSubclassProperty(int id, void** argv)
{
    const QMetaObject* below = metaObject();
    while (below && below->superClass() != &staticMetaObject) below = below->superClass();
    if (!below || !below->d.static_metacall || id >= below->propertyCount() - below->propertyOffset()) return id;
    clearError();
    below->d.static_metacall(this, QMetaObject::WriteProperty, id, argv);
    if (lastError_.isError() && argv[2]) *static_cast<int*>(argv[2]) = 0;
    return -1;
}

bool ControlWidget::hasOwnMetaObject() const
{
    return metaObject() != (classMeta_ ? classMeta_->metaObject() : &staticMetaObject)
           && !QObject::d_ptr->metaObject;
}

void ControlWidget::setClassMetaObject(const ControlMetaObject* classMeta)
{
    if (classMeta == classMeta_) return;
    // The old class's signals go with it: a connection to one would
    // otherwise fire for whatever the new class has at its index.
    if (classMeta_ && !hasOwnMetaObject()) {
        const QMetaObject* old = classMeta_->metaObject();
        for (int i = old->methodOffset(); i < old->methodCount(); ++i) {
            const QMetaMethod method = old->method(i);
            if (method.methodType() == QMetaMethod::Signal) QObject::disconnect(this, method, nullptr, QMetaMethod());
        }
    }
    classMeta_ = classMeta;
}

// The widget as its controls' site and event sink see it.
class ControlWidgetContainer final : public ControlContainer {
public:
    explicit ControlWidgetContainer(ControlWidget* widget) : widget_(widget) {}

    QWidget* containerWindow() override { return widget_; }
    std::uint32_t ambientBackColor() const override { return widget_->ambientBackColor(); }
    QString ambientDisplayName() const override { return widget_->displayName(); }
    bool ambientUserMode() const override { return widget_->userMode(); }
    void onPosRectChange(const QRect& rect) override { widget_->onPosRectChange(rect); }
    void onEnableModeless(bool enable) override { widget_->onEnableModeless(enable); }
    HRESULT onShowPropertyFrame() override { return widget_->onShowPropertyFrame(); }
    void onPropertyChanged(DISPID id) override { widget_->onPropertyChanged(id); }
    void onControlEvent(DISPID id, DispParams& params) override { widget_->onControlEvent(id, params); }

private:
    ControlWidget* widget_;
};

// Everything the widget holds of one hosted control.
struct ControlWidget::Control {
    ComPtr<IUnknown> unknown;
    ComPtr<IOleObject> oleObject;
    ComPtr<IPersistStreamInit> persist;
    ComPtr<IDispatch> dispatch;
    ComPtr<IOleInPlaceObject> inPlace;
    ComPtr<IViewObject> view;
    ComPtr<IOleControl> oleControl;
    std::unique_ptr<ControlWidgetContainer> container;
    ComPtr<ControlSite> site;
    ComPtr<ControlEventSink> sink;
    ComPtr<IConnectionPoint> eventPoint;
    std::uint32_t eventCookie = 0;
    ComPtr<IConnectionPoint> notifyPoint;
    std::uint32_t notifyCookie = 0;
    ControlTypeInfo typeInfo;
    QPointer<QWidget> window;
    QMetaObject::Connection windowGone;
};

ControlWidgetBase::ControlWidgetBase(QWidget* parent) : QWidget(parent) {}

ControlWidget::ControlWidget(QWidget* parent) : ControlWidgetBase(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

ControlWidget::ControlWidget(const QString& clsidOrProgId, QWidget* parent) : ControlWidget(parent)
{
    setControl(clsidOrProgId);
}

ControlWidget::~ControlWidget()
{
    clear();
}

bool ControlWidget::setControl(const QString& clsidOrProgId)
{
    CLSID clsid;
    if (!resolveClass(clsidOrProgId, &clsid)) return false;
    return setControl(clsid);
}

bool ControlWidget::setControl(const QString& clsidOrProgId, const QByteArray& stored)
{
    CLSID clsid;
    if (!resolveClass(clsidOrProgId, &clsid)) return false;
    return setControl(clsid, &stored);
}

bool ControlWidget::resolveClass(const QString& clsidOrProgId, CLSID* clsid)
{
    const HRESULT hr = classIdFromString(clsidOrProgId, clsid);
    if (succeeded(hr)) return true;
    clear();
    fail(hr, QStringLiteral("no control class is known as \"%1\"").arg(clsidOrProgId));
    return false;
}

bool ControlWidget::load(const QByteArray& stored)
{
    if (clsid_.isNull()) {
        fail(E_UNEXPECTED, QStringLiteral("no control class to load"));
        return false;
    }
    return setControl(clsid_, &stored);
}

bool ControlWidget::setControl(const CLSID& clsid, const QByteArray* stored)
{
    clear();
    clearError();
    clsid_ = clsid;

    // The control is in place before its site is given, so that whatever the
    // control asks of its site from then on (its size, a change) reaches it.
    control_ = std::make_unique<Control>();
    Control& c = *control_;
    QString why;
    HRESULT hr = createInstance(clsid, IUnknown::iid, c.unknown.putVoid(), &why);
    if (failed(hr)) {
        clear();
        fail(hr, why);
        return false;
    }
    c.oleObject = c.unknown.query<IOleObject>();
    if (!c.oleObject) {
        clear();
        fail(E_NOINTERFACE, QStringLiteral("the object of class %1 is no control")
                                .arg(QString::fromStdString(clsid.toString())));
        return false;
    }
    c.persist = c.unknown.query<IPersistStreamInit>();
    c.dispatch = c.unknown.query<IDispatch>();
    c.inPlace = c.unknown.query<IOleInPlaceObject>();
    c.view = c.unknown.query<IViewObject>();
    c.oleControl = c.unknown.query<IOleControl>();

    // The site comes first: a control reads its ambient properties (user
    // mode, background colour) while it starts.
    c.container = std::make_unique<ControlWidgetContainer>(this);
    c.site = makeComObject<ControlSite>(c.container.get());
    hr = c.oleObject->SetClientSite(c.site.get());
    if (failed(hr)) {
        clear();
        fail(hr, QStringLiteral("the control refused its site"));
        return false;
    }

    if (stored) {
        if (!c.persist) {
            clear();
            fail(E_NOINTERFACE, QStringLiteral("the control cannot be loaded from stored data"));
            return false;
        }
        const ComPtr<IStream> stream = createMemoryStream(*stored);
        hr = c.persist->Load(stream.get());
        if (failed(hr)) {
            clear();
            fail(hr, QStringLiteral("the control could not load its stored data (%1)").arg(hex(hr)));
            return false;
        }
    } else if (c.persist) {
        hr = c.persist->InitNew();
        if (failed(hr)) {
            clear();
            fail(hr, QStringLiteral("the control could not be initialised (%1)").arg(hex(hr)));
            return false;
        }
    }

    // A class's description is read from its first control; the others of
    // the class take it from the class's meta-object.
    const ControlMetaObject* classMeta = ControlMetaObject::find(clsid);
    if (classMeta) {
        c.typeInfo = classMeta->typeInfo();
    } else {
        c.typeInfo = readControlTypeInfo(c.unknown.get());
        classMeta = ControlMetaObject::forClass(clsid, c.typeInfo, &staticMetaObject);
    }
    setClassMetaObject(classMeta);
    if (auto points = c.unknown.query<IConnectionPointContainer>()) {
        if (succeeded(points->FindConnectionPoint(IPropertyNotifySink::iid, c.notifyPoint.put())) && c.notifyPoint) {
            if (failed(c.notifyPoint->Advise(static_cast<IPropertyNotifySink*>(c.site.get()), &c.notifyCookie)))
                c.notifyPoint = nullptr;
        }
        if (c.typeInfo.hasEvents
            && succeeded(points->FindConnectionPoint(c.typeInfo.eventInterface, c.eventPoint.put())) && c.eventPoint) {
            c.sink = makeComObject<ControlEventSink>(c.container.get(), c.typeInfo.eventInterface);
            if (failed(c.eventPoint->Advise(c.sink.get(), &c.eventCookie))) {
                qCWarning(lcHosting) << "the control refused the event sink";
                c.eventPoint = nullptr;
                c.sink = nullptr;
            }
        }
    }

    // The widget takes the control's own size, then shows it in place. A size
    // no bitmap may have (a damaged stored extent) is not taken: the widget
    // keeps its own, and placing the control gives the control that size.
    QSize extent;
    if (succeeded(c.oleObject->GetExtent(&extent)) && extent.width() > 0 && extent.height() > 0) {
        const QSize pixels = pixelsFromHimetric(extent);
        if (Bitmap::sizeAllowed(pixels))
            resize(pixels);
        else
            qCWarning(lcHosting) << "the control's extent" << pixels << "is larger than a control may be; it keeps"
                                 << size();
    }
    const QRect place(QPoint(0, 0), size());
    hr = c.oleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, c.site.get(), 0, this, &place);
    if (failed(hr)) {
        clear();
        fail(hr, QStringLiteral("the control could not be shown in place (%1)").arg(hex(hr)));
        return false;
    }
    if (control_ && control_->inPlace) {
        QWidget* window = nullptr;
        if (succeeded(control_->inPlace->GetWindow(&window)) && window) {
            control_->window = window;
            if (!tabStop_) window->setFocusPolicy(Qt::FocusPolicy(window->focusPolicy() & ~Qt::TabFocus));
            setFocusProxy(window);
            // The control may destroy its window on its own (deactivated by a verb).
            control_->windowGone = connect(window, &QObject::destroyed, this, [this] { setFocusProxy(nullptr); });
        }
    }
    updateGeometry();
    update();
    return control_ != nullptr;
}

void ControlWidget::clear()
{
    if (!control_) return;
    // Taken out first: whatever the control calls back while it closes finds no control.
    std::unique_ptr<Control> c = std::move(control_);
    disconnect(c->windowGone);
    setFocusProxy(nullptr);
    if (c->eventPoint) c->eventPoint->Unadvise(c->eventCookie);
    if (c->notifyPoint) c->notifyPoint->Unadvise(c->notifyCookie);
    if (c->sink) c->sink->detach();
    if (c->oleObject) {
        c->oleObject->Close();
        c->oleObject->SetClientSite(nullptr);
    }
    if (c->site) c->site->detach();
    c.reset();
    updateGeometry();
    update();
}

bool ControlWidget::isNull() const
{
    return !control_;
}

CLSID ControlWidget::classId() const
{
    return clsid_;
}

QByteArray ControlWidget::save()
{
    const ComPtr<IStream> stream = createMemoryStream();
    if (!saveTo(stream.get())) return {};
    return streamBytes(stream.get());
}

bool ControlWidget::saveTo(IStream* stream)
{
    clearError();
    if (!control_ || !control_->persist) {
        fail(control_ ? E_NOINTERFACE : E_UNEXPECTED, QStringLiteral("there is no control that can be saved"));
        return false;
    }
    if (!stream) {
        fail(E_POINTER, QStringLiteral("there is no stream to save the control into"));
        return false;
    }
    syncControlRect();
    const HRESULT hr = control_->persist->Save(stream, true);
    if (failed(hr)) {
        fail(hr, QStringLiteral("the control could not save itself (%1)").arg(hex(hr)));
        return false;
    }
    return true;
}

void ControlWidget::setTabStop(bool tabStop)
{
    tabStop_ = tabStop;
    // The Tab key asks the control's window, to which the widget hands its focus.
    // A window that takes no focus at all stays so.
    const auto withTab = [tabStop](Qt::FocusPolicy policy) {
        if (policy == Qt::NoFocus) return policy;
        return Qt::FocusPolicy(tabStop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus);
    };
    setFocusPolicy(withTab(focusPolicy()));
    if (control_ && control_->window) control_->window->setFocusPolicy(withTab(control_->window->focusPolicy()));
}

// Properties ----------------------------------------------------------------

bool ControlWidget::isExtendedProperty(const QString& name)
{
    for (const char* extended : {"Visible", "Left", "Top", "Width", "Height", "Index"}) {
        if (name.compare(QLatin1String(extended), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

bool ControlWidget::readExtended(const QString& name, QVariant* value) const
{
    auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Visible"))
        *value = parentWidget() ? isVisibleTo(parentWidget()) : isVisible();
    else if (is("Left"))
        *value = x();
    else if (is("Top"))
        *value = y();
    else if (is("Width"))
        *value = width();
    else if (is("Height"))
        *value = height();
    else if (is("Index"))
        *value = index_;
    else
        return false;
    return true;
}

bool ControlWidget::writeExtended(const QString& name, const QVariant& value)
{
    auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Visible")) {
        if (!value.canConvert<bool>()) {
            fail(DISP_E_TYPEMISMATCH, QStringLiteral("Visible takes a boolean"));
            return false;
        }
        setVisible(value.toBool());
        return true;
    }
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok) {
        fail(DISP_E_TYPEMISMATCH, QStringLiteral("%1 takes a number").arg(name));
        return false;
    }
    if (is("Left")) {
        move(number, y());
    } else if (is("Top")) {
        move(x(), number);
    } else if (is("Width") || is("Height")) {
        const QSize wanted = is("Width") ? QSize(number, height()) : QSize(width(), number);
        if (number < 0 || (!wanted.isEmpty() && !Bitmap::sizeAllowed(wanted))) {
            fail(CTL_E_INVALIDPROPERTYVALUE, QStringLiteral("Invalid property value"));
            return false;
        }
        resize(wanted);
        syncControlRect();
    } else {
        setIndex(number);
    }
    return true;
}

QVariant ControlWidget::property(const char* name) const
{
    return property(QString::fromUtf8(name));
}

QVariant ControlWidget::property(const QString& name) const
{
    clearError();
    QVariant value;
    if (readExtended(name, &value)) return value;
    const QByteArray qtName = name.toUtf8();
    if (metaObject()->indexOfProperty(qtName.constData()) >= 0) return QObject::property(qtName.constData());
    return readProperty(name, DISPID_UNKNOWN);
}

bool ControlWidget::setProperty(const char* name, const QVariant& value)
{
    return setProperty(QString::fromUtf8(name), value);
}

bool ControlWidget::setProperty(const QString& name, const QVariant& value)
{
    clearError();
    if (isExtendedProperty(name)) return writeExtended(name, value);
    const QByteArray qtName = name.toUtf8();
    const int index = metaObject()->indexOfProperty(qtName.constData());
    if (index < 0) return writeProperty(name, DISPID_UNKNOWN, value);
    if (!metaObject()->property(index).isWritable()) {
        // A control's read-only property (hWnd) says so in the control's own words.
        if (control_ && control_->typeInfo.property(name)) return writeProperty(name, DISPID_UNKNOWN, value);
        fail(DISP_E_MEMBERNOTFOUND, QStringLiteral("the property %1 cannot be set").arg(name));
        return false;
    }
    const bool written = QObject::setProperty(qtName.constData(), value);
    if (lastError_.isError()) return false;
    if (!written) {
        fail(DISP_E_TYPEMISMATCH, QStringLiteral("the property %1 cannot take a %2")
                                      .arg(name, QString::fromLatin1(value.metaType().name())));
        return false;
    }
    return true;
}

QVariant ControlWidget::dynamicCall(const QString& name, const QVariantList& arguments)
{
    return call(name, DISPID_UNKNOWN, arguments);
}

QVariant ControlWidget::propertyById(DISPID id) const
{
    return readProperty(QString(), id);
}

bool ControlWidget::setPropertyById(DISPID id, const QVariant& value)
{
    return writeProperty(QString(), id, value);
}

QVariant ControlWidget::callById(DISPID id, const QVariantList& arguments)
{
    return call(QString(), id, arguments);
}

// The three calls reach the control by name when `name` is given, else by `id`.
QVariant ControlWidget::readProperty(const QString& name, DISPID id) const
{
    clearError();
    const QString shown = name.isEmpty() && control_ ? control_->typeInfo.memberName(id) : name;
    if (!control_ || !control_->dispatch) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    Variant result;
    ExcepInfo excep;
    const HRESULT hr = name.isEmpty() ? getProperty(control_->dispatch.get(), id, result, &excep)
                                      : getProperty(control_->dispatch.get(), name, result, &excep);
    if (failed(hr)) {
        fail(hr, excep, QStringLiteral("the control has no property %1 that can be read (%2)").arg(shown, hex(hr)));
        return {};
    }
    return toQVariant(result);
}

bool ControlWidget::writeProperty(const QString& name, DISPID id, const QVariant& value)
{
    clearError();
    const QString shown = name.isEmpty() && control_ ? control_->typeInfo.memberName(id) : name;
    if (!control_ || !control_->dispatch) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return false;
    }
    const ControlTypeInfo::Property* target =
        name.isEmpty() ? control_->typeInfo.property(id) : control_->typeInfo.property(name);
    Variant converted;
    const HRESULT conversion = target ? toVariantFor(value, target->type, target->typeName, &converted)
                                      : toVariantFor(value, VT_EMPTY, QString(), &converted);
    if (conversion == DISP_E_OVERFLOW) {
        fail(DISP_E_OVERFLOW, QStringLiteral("%1 does not fit the property %2").arg(value.toString(), shown));
        return false;
    }
    if (failed(conversion)) {
        fail(DISP_E_TYPEMISMATCH, QStringLiteral("a %1 cannot be passed to a control").arg(
                                      QString::fromLatin1(value.metaType().name())));
        return false;
    }
    ExcepInfo excep;
    const HRESULT hr = name.isEmpty() ? putProperty(control_->dispatch.get(), id, converted, &excep)
                                      : putProperty(control_->dispatch.get(), name, converted, &excep);
    if (failed(hr)) {
        fail(hr, excep, QStringLiteral("the control's property %1 could not be set (%2)").arg(shown, hex(hr)));
        return false;
    }
    return true;
}

QVariant ControlWidget::call(const QString& name, DISPID id, const QVariantList& arguments)
{
    clearError();
    if (!control_ || !control_->dispatch) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return {};
    }
    HRESULT hr = S_OK;
    if (!name.isEmpty()) {
        hr = control_->dispatch->GetIDsOfNames(name, &id);
        if (failed(hr)) {
            fail(hr, QStringLiteral("the control has no method %1").arg(name));
            return {};
        }
    }
    const QString shown = name.isEmpty() ? control_->typeInfo.memberName(id) : name;
    const ControlTypeInfo::Method* method = control_->typeInfo.method(id);
    DispParams params;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QVariant& argument = arguments.at(i);
        const ControlTypeInfo::Parameter* parameter =
            method && std::size_t(i) < method->parameters.size() ? &method->parameters[std::size_t(i)] : nullptr;
        Variant converted;
        const HRESULT conversion = parameter
                                       ? toVariantFor(argument, parameter->baseType(), parameter->typeName, &converted)
                                       : toVariantFor(argument, VT_EMPTY, QString(), &converted);
        if (conversion == DISP_E_OVERFLOW) {
            fail(DISP_E_OVERFLOW,
                 QStringLiteral("%1 does not fit argument %2 of %3").arg(argument.toString()).arg(i + 1).arg(shown));
            return {};
        }
        if (failed(conversion)) {
            fail(DISP_E_TYPEMISMATCH, QStringLiteral("a %1 cannot be passed to a control").arg(
                                          QString::fromLatin1(argument.metaType().name())));
            return {};
        }
        params.args.push_back(converted);
    }
    Variant result;
    ExcepInfo excep;
    hr = callMethod(control_->dispatch.get(), id, params, &result, &excep);
    if (failed(hr)) {
        fail(hr, excep, QStringLiteral("the call of %1 failed (%2)").arg(shown, hex(hr)));
        return {};
    }
    return toQVariant(result);
}

const ControlError& ControlWidget::lastError() const
{
    return lastError_;
}

void ControlWidget::clearError() const
{
    lastError_ = {};
}

void ControlWidget::fail(HRESULT result, const QString& description) const
{
    lastError_ = {result, result, QString(), description};
    qCDebug(lcHosting) << "control call failed:" << hex(result) << description;
    emit const_cast<ControlWidget*>(this)->exception(result, QString(), description);
}

void ControlWidget::fail(HRESULT result, const ExcepInfo& excep, const QString& fallback) const
{
    if (result != DISP_E_EXCEPTION) {
        fail(result, fallback);
        return;
    }
    lastError_ = {result, excep.scode, excep.source, excep.description};
    qCDebug(lcHosting) << "control raised" << hex(excep.scode) << excep.description;
    emit const_cast<ControlWidget*>(this)->exception(excep.scode, excep.source, excep.description);
}

ComPtr<IDispatch> ControlWidget::dispatch() const
{
    return control_ ? control_->dispatch : ComPtr<IDispatch>();
}

ComPtr<IUnknown> ControlWidget::controlUnknown() const
{
    return control_ ? control_->unknown : ComPtr<IUnknown>();
}

QWidget* ControlWidget::controlWindow() const
{
    return control_ ? control_->window.data() : nullptr;
}

// Extended properties and ambients --------------------------------------------

int ControlWidget::index() const
{
    return index_;
}

void ControlWidget::setIndex(int index)
{
    index_ = index;
}

QRect ControlWidget::geometryTwips() const
{
    const QRect g = geometry();
    return {twipsFromPixels(g.x()), twipsFromPixels(g.y()), twipsFromPixels(g.width()),
            twipsFromPixels(g.height())};
}

void ControlWidget::setGeometryTwips(const QRect& twips)
{
    setGeometry(pixelsFromTwips(twips.x()), pixelsFromTwips(twips.y()), pixelsFromTwips(twips.width()),
                pixelsFromTwips(twips.height()));
    syncControlRect();
}

std::uint32_t ControlWidget::ambientBackColor() const
{
    return ambientBackColor_;
}

void ControlWidget::setAmbientBackColor(std::uint32_t oleColor)
{
    ambientBackColor_ = oleColor;
    notifyAmbientChange(DISPID_AMBIENT_BACKCOLOR);
}

bool ControlWidget::userMode() const
{
    return userMode_;
}

void ControlWidget::setUserMode(bool userMode)
{
    userMode_ = userMode;
    notifyAmbientChange(DISPID_AMBIENT_USERMODE);
}

QString ControlWidget::displayName() const
{
    return displayName_.isEmpty() ? objectName() : displayName_;
}

void ControlWidget::setDisplayName(const QString& name)
{
    displayName_ = name;
    notifyAmbientChange(DISPID_AMBIENT_DISPLAYNAME);
}

void ControlWidget::notifyAmbientChange(DISPID id)
{
    if (control_ && control_->oleControl) control_->oleControl->OnAmbientPropertyChange(id);
    update();
    if (controlWindow()) controlWindow()->update();
}

void ControlWidget::setPropertyFrameHandler(std::function<bool(ControlWidget&)> handler)
{
    propertyFrameHandler_ = std::move(handler);
}

bool ControlWidget::doVerb(int verb)
{
    clearError();
    if (!control_) {
        fail(OLE_E_NOTRUNNING, QStringLiteral("there is no control"));
        return false;
    }
    const QRect place(QPoint(0, 0), size());
    const HRESULT hr = control_->oleObject->DoVerb(verb, control_->site.get(), 0, this, &place);
    if (failed(hr)) {
        fail(hr, QStringLiteral("the control could not carry out verb %1 (%2)").arg(verb).arg(hex(hr)));
        return false;
    }
    return true;
}

// Drawing and size ---------------------------------------------------------------

QPicture ControlWidget::metafile() const
{
    QPicture picture;
    if (!control_ || !control_->view || !Bitmap::sizeAllowed(size())) return picture;
    QPainter painter(&picture);
    control_->view->Draw(DVASPECT_CONTENT, painter, QRect(QPoint(0, 0), size()), true);
    painter.end();
    return picture;
}

QImage ControlWidget::grabControl() const
{
    if (!control_ || !control_->view || !Bitmap::sizeAllowed(size())) return {};
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    control_->view->Draw(DVASPECT_CONTENT, painter, image.rect(), false);
    painter.end();
    return image;
}

QSize ControlWidget::sizeHint() const
{
    QSize extent;
    if (control_ && succeeded(control_->oleObject->GetExtent(&extent)) && extent.isValid()) {
        const QSize pixels = pixelsFromHimetric(extent);
        if (Bitmap::sizeAllowed(pixels)) return pixels;
    }
    return QWidget::sizeHint();
}

void ControlWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!inPosRectChange_) syncControlRect();
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    // A control in place paints its own window; one without a window is drawn here.
    if (!control_ || control_->window || !control_->view) return;
    QPainter painter(this);
    control_->view->Draw(DVASPECT_CONTENT, painter, rect(), false);
}

// Extents are in HIMETRIC units (1/100 mm), converted at the screen's resolution.
QSize ControlWidget::pixelsFromHimetric(const QSize& himetric) const
{
    return {himetricToPixels(himetric.width(), logicalDpiX()), himetricToPixels(himetric.height(), logicalDpiY())};
}

QSize ControlWidget::himetricFromPixels(const QSize& pixels) const
{
    return {pixelsToHimetric(pixels.width(), logicalDpiX()), pixelsToHimetric(pixels.height(), logicalDpiY())};
}

// Keeps the control's extent and place in step with the widget's size. A
// hidden widget gets no resize event, so the callers that change the size
// call this themselves too.
void ControlWidget::syncControlRect()
{
    if (!control_ || !control_->oleObject) return;
    const QSize pixels = size();
    QSize extent;
    // Compared in pixels, so the rounding of a stored extent never changes it.
    if (succeeded(control_->oleObject->GetExtent(&extent)) && pixelsFromHimetric(extent) != pixels)
        control_->oleObject->SetExtent(himetricFromPixels(pixels));
    if (control_ && control_->inPlace) control_->inPlace->SetObjectRects(QRect(QPoint(0, 0), pixels));
}

// Calls from the site -------------------------------------------------------------

// The control asks for a new size (an autosizing control fitting its
// content). The control always fills the widget from its corner, so only the
// size is taken: the widget resizes itself and gives the control its place.
void ControlWidget::onPosRectChange(const QRect& rect)
{
    if (!control_ || rect.width() < 0 || rect.height() < 0) return;
    if (!rect.isEmpty() && !Bitmap::sizeAllowed(rect.size())) {
        qCWarning(lcHosting) << "the control asked for a size no control may have:" << rect.size();
        return;
    }
    inPosRectChange_ = true;
    resize(rect.size());
    inPosRectChange_ = false;
    syncControlRect();
    updateGeometry();
}

void ControlWidget::onEnableModeless(bool enable)
{
    emit modalStateChanged(!enable);
}

HRESULT ControlWidget::onShowPropertyFrame()
{
    if (!propertyFrameHandler_) return E_NOTIMPL;
    return propertyFrameHandler_(*this) ? S_OK : E_FAIL;
}

void ControlWidget::onPropertyChanged(DISPID id)
{
    emit propertyChanged(id, control_ ? control_->typeInfo.memberName(id) : QString());
}

void ControlWidget::raiseEventSignal(ControlEventArgs& args)
{
    if (classMeta_ && !hasOwnMetaObject()) classMeta_->emitEvent(*this, args);
}

void ControlWidget::onControlEvent(DISPID id, DispParams& params)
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

    // A handler may destroy this widget; the control's arguments live on in `params`.
    const QPointer<ControlWidget> self(this);
    emit controlEvent(name, args);
    if (self) raiseEventSignal(args);
    if (id == DISPID_CLICK && self) emit clicked();

    for (qsizetype i = 0; i < args.count(); ++i) {
        const auto& a = args.at(i);
        if (!a.byRef || !a.changed) continue;
        bool ok = false;
        const int value = a.value.toInt(&ok);
        if (!ok || value < std::numeric_limits<std::int16_t>::min()
            || value > std::numeric_limits<std::int16_t>::max()) {
            qCWarning(lcHosting) << "event" << name << "argument" << a.name << "cannot take" << a.value;
            continue;
        }
        *params.args[std::size_t(i)].i2Ref() = static_cast<std::int16_t>(value);
    }
}

} // namespace platform
