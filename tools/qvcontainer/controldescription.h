#pragma once

#include "platform/automation/typelib.h"

#include <QString>

#include <utility>
#include <vector>

namespace platform {
struct IUnknown;
}

namespace qvcontainer {

// One property of a control's default dispatch interface, as its class
// description gives it. An enumerated property carries its constants
// (name, value) in the order the type library lists them.
struct PropertyDescription {
    QString name;
    platform::DISPID id = platform::DISPID_UNKNOWN;
    platform::VarType type = platform::VT_EMPTY;
    QString typeName; // "enumSuit", "OLE_COLOR", "Picture", … or empty
    std::vector<std::pair<QString, int>> constants;

    bool isEnumeration() const { return !constants.empty(); }
    bool isObject() const { return type == platform::VT_DISPATCH || type == platform::VT_UNKNOWN; }
};

struct MethodDescription {
    QString name;
    platform::DISPID id = platform::DISPID_UNKNOWN;
    std::vector<platform::ParamDesc> parameters;
};

// What a container shows of a control: its class name and the members of its
// default interface. Empty (with `error` saying why) for an object that
// offers no class information.
struct ControlDescription {
    QString className;
    std::vector<PropertyDescription> properties;
    std::vector<MethodDescription> methods;
    QString error;

    const PropertyDescription* property(const QString& name) const;
};

// Reads it through IProvideClassInfo and the class's type library.
ControlDescription describeControl(platform::IUnknown* control);

} // namespace qvcontainer
