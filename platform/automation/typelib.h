#pragma once

#include "dispatch.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform {

enum TypeKind : std::uint16_t {
    TKIND_ENUM = 0,
    TKIND_RECORD = 1,
    TKIND_MODULE = 2,
    TKIND_INTERFACE = 3,
    TKIND_DISPATCH = 4,
    TKIND_COCLASS = 5,
    TKIND_ALIAS = 6,
    TKIND_UNION = 7,
};

// Flags of a type description.
enum TypeFlags : std::uint16_t {
    TYPEFLAG_FAPPOBJECT = 0x1,
    TYPEFLAG_FCANCREATE = 0x2,
    TYPEFLAG_FLICENSED = 0x4,
    TYPEFLAG_FHIDDEN = 0x10,
    TYPEFLAG_FCONTROL = 0x20,
    TYPEFLAG_FDUAL = 0x40,
    TYPEFLAG_FNONEXTENSIBLE = 0x80,
    TYPEFLAG_FOLEAUTOMATION = 0x100,
    TYPEFLAG_FRESTRICTED = 0x200,
    TYPEFLAG_FDISPATCHABLE = 0x1000,
};

// Flags of the library as a whole.
enum LibFlags : std::uint16_t {
    LIBFLAG_FRESTRICTED = 0x1,
    LIBFLAG_FCONTROL = 0x2,
    LIBFLAG_FHIDDEN = 0x4,
};

// Flags of an implemented interface of a class.
enum ImplTypeFlags : std::int32_t {
    IMPLTYPEFLAG_FDEFAULT = 0x1,
    IMPLTYPEFLAG_FSOURCE = 0x2,
};

// Flags of a member (property or method).
enum MemberFlags : std::uint16_t {
    MEMBERFLAG_READONLY = 0x1,
    MEMBERFLAG_BINDABLE = 0x4,
    MEMBERFLAG_REQUESTEDIT = 0x8,
    MEMBERFLAG_HIDDEN = 0x40,
    MEMBERFLAG_DEFAULTBIND = 0x20,
};

enum InvokeKind : std::uint16_t {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8,
};

struct TypeAttr {
    Guid guid;
    TypeKind typekind = TKIND_ENUM;
    std::uint16_t cFuncs = 0;     // methods and property accessors
    std::uint16_t cVars = 0;      // enumeration constants, dispatch properties
    std::uint16_t cImplTypes = 0; // implemented interfaces of a class
    std::uint16_t wTypeFlags = 0;
    std::uint16_t wMajorVerNum = 0;
    std::uint16_t wMinorVerNum = 0;
    LCID lcid = 0;
};

// A constant of an enumeration (value set) or a property of a dispatch
// interface (value empty).
struct VarDesc {
    DISPID memid = DISPID_UNKNOWN;
    Variant value;
    VarType type = VT_EMPTY; // the carried type, e.g. VT_I2 for a 16-bit property
    QString typeName;        // a named type it carries ("enumSuit", "OLE_COLOR", "Picture"), or empty
    std::uint16_t flags = 0; // MemberFlags
};

struct ParamDesc {
    QString name;
    VarType type = VT_EMPTY; // VT_I2 | VT_BYREF for a by-reference 16-bit integer
    QString typeName;
};

// A method, or a property accessor, of an interface.
struct FuncDesc {
    DISPID memid = DISPID_UNKNOWN;
    InvokeKind invkind = INVOKE_FUNC;
    std::vector<ParamDesc> params;
    VarType returnType = VT_EMPTY;
    QString returnTypeName;
    std::uint16_t flags = 0; // MemberFlags
};

// Documentation of a type or member: its name, help string, help context and help file.
struct Documentation {
    QString name;
    QString docString;
    std::uint32_t helpContext = 0;
    QString helpFile;
};

struct LibAttr {
    Guid guid;
    LCID lcid = 0;
    std::uint16_t wMajorVerNum = 0;
    std::uint16_t wMinorVerNum = 0;
    std::uint16_t wLibFlags = 0;
};

struct ITypeLib;

