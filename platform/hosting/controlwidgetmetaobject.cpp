// ControlWidget's meta-object: its own, written here in moc's layout, and
// the hosted class's, which derives from it (ControlMetaObject), with the
// calls Qt makes through them.

#include "controlwidget.h"

#include "controlmetaobject.h"
#include "metaobjectlayout.h"

#include <QMetaMethod>

#include <cstddef>
#include <cstring>

namespace platform {

namespace {

using namespace metaobjectlayout;

// The widget's own meta-object: the class name, the property `index`, and
// the host's extended properties, each of type QVariant so that a value of
// any type reaches the widget's own checks. moc cannot write it, because
// metaObject() is the hosted class's; it is written as moc writes one, in
// tables Qt reads before any code of ours runs.
constexpr int ownPropertyCount = 7;
const char* const extendedPropertyNames[ownPropertyCount] = {nullptr, "Visible", "Left", "Top",
                                                             "Width", "Height",  "Index"};

struct ControlWidgetStrings {
    uint offsetsAndSizes[18];
    char text[67];
};
constexpr uint stringsStart = sizeof(ControlWidgetStrings::offsetsAndSizes);
// One string a line, its offset beside its length.
// clang-format off
constexpr ControlWidgetStrings controlWidgetStrings = {
    {stringsStart + 0,  23, // "platform::ControlWidget"
     stringsStart + 24, 0,  // ""
     stringsStart + 25, 5,  // "index"
     stringsStart + 31, 7,  // "Visible"
     stringsStart + 39, 4,  // "Left"
     stringsStart + 44, 3,  // "Top"
     stringsStart + 48, 5,  // "Width"
     stringsStart + 54, 6,  // "Height"
     stringsStart + 61, 5}, // "Index"
    "platform::ControlWidget\0\0index\0Visible\0Left\0Top\0Width\0Height\0Index"};
// clang-format on
static_assert(offsetof(ControlWidgetStrings, text) == stringsStart);

// `index` as moc writes an ordinary property; the extended ones readable,
// writable and scriptable, but neither designable nor stored: a form keeps
// a control's place in its own geometry.
constexpr uint indexPropertyFlags =
    propertyReadable | propertyWritable | propertyStdCppSet | propertyDesignable | propertyScriptable | propertyStored;
constexpr uint extendedPropertyFlags = propertyReadable | propertyWritable | propertyScriptable;
constexpr int propertyData = headerSize;
// The header's pairs, and one property a line.
// clang-format off
constexpr uint controlWidgetData[] = {
    contentRevision,
    0,                              // class name
    0, 0,                           // class information
    0, 0,                           // methods
    ownPropertyCount, propertyData, // properties
    0, 0,                           // enumerations
    0, 0,                           // constructors
    0,                              // flags
    0,                              // signals
    // properties: name, type, flags, notify signal, revision
    2, QMetaType::Int,      indexPropertyFlags,    noNotifySignal, 0,
    3, QMetaType::QVariant, extendedPropertyFlags, noNotifySignal, 0,
    4, QMetaType::QVariant, extendedPropertyFlags, noNotifySignal, 0,
    5, QMetaType::QVariant, extendedPropertyFlags, noNotifySignal, 0,
    6, QMetaType::QVariant, extendedPropertyFlags, noNotifySignal, 0,
    7, QMetaType::QVariant, extendedPropertyFlags, noNotifySignal, 0,
    8, QMetaType::QVariant, extendedPropertyFlags, noNotifySignal, 0,
    0 // end of data
};
// clang-format on
static_assert(std::size(controlWidgetData) == std::size_t(headerSize + ownPropertyCount * intsPerProperty + 1));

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
    case QMetaObject::RegisterPropertyMetaType: return true;
    default: return false;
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
    return metaObject() != (classMeta_ ? classMeta_->metaObject() : &staticMetaObject) && !QObject::d_ptr->metaObject;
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

void ControlWidget::raiseEventSignal(ControlEventArgs& args)
{
    if (classMeta_ && !hasOwnMetaObject()) classMeta_->emitEvent(*this, args);
}

} // namespace platform
