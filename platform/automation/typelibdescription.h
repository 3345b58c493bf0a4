#pragma once

#include "typelib.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// A type library's description as read from its JSON text
// (docs/typelib-format.md), once, into immutable data that the type library
// and type information objects answer from. Private to the automation
// library.

namespace platform::typelib {

// Descriptions are a few kilobytes; a file far larger than that is not one.
constexpr qint64 maxDescriptionSize = 16 << 20;

struct MemberData {
    QString name;
    DISPID id = DISPID_UNKNOWN;
    QString helpString;
    std::uint32_t helpContext = 0;
    std::uint16_t flags = 0;
    std::int32_t value = 0;  // enumeration constants
    VarType type = VT_EMPTY; // properties; a method's return type
    QString typeName;
    std::vector<ParamDesc> params; // methods
};

struct ImplData {
    std::uint32_t typeIndex = 0;
    std::int32_t flags = 0;
};

struct TypeData {
    TypeKind kind = TKIND_ENUM;
    QString name;
    Guid guid;
    std::uint16_t flags = 0;
    QString helpString;
    std::uint32_t helpContext = 0;
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::vector<MemberData> vars;  // enumeration constants, dispatch properties
    std::vector<MemberData> funcs; // methods
    std::vector<ImplData> impls;   // a class's interfaces
};

struct LibraryData {
    LibAttr attr;
    QString name;
    QString helpString;
    QString helpFile;
    std::uint32_t helpContext = 0;
    std::vector<TypeData> types;
};

// Reads a description. Anything missing, of the wrong kind, out of range or
// inconsistent rejects the whole of it: null, with the reason in `error`, so a
// host never sees half a library.
std::shared_ptr<const LibraryData> readDescription(const QByteArray& text, QString* error);

} // namespace platform::typelib
