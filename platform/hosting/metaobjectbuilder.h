#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QMetaType>

#include <memory>
#include <utility>
#include <vector>

namespace platform {

// A Qt meta-object made at run time, with the tables it points to. It has
// no static call function: Qt reaches its members through the object's
// qt_metacall, which must answer for them.
class DynamicMetaObject {
public:
    const QMetaObject* metaObject() const { return &object_; }

private:
    friend class MetaObjectBuilder;
    DynamicMetaObject() = default;

    std::vector<uint> strings_;
    std::vector<uint> data_;
    std::vector<const QtPrivate::QMetaTypeInterface*> types_;
    QMetaObject object_{};
};

// Writes the tables of a meta-object in the layout moc writes them (content
// revision 10, which every Qt 6 reads): signals, then slots, then
// properties and enumerations. This is what a generic container needs to
// give a hosted object, known only at run time, the members Qt looks up by
// name: properties for QObject::property, signals for connect and SIGNAL(),
// slots for QMetaObject::invokeMethod.
class MetaObjectBuilder {
public:
    struct Argument {
        QByteArray type;    // as a signature spells it: "short", "short&", "QString"
        QMetaType metaType; // the type itself, without the reference
        QByteArray name;
    };

    MetaObjectBuilder(QByteArray className, const QMetaObject* superClass);

    // Each returns the member's index among those of its kind in this class.
    int addSignal(QByteArray name, std::vector<Argument> arguments);
    // A public slot returning `result` (void when its type is empty).
    int addSlot(QByteArray name, std::vector<Argument> arguments, Argument result = {});
    // A private slot without arguments or result: a member that takes a
    // place among the methods and offers nothing (the lists shown to people
    // leave private members out).
    int addPrivateSlot(QByteArray name);
    // A readable, designable property, writable unless `writable` is false.
    // `typeName` names an enumeration of this class for a property that
    // takes its constants; `notifySignal` is a signal's index, or -1.
    int addProperty(QByteArray name, QByteArray typeName, QMetaType metaType, bool isEnumeration = false,
                    int notifySignal = -1, bool writable = true);
    int addEnumeration(QByteArray name, std::vector<std::pair<QByteArray, int>> constants);

    int signalCount() const { return int(signalList_.size()); }
    int methodCount() const { return int(signalList_.size() + slotList_.size()); }
    int propertyCount() const { return int(properties_.size()); }

    std::unique_ptr<DynamicMetaObject> build() const;

private:
    struct Method {
        QByteArray name;
        std::vector<Argument> arguments;
        Argument result;
        bool isPrivate = false;
    };
    struct Property {
        QByteArray name;
        QByteArray typeName;
        QMetaType metaType;
        bool isEnumeration;
        int notifySignal;
        bool writable;
    };
    struct Enumeration {
        QByteArray name;
        std::vector<std::pair<QByteArray, int>> constants;
    };

    QByteArray className_;
    const QMetaObject* superClass_;
    std::vector<Method> signalList_;
    std::vector<Method> slotList_;
    std::vector<Property> properties_;
    std::vector<Enumeration> enumerations_;
};

} // namespace platform
