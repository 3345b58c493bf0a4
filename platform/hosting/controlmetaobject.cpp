/*
 * Turns a control class's type information into a Qt meta-object, so its events become signals,
 * its methods slots and its properties Qt properties of the hosting ControlWidget, and routes Qt's
 * meta-calls on them back to the widget by DISPID. forClass builds each class once and caches it
 * by class id for the life of the process. Below each class it stacks placeholder slots covering
 * every earlier class's methods, so no two classes share a method index; metacall removes them
 * again and refuses ids outside its own class.
 */
#include "controlmetaobject.h"

#include "controleventargs.h"
#include "controlwidget.h"
#include "hostinglog.h"
#include "variantconversion.h"

#include <unordered_map>

namespace platform {

namespace {

template <class T>
QtType typeOf()
{
    const QMetaType type = QMetaType::fromType<T>();
    return {QByteArray(type.name()), type};
}

// Fills `types` and `byRef` in step with the arguments; since qtTypeFor gives a '&' name only to a
// by-reference VT_I2, only such short arguments are flagged for write-back, and a by-reference
// VT_I4, say, is not.
std::vector<MetaObjectBuilder::Argument> argumentsOf(const std::vector<ControlTypeInfo::Parameter>& parameters,
                                                     std::vector<QMetaType>* types, std::vector<bool>* byRef)
{
    std::vector<MetaObjectBuilder::Argument> arguments;
    for (const auto& p : parameters) {
        const QtType t = qtTypeFor(VarType(p.type), p.typeName);
        arguments.push_back({t.name, t.metaType, p.name.toUtf8()});
        types->push_back(t.metaType);
        byRef->push_back(p.byRef() && t.name.endsWith('&'));
    }
    return arguments;
}

using ClassCache = std::unordered_map<Guid, const ControlMetaObject*, GuidHash>;

ClassCache& cache()
{
    // Never destroyed: connections and meta-method handles may refer to a
    // class's members until the very end of the process.
    static auto* classes = new ClassCache;
    return *classes;
}

// Qt keeps a connection's method index in 16 bits; the classes' methods,
// each class's at indexes of its own, stay well below that.
constexpr int maxMethodIndex = 0x7FFF;

// The placeholders below the classes made so far: the top of their chain
// (the superclass of the next class), how many methods the chain holds, and
// the methods of the last class made, which the next class's placeholders
// cover.
struct Placeholders {
    const QMetaObject* top = nullptr;
    int below = 0;
    int lastClassMethods = 0;
};

Placeholders& placeholders()
{
    static Placeholders state;
    return state;
}

} // namespace

// A by-reference VT_I2 becomes "short&" with short's meta type, VT_I4 named OLE_COLOR becomes uint
// and other VT_I4 int, a dispatch named Picture or IPictureDisp becomes ComPtr<IPicture>, and any
// type not listed becomes QVariant.
QtType qtTypeFor(VarType type, const QString& typeName)
{
    const bool byRef = type & VT_BYREF;
    switch (VarType(type & ~VT_BYREF)) {
    case VT_I2: return byRef ? QtType{"short&", QMetaType::fromType<short>()} : typeOf<short>();
    case VT_I4: return typeName == QLatin1String("OLE_COLOR") ? typeOf<uint>() : typeOf<int>();
    case VT_ERROR: return typeOf<int>();
    case VT_BOOL: return typeOf<bool>();
    case VT_UI1: return typeOf<uchar>();
    case VT_BSTR: return typeOf<QString>();
    case VT_DISPATCH:
        if (typeName == QLatin1String("Picture") || typeName == QLatin1String("IPictureDisp"))
            return typeOf<ComPtr<IPicture>>();
        return typeOf<ComPtr<IDispatch>>();
    case VT_UNKNOWN: return typeOf<ComPtr<IUnknown>>();
    default: return typeOf<QVariant>();
    }
}

const ControlMetaObject* ControlMetaObject::find(const CLSID& clsid)
{
    const auto& classes = cache();
    const auto it = classes.find(clsid);
    return it == classes.end() ? nullptr : it->second;
}

const ControlMetaObject* ControlMetaObject::forClass(const CLSID& clsid, std::shared_ptr<const ControlTypeInfo> shared,
                                                     const QMetaObject* superClass)
{
    if (const ControlMetaObject* known = find(clsid)) return known;
    const ControlTypeInfo& info = *shared;
    // A null class id or a class with no members gets no meta-object and is not cached.
    if (clsid.isNull() || (info.properties.empty() && info.methods.empty() && info.events.empty())) return nullptr;

    Placeholders& below = placeholders();
    if (!below.top) below.top = superClass;
    Q_ASSERT(superClass == &ControlWidget::staticMetaObject);
    const int ownMethods = int(info.events.size() + info.methods.size());
    // Each class sits above placeholders for every class made before it: with A (5 methods), B (3)
    // and C (4) made in turn, A gets 0, B 5 and C 8 placeholders.
    const int placeholderCount = below.below + below.lastClassMethods;
    // A refused class changes no shared state and is not cached.
    if (superClass->methodCount() + placeholderCount + ownMethods > maxMethodIndex) {
        static bool warned = false;
        if (!warned)
            qCWarning(lcHosting) << "too many control classes in one process to give their members to Qt; the"
                                 << "members of" << info.className << "and of later classes are reached by name only";
        warned = true;
        return nullptr;
    }

    auto* result = new ControlMetaObject;
    result->info_ = std::move(shared);
    const ControlTypeInfo& own = *result->info_;
    // A new layer with one private slot per method of the last class made goes on top of the
    // chain: B's layer holds 5 slots over the widget, C's 3 more over B's.
    if (below.lastClassMethods > 0) {
        MetaObjectBuilder spacer(superClass->className(), below.top);
        for (int i = 0; i < below.lastClassMethods; ++i) spacer.addPrivateSlot("_q_memberOfAnotherClass");
        result->placeholders_ = spacer.build();
        below.top = result->placeholders_->metaObject();
        below.below = placeholderCount;
    }
    result->placeholderCount_ = placeholderCount;
    below.lastClassMethods = ownMethods;
    MetaObjectBuilder builder(superClass->className(), below.top);
    // Signals are added before slots: metacall and emitEvent take indexes below the event count as
    // events and the rest as methods.
    for (const auto& event : own.events) {
        Member signal{event.id, {}, {}, {}};
        builder.addSignal(event.name.toUtf8(), argumentsOf(event.parameters, &signal.arguments, &signal.byRef));
        result->signalList_.push_back(std::move(signal));
    }
    for (const auto& method : own.methods) {
        Member slot{method.id, {}, {}, {}};
        auto arguments = argumentsOf(method.parameters, &slot.arguments, &slot.byRef);
        MetaObjectBuilder::Argument returned;
        if (method.returnType != VT_EMPTY) {
            const QtType t = qtTypeFor(method.returnType, method.returnTypeName);
            returned = {t.name, t.metaType, {}};
            slot.result = t.metaType;
        }
        builder.addSlot(method.name.toUtf8(), std::move(arguments), returned);
        result->slotList_.push_back(std::move(slot));
    }
    for (const auto& property : own.properties) {
        // The host's own extended properties never reach a control.
        if (ControlWidget::isExtendedProperty(property.name)) continue;
        const ControlTypeInfo::Enumeration* enumeration = own.enumeration(property.typeName);
        // Every property holds a QVariant; one typed by a known enumeration is declared by that
        // enumeration's name and flagged as an enum.
        builder.addProperty(property.name.toUtf8(), enumeration ? property.typeName.toUtf8() : "QVariant",
                            QMetaType::fromType<QVariant>(), enumeration != nullptr, -1, !property.readOnly());
        result->properties_.push_back({property.id, enumeration});
    }
    for (const auto& enumeration : own.enumerations) {
        std::vector<std::pair<QByteArray, int>> constants;
        for (const auto& [name, value] : enumeration.constants) constants.emplace_back(name.toUtf8(), value);
        builder.addEnumeration(enumeration.name.toUtf8(), std::move(constants));
    }
    result->meta_ = builder.build();
    cache().emplace(clsid, result);
    return result;
}

int ControlMetaObject::metacall(ControlWidget& widget, QMetaObject::Call call, int id, void** argv) const
{
    const int signalCount = int(signalList_.size());
    const int methodCount = signalCount + int(slotList_.size());
    const int propertyCount = int(properties_.size());
    const bool methodCall =
        call == QMetaObject::InvokeMetaMethod || call == QMetaObject::RegisterMethodArgumentMetaType;
    // Only method ids count the placeholders, as the spacer layers add slots and no properties.
    // After this, 0 is this class's first event and a negative id is an earlier class's member.
    if (methodCall) id -= placeholderCount_;
    switch (call) {
    case QMetaObject::InvokeMetaMethod:
        if (id < 0 || id >= methodCount) {
            qCWarning(lcHosting).noquote()
                << QStringLiteral("a call of a member of another control class than %1 reached a widget that now "
                                  "hosts a %1; it is not made (a connection made before the widget's control was "
                                  "replaced)")
                       .arg(info_->className);
            // For C, a connection to A's method 2 arrives as 2 - 8 = -6 and is dropped; an id past
            // this class's methods is handed back less its method count.
            return id < 0 ? -1 : id - methodCount;
        }
        if (id < signalCount) QMetaObject::activate(&widget, metaObject(), id, argv);
        else callMethod(widget, slotList_[std::size_t(id - signalCount)], argv);
        return -1;
    case QMetaObject::RegisterMethodArgumentMetaType:
        if (id < 0) {
            *static_cast<QMetaType*>(argv[0]) = QMetaType();
            return -1;
        }
        if (id < methodCount) {
            const Member& m =
                id < signalCount ? signalList_[std::size_t(id)] : slotList_[std::size_t(id - signalCount)];
            // argv[1] holds the argument's position and argv[0] receives its type; a position out
            // of range gets an invalid type.
            const int argument = *static_cast<int*>(argv[1]);
            *static_cast<QMetaType*>(argv[0]) = argument >= 0 && std::size_t(argument) < m.arguments.size()
                ? m.arguments[std::size_t(argument)]
                : QMetaType();
        }
        return id - methodCount;
    case QMetaObject::ReadProperty:
        if (id < propertyCount) *static_cast<QVariant*>(argv[0]) = widget.propertyById(properties_[std::size_t(id)].id);
        return id - propertyCount;
    case QMetaObject::WriteProperty:
        if (id < propertyCount) writeProperty(widget, properties_[std::size_t(id)], argv);
        return id - propertyCount;
    case QMetaObject::ResetProperty:
    case QMetaObject::BindableProperty:
    case QMetaObject::RegisterPropertyMetaType: return id - propertyCount;
    default: return id;
    }
}

void ControlMetaObject::writeProperty(ControlWidget& widget, const Property& property, void** argv) const
{
    QVariant value = *static_cast<const QVariant*>(argv[0]);
    // A constant's name, as Qt's tools write an enumeration's value, is its number.
    if (property.enumeration
        && (value.metaType() == QMetaType::fromType<QString>()
            || value.metaType() == QMetaType::fromType<QByteArray>())) {
        // Text is matched exactly, case included: a constant named Left worth 1 is written as 1,
        // and text matching no constant goes to the control unchanged.
        const QString key = value.toString();
        for (const auto& [name, number] : property.enumeration->constants) {
            if (name == key) {
                value = number;
                break;
            }
        }
    }
    if (!widget.setPropertyById(property.id, value)) {
        // QMetaProperty::write, and with it QObject::setProperty, answers what
        // the call leaves here: false for a value the control refused.
        if (argv[2]) *static_cast<int*>(argv[2]) = 0;
    }
}

// argv[0] is the return slot and argv[1...] point at values of each parameter's declared type. A
// non-QVariant result is converted and rebuilt in place; one that does not convert leaves the
// caller's value as it was.
void ControlMetaObject::callMethod(ControlWidget& widget, const Member& method, void** argv) const
{
    QVariantList arguments;
    for (std::size_t i = 0; i < method.arguments.size(); ++i)
        arguments.push_back(QVariant(method.arguments[i], argv[i + 1]));
    const QVariant result = widget.callById(method.id, arguments);
    if (!argv[0] || !method.result.isValid()) return;
    if (method.result == QMetaType::fromType<QVariant>()) {
        *static_cast<QVariant*>(argv[0]) = result;
        return;
    }
    QVariant converted = result;
    if (!converted.convert(method.result)) return;
    method.result.destruct(argv[0]);
    method.result.construct(argv[0], converted.constData());
}

void ControlMetaObject::emitEvent(ControlWidget& widget, ControlEventArgs& args) const
{
    std::size_t index = 0;
    while (index < signalList_.size() && signalList_[index].id != args.dispId()) ++index;
    // An event the type information did not list is not emitted.
    if (index == signalList_.size()) return;
    const Member& signal = signalList_[index];

    std::vector<QVariant> values;
    for (std::size_t i = 0; i < signal.arguments.size(); ++i) {
        QVariant v = args.value(qsizetype(i));
        // A missing or unconvertible argument is passed as its declared type's default value.
        if (!v.convert(signal.arguments[i])) v = QVariant(signal.arguments[i]);
        values.push_back(std::move(v));
    }
    // argv[0] stays null, as a signal returns nothing; the others point into `values`, so a slot
    // taking short& changes the value in place.
    std::vector<void*> argv(values.size() + 1, nullptr);
    for (std::size_t i = 0; i < values.size(); ++i) argv[i + 1] = values[i].data();
    QMetaObject::activate(&widget, metaObject(), int(index), argv.data());

    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!signal.byRef[i]) continue;
        // Only short arguments are flagged, so comparing as ints finds a handler's change: a
        // KeyAscii of 97 set to 0 is written back and marked changed.
        const int now = values[i].toInt();
        if (now != args.value(qsizetype(i)).toInt()) args.setValue(qsizetype(i), now);
    }
}

} // namespace platform
