#pragma once

#include "controltypeinfo.h"
#include "metaobjectbuilder.h"

#include <QByteArray>
#include <QMetaObject>
#include <QMetaType>

#include <memory>
#include <vector>

namespace platform {

class ControlEventArgs;
class ControlWidget;

// The Qt type that carries an automation type: short for a 16-bit integer,
// int for a 32-bit one, uint for a colour (OLE_COLOR), bool, QString, uchar,
// and the ComPtr of a picture, a dispatch or another object; a by-reference
// 16-bit integer is a short& (the type is short, the name says the
// reference). Anything else is carried as a QVariant.
struct QtType {
    QByteArray name;
    QMetaType metaType;
};
QtType qtTypeFor(VarType type, const QString& typeName);

// The Qt face of one control class, made from its type information: every
// property of its default interface becomes a Qt property (of type QVariant,
// so that whatever value a caller passes reaches the control, which accepts,
// converts or refuses it itself; one that takes an enumeration's constants
// is marked with that enumeration), every event a signal with typed
// arguments, every method a slot, and every enumeration the members name an
// enumeration of Qt's. ControlWidget answers Qt's calls for these members
// through it.
//
// Qt keeps a connection to a slot by the slot's index alone, and a widget
// may host controls of one class and then of another. So that an index
// never means two members, every class's methods get indexes of their own:
// below a class's members lie private placeholders, one for each method of
// the classes made before it (in superclasses of its own, which the class's
// member lists leave out). A call that reaches a widget through an index of
// another class than the one it hosts (a connection made while it hosted
// that class) is refused with a warning, never re-pointed at whatever the
// new class has there.
class ControlMetaObject {
public:
    // The meta-object of the class `clsid`, made from its description once
    // and kept for the life of the process (Qt's connections hold on to its
    // members); null for a class whose description names no member, or when
    // the classes already made have used up the method indexes Qt can hold
    // (a warning says so; such a class is reached by name only).
    static const ControlMetaObject* forClass(const CLSID& clsid, std::shared_ptr<const ControlTypeInfo> info,
                                             const QMetaObject* superClass);

    // The meta-object already made for the class `clsid`, or null.
    static const ControlMetaObject* find(const CLSID& clsid);

    const QMetaObject* metaObject() const { return meta_->metaObject(); }
    // The description it was made from.
    const ControlTypeInfo& typeInfo() const { return *info_; }

    // Answers a call of Qt's for the class's own members, `id` counted from
    // the first member past ControlWidget's own (placeholders included): the
    // result is what is left of `id` past them, negative when the call was
    // theirs. A method call for a placeholder, or past the class's members,
    // is another class's and is refused.
    int metacall(ControlWidget& widget, QMetaObject::Call call, int id, void** argv) const;

    // Emits the signal of the event that `args` carries; an argument the
    // control passes by reference and a receiver changed is written back
    // into `args`.
    void emitEvent(ControlWidget& widget, ControlEventArgs& args) const;

private:
    struct Member {
        DISPID id;
        std::vector<QMetaType> arguments;
        std::vector<bool> byRef;
        QMetaType result;
    };
    struct Property {
        DISPID id;
        const ControlTypeInfo::Enumeration* enumeration; // in *info_, or null
    };

    ControlMetaObject() = default;
    void writeProperty(ControlWidget& widget, const Property& property, void** argv) const;
    void callMethod(ControlWidget& widget, const Member& method, void** argv) const;

    std::shared_ptr<const ControlTypeInfo> info_;
    std::unique_ptr<DynamicMetaObject> placeholders_; // null for the first class
    int placeholderCount_ = 0;                        // methods below the class's own, past ControlWidget's
    std::unique_ptr<DynamicMetaObject> meta_;
    std::vector<Member> signalList_; // by the events' order
    std::vector<Member> slotList_;
    std::vector<Property> properties_;
};

} // namespace platform
