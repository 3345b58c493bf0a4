#pragma once

#include "platform/automation/typelib.h"

#include <QString>

#include <map>
#include <vector>

namespace platform {

// What a host reads from a control's class description once, when it creates
// the control: the default source interface that its events arrive on, each
// event's name and arguments, and the names of the default interface's
// members (to name a changed property).
struct ControlTypeInfo {
    struct Parameter {
        QString name;
        VarType type = VT_EMPTY; // with VT_BYREF for an argument the host may change
        bool byRef() const { return (type & VT_BYREF) != 0; }
    };
    struct Event {
        QString name;
        std::vector<Parameter> parameters;
    };

    bool hasEvents = false;
    IID eventInterface;
    std::map<DISPID, Event> events;
    std::map<DISPID, QString> memberNames;

    const Event* event(DISPID id) const;
    QString memberName(DISPID id) const;
};

// Reads it through IProvideClassInfo: the class's implemented interface marked
// default and source gives the events, the one marked default only the member
// names. A control without class information has no events; its member names
// come from its dispatch's own type information if it has any.
ControlTypeInfo readControlTypeInfo(IUnknown* control);

} // namespace platform
