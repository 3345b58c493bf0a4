#pragma once

#include "platform/automation/typelib.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace platform {

// What a host reads from a control's class description once, when it creates
// the control: the class's name, the default source interface that its
// events arrive on with each event's arguments, the default interface's
// properties and methods with their types, and the enumerations those name.
// Members keep the order of the type library.
struct ControlTypeInfo {
    struct Parameter {
        QString name;
        VarType type = VT_EMPTY; // with VT_BYREF for an argument the host may change
        QString typeName;        // a named type ("enumSuit", "OLE_XPOS_PIXELS"), or empty
        bool byRef() const { return (type & VT_BYREF) != 0; }
        VarType baseType() const { return VarType(type & ~VT_BYREF); }
    };
    struct Event {
        DISPID id = DISPID_UNKNOWN;
        QString name;
        std::vector<Parameter> parameters;
    };
    struct Property {
        DISPID id = DISPID_UNKNOWN;
        QString name;
        VarType type = VT_EMPTY;
        QString typeName;
        std::uint16_t flags = 0; // MemberFlags
        // Marked read-only in the type library, or the stock hWnd, which the
        // control framework never lets a host set.
        bool readOnly() const { return (flags & MEMBERFLAG_READONLY) || id == DISPID_HWND; }
    };
    struct Method {
        DISPID id = DISPID_UNKNOWN;
        QString name;
        std::vector<Parameter> parameters;
        VarType returnType = VT_EMPTY;
        QString returnTypeName;
        std::uint16_t flags = 0;
    };
    struct Enumeration {
        QString name;
        std::vector<std::pair<QString, std::int32_t>> constants;
    };

    QString className;
    Guid classId;
    bool hasEvents = false;
    IID eventInterface;
    std::vector<Event> events;
    std::vector<Property> properties;
    std::vector<Method> methods;
    std::vector<Enumeration> enumerations;
    std::map<DISPID, QString> memberNames;

    const Event* event(DISPID id) const;
    const Property* property(DISPID id) const;
    // By name, as the control's dispatch interface compares names: in any case.
    const Property* property(const QString& name) const;
    const Method* method(DISPID id) const;
    const Enumeration* enumeration(const QString& name) const;
    QString memberName(DISPID id) const;
};

// Reads it through IProvideClassInfo: the class's implemented interface marked
// default and source gives the events, the one marked default only the
// properties, methods and member names. A control without class information
// has no events; its members come from its dispatch's own type information
// if it has any.
ControlTypeInfo readControlTypeInfo(IUnknown* control);
// The same from a class's own description, as a type library holds it.
ControlTypeInfo readClassTypeInfo(ITypeInfo* classInfo);

// The description of the class `clsid`, read from `control`, a control of
// the class, the first time it is asked for and then shared by every
// control of the class for the life of the process: a hand of 52 cards
// reads its class's description once and holds it once. A null class id is
// read each time and shared by none.
std::shared_ptr<const ControlTypeInfo> classTypeInfo(const CLSID& clsid, IUnknown* control);

} // namespace platform