// The description of one type of a type library.
struct ITypeInfo : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00020401-0000-0000-C000-000000000046}");

    virtual HRESULT GetTypeAttr(TypeAttr* attr) = 0;
    // By index; an index out of range gives TYPE_E_ELEMENTNOTFOUND.
    virtual HRESULT GetVarDesc(std::uint32_t index, VarDesc* desc) = 0;
    virtual HRESULT GetFuncDesc(std::uint32_t index, FuncDesc* desc) = 0;
    // Documentation of the type itself (DISPID_UNKNOWN) or of one of its members.
    virtual HRESULT GetDocumentation(DISPID memid, Documentation* doc) = 0;
    virtual HRESULT GetIDsOfNames(const QString& name, DISPID* id) = 0;
    // For a class: its implemented interfaces and their flags (default, source).
    virtual HRESULT GetImplTypeFlags(std::uint32_t index, std::int32_t* flags) = 0;
    virtual HRESULT GetImplTypeInfo(std::uint32_t index, ITypeInfo** info) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** lib, std::uint32_t* index) = 0;

protected:
    ~ITypeInfo() = default;
};

struct ITypeLib : IUnknown {
    using Base = IUnknown;
    static constexpr IID iid = makeGuid("{00020402-0000-0000-C000-000000000046}");

    virtual std::uint32_t GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(std::uint32_t index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoOfGuid(const Guid& guid, ITypeInfo** info) = 0;
    virtual HRESULT GetLibAttr(LibAttr* attr) = 0;
    // Documentation of the library (index -1) or of the type at an index.
    virtual HRESULT GetDocumentation(std::int32_t index, Documentation* doc) = 0;

protected:
    ~ITypeLib() = default;
};

class ClassRegistry;

// Loads a type library: from a control library's file (its embedded type
// library resource, id 1; the library is loaded by absolute path and freed
// again) or from a type library description file. A file that cannot be read
// or a library without the resource gives TYPE_E_CANTLOADLIBRARY.
HRESULT loadTypeLib(const QString& path, ITypeLib** lib);
// From a type library description (the text a module embeds, described in
// docs/typelib-format.md). A damaged or invalid description gives TYPE_E_INVDATAREAD.
HRESULT loadTypeLibFromData(const QByteArray& description, ITypeLib** lib);
// Through the registry: the file registered for the library id, the same
// major version and at least the minor one, in the asked locale (else its
// primary language, else locale 0, else any registered one).
HRESULT loadRegTypeLib(const Guid& libid, std::uint16_t major, std::uint16_t minor, LCID lcid, ITypeLib** lib);
// Writes the library's registry entries, versions and locales in hex:
//   TypeLib\{libid}\<major>.<minor>          = help string (the name if none)
//   TypeLib\{libid}\<major>.<minor>\FLAGS    = library flags, decimal
//   TypeLib\{libid}\<major>.<minor>\<lcid>\linux = fullPath
//   TypeLib\{libid}\<major>.<minor>\HELPDIR  = helpDir
//   Interface\{iid}                          = interface name, for each dispatch interface
//   Interface\{iid}\TypeLib                  = {libid}, value Version = "<major>.<minor>"
HRESULT registerTypeLib(ITypeLib* lib, const QString& fullPath, const QString& helpDir);
// Removes what registerTypeLib wrote; TYPE_E_LIBNOTREGISTERED if there is nothing.
// Major version 0 removes every registered version; the locale is not looked at.
HRESULT unregisterTypeLib(const Guid& libid, std::uint16_t major, std::uint16_t minor, LCID lcid);

// The same three on a given registry (the ones above use the process's registry).
HRESULT loadRegTypeLib(ClassRegistry& registry, const Guid& libid, std::uint16_t major, std::uint16_t minor, LCID lcid,
                       ITypeLib** lib);
HRESULT registerTypeLib(ClassRegistry& registry, ITypeLib* lib, const QString& fullPath, const QString& helpDir);
HRESULT unregisterTypeLib(ClassRegistry& registry, const Guid& libid, std::uint16_t major, std::uint16_t minor,
                          LCID lcid);

} // namespace platform
