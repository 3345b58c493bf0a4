#pragma once

#include "platform/hosting/controltypeinfo.h"

#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <vector>

namespace controlclass {

// One control class of a type library as a typed Qt class of C++: what the
// generated header declares and its source defines. Every name is a valid
// C++ identifier that is no reserved one (no leading underscore before a
// capital, no double underscore, no keyword) and that hides nothing of
// platform::ControlWidget, QWidget or QObject; the type library's own names
// stay what Qt sees (the Q_PROPERTY names) wherever they can.
struct ClassModel {
    struct Enumeration {
        QString name; // as C++ and Q_ENUM name it
        QString typeLibraryName;
        std::vector<std::pair<QString, std::int32_t>> constants; // C++ names
    };
    struct Property {
        platform::DISPID id;
        QString name; // the Q_PROPERTY's: the type library's
        QString type; // C++ type
        QString getter;
        QString setter; // empty for a read-only property
        QString notify; // a signal's name, or empty
        bool designable;
        bool isEnumeration;
    };
    struct Parameter {
        QString type; // C++ type, "short&" for a by-reference 16-bit integer
        QString name;
        bool byRef;
    };
    struct Method {
        platform::DISPID id;
        QString name;
        QString returnType; // "void" for none
        std::vector<Parameter> parameters;
    };

    QString className;    // the C++ class
    QString typeLibrary;  // the library's name and help string, for the header's comment
    QString controlClass; // the type library's class name
    QString classId;      // "{…}"
    std::vector<Enumeration> enumerations;
    std::vector<Property> properties;
    std::vector<Method> slotList;   // the control's methods
    std::vector<Method> signalList; // its events
    QStringList leftOut;            // members the class leaves to ControlWidget's calls, each with why
};

struct ClassOptions {
    QString className;
    // Signals that announce properties: "Change" -> {"Value", "Suit"}.
    std::map<QString, QStringList> notify;
};

// Builds the model; false, with `error` saying why, for options that name
// what the class does not have or a C++ name that cannot be given.
bool buildClassModel(const platform::ControlTypeInfo& info, const ClassOptions& options, ClassModel* model,
                     QString* error);

// The C++ name for a name of the type library: leading underscores dropped
// where they would make a reserved name ("_Clubs" -> "Clubs"), double
// underscores made single; empty when nothing is left.
QString cppName(const QString& typeLibraryName);

} // namespace controlclass
