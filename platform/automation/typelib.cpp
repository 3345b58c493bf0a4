#include "typelib.h"

#include "automationlog.h"

#include "platform/com/comobject.h"
#include "platform/module/library.h"
#include "platform/module/resources.h"
#include "platform/registry/classregistry.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

// A type library is described by a JSON text (docs/typelib-format.md): a
// module embeds it as its TypeLibrary resource 1, or it sits in a file of its
// own. The description is read once into the immutable LibraryData below;
// ITypeLib and ITypeInfo answer from it. Anything in the description that is
// missing, of the wrong kind, out of range or inconsistent makes the whole
// library TYPE_E_INVDATAREAD: a host never sees half a library.

namespace platform {

namespace {

constexpr const char* kFormatName = "qvplatform-typelib";
constexpr int kFormatVersion = 1;
// Descriptions are a few kilobytes; a file far larger than that is not one.
constexpr qint64 kMaxDescriptionSize = 16 << 20;
// Enumeration constants carry no ids of their own in the description; they
// are numbered from here in their order, as their member ids.
constexpr DISPID kFirstConstantId = 0x40000000;

struct MemberData {
    QString name;
    DISPID id = DISPID_UNKNOWN;
    QString helpString;
    std::uint32_t helpContext = 0;
    std::uint16_t flags = 0;
    std::int32_t value = 0;          // enumeration constants
    VarType type = VT_EMPTY;         // properties; a method's return type
    QString typeName;
    std::vector<ParamDesc> params;   // methods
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

// ---------------------------------------------------------------------------
// Reading the description

class Invalid {
public:
    explicit Invalid(QString why) : why_(std::move(why)) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

[[noreturn]] void invalid(const QString& why)
{
    throw Invalid(why);
}

// An integer: a JSON number without fraction, or a text in decimal or "0x" hex.
std::int64_t integerOf(const QJsonValue& v, std::int64_t min, std::int64_t max, const QString& what)
{
    std::int64_t n = 0;
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || d < double(min) || d > double(max))
            invalid(what + QStringLiteral(": not an integer in range"));
        n = static_cast<std::int64_t>(d);
    } else if (v.isString()) {
        QString t = v.toString().trimmed();
        bool negative = t.startsWith(QLatin1Char('-'));
        if (negative) t.remove(0, 1);
        bool ok = false;
        const bool hex = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        const qulonglong u = hex ? t.mid(2).toULongLong(&ok, 16) : t.toULongLong(&ok, 10);
        if (!ok || u > qulonglong(std::numeric_limits<std::int64_t>::max())) invalid(what + QStringLiteral(": not a number"));
        n = negative ? -std::int64_t(u) : std::int64_t(u);
    } else {
        invalid(what + QStringLiteral(": not a number"));
    }
    if (n < min || n > max) invalid(what + QStringLiteral(": out of range"));
    return n;
}

std::int64_t optionalInteger(const QJsonObject& o, const char* key, std::int64_t min, std::int64_t max,
                             std::int64_t fallback, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return fallback;
    return integerOf(v, min, max, where + QLatin1Char('.') + QLatin1String(key));
}

QString requiredString(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString() || v.toString().isEmpty())
        invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": missing or not a text"));
    return v.toString();
}

QString optionalString(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return {};
    if (!v.isString()) invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": not a text"));
    return v.toString();
}

bool optionalBool(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return false;
    if (!v.isBool()) invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": not true or false"));
    return v.toBool();
}

QJsonArray optionalArray(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return {};
    if (!v.isArray()) invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": not a list"));
    return v.toArray();
}

QJsonObject objectAt(const QJsonValue& v, const QString& where)
{
    if (!v.isObject()) invalid(where + QStringLiteral(": not an object"));
    return v.toObject();
}

Guid guidOf(const QJsonValue& v, const QString& where)
{
    const auto g = v.isString() ? Guid::parse(v.toString().toStdString()) : std::nullopt;
    if (!g) invalid(where + QStringLiteral(": not a GUID"));
    return *g;
}

// "major.minor", both decimal.
void versionOf(const QJsonValue& v, std::uint16_t& major, std::uint16_t& minor, const QString& where)
{
    const QStringList parts = v.toString().split(QLatin1Char('.'));
    bool ok1 = false, ok2 = false;
    const uint ma = parts.size() == 2 ? parts[0].toUInt(&ok1) : 0;
    const uint mi = parts.size() == 2 ? parts[1].toUInt(&ok2) : 0;
    if (!v.isString() || !ok1 || !ok2 || ma > 0xFFFF || mi > 0xFFFF)
        invalid(where + QStringLiteral(": not a version \"major.minor\""));
    major = static_cast<std::uint16_t>(ma);
    minor = static_cast<std::uint16_t>(mi);
}

struct FlagName {
    const char* name;
    std::uint16_t bit;
};

// A list of flag names, or a number.
std::uint16_t flagsOf(const QJsonObject& o, std::initializer_list<FlagName> names, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String("flags"));
    if (v.isUndefined()) return 0;
    if (!v.isArray()) return static_cast<std::uint16_t>(integerOf(v, 0, 0xFFFF, where + QStringLiteral(".flags")));
    std::uint16_t flags = 0;
    for (const QJsonValue& f : v.toArray()) {
        const QString name = f.toString();
        bool known = false;
        for (const FlagName& n : names) {
            if (name == QLatin1String(n.name)) {
                flags |= n.bit;
                known = true;
            }
        }
        if (!known) invalid(where + QStringLiteral(".flags: unknown flag \"%1\"").arg(name));
    }
    return flags;
}

const std::initializer_list<FlagName> kLibFlags = {
    {"restricted", LIBFLAG_FRESTRICTED}, {"control", LIBFLAG_FCONTROL}, {"hidden", LIBFLAG_FHIDDEN}};

const std::initializer_list<FlagName> kTypeFlags = {
    {"appobject", TYPEFLAG_FAPPOBJECT},       {"creatable", TYPEFLAG_FCANCREATE},
    {"licensed", TYPEFLAG_FLICENSED},         {"hidden", TYPEFLAG_FHIDDEN},
    {"control", TYPEFLAG_FCONTROL},           {"dual", TYPEFLAG_FDUAL},
    {"nonextensible", TYPEFLAG_FNONEXTENSIBLE}, {"oleautomation", TYPEFLAG_FOLEAUTOMATION},
    {"restricted", TYPEFLAG_FRESTRICTED},     {"dispatchable", TYPEFLAG_FDISPATCHABLE}};

const std::initializer_list<FlagName> kMemberFlags = {{"bindable", MEMBERFLAG_BINDABLE},
                                                      {"requestedit", MEMBERFLAG_REQUESTEDIT},
                                                      {"hidden", MEMBERFLAG_HIDDEN},
                                                      {"defaultbind", MEMBERFLAG_DEFAULTBIND}};

struct BaseType {
    const char* name;
    VarType type;
};

const BaseType kBaseTypes[] = {
    {"void", VT_EMPTY},   {"short", VT_I2},         {"I2", VT_I2},       {"long", VT_I4},
    {"I4", VT_I4},        {"BOOL", VT_BOOL},        {"VARIANT_BOOL", VT_BOOL}, {"BSTR", VT_BSTR},
    {"byte", VT_UI1},     {"UI1", VT_UI1},          {"SCODE", VT_ERROR}, {"IDispatch", VT_DISPATCH},
    {"IUnknown", VT_UNKNOWN},
};

// The platform's standard named types and the value type each is carried as.
const BaseType kStandardTypes[] = {
    {"Picture", VT_DISPATCH},           {"IPictureDisp", VT_DISPATCH},     {"Font", VT_DISPATCH},
    {"IFontDisp", VT_DISPATCH},         {"OLE_COLOR", VT_I4},              {"OLE_HANDLE", VT_I4},
    {"OLE_XPOS_PIXELS", VT_I4},         {"OLE_YPOS_PIXELS", VT_I4},        {"OLE_XSIZE_PIXELS", VT_I4},
    {"OLE_YSIZE_PIXELS", VT_I4},        {"OLE_XPOS_HIMETRIC", VT_I4},      {"OLE_YPOS_HIMETRIC", VT_I4},
    {"OLE_XSIZE_HIMETRIC", VT_I4},      {"OLE_YSIZE_HIMETRIC", VT_I4},     {"OLE_OPTEXCLUSIVE", VT_BOOL},
    {"OLE_CANCELBOOL", VT_BOOL},        {"OLE_ENABLEDEFAULTBOOL", VT_BOOL},
};

// Names of the library's own types, known before any member is read, so a
// member may name a type declared after it.
struct TypeNames {
    std::vector<std::pair<QString, TypeKind>> kinds;
    std::optional<TypeKind> kindOf(const QString& name) const
    {
        for (const auto& [n, k] : kinds)
            if (n == name) return k;
        return std::nullopt;
    }
};

// "type" is a base type ("short", "BOOL", …) or a named type (a standard one,
// or an enumeration or interface of this library). "typeName" tags a base
// type with a name ("short" carried, "enumSuit" meant).
void typeOf(const QJsonObject& o, const char* key, const char* nameKey, bool required, const TypeNames& names,
            VarType& type, QString& typeName, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() && !required) {
        type = VT_EMPTY;
        typeName.clear();
        return;
    }
    const QString text = v.toString();
    if (!v.isString() || text.isEmpty()) invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": missing"));
    typeName = optionalString(o, nameKey, where);
    for (const BaseType& b : kBaseTypes) {
        if (text == QLatin1String(b.name)) {
            type = b.type;
            return;
        }
    }
    if (!typeName.isEmpty())
        invalid(where + QStringLiteral(": a type name goes with a base type, not with \"%1\"").arg(text));
    typeName = text;
    for (const BaseType& b : kStandardTypes) {
        if (text == QLatin1String(b.name)) {
            type = b.type;
            return;
        }
    }
    const auto kind = names.kindOf(text);
    if (kind == TKIND_ENUM) type = VT_I4;
    else if (kind == TKIND_DISPATCH) type = VT_DISPATCH;
    else invalid(where + QStringLiteral(": unknown type \"%1\"").arg(text));
}

void commonMember(const QJsonObject& o, MemberData& m, const QString& where)
{
    m.name = requiredString(o, "name", where);
    m.helpString = optionalString(o, "helpString", where);
    m.helpContext = static_cast<std::uint32_t>(optionalInteger(o, "helpContext", 0, 0xFFFFFFFF, 0, where));
    m.flags = flagsOf(o, kMemberFlags, where);
}

void readEnum(const QJsonObject& o, TypeData& t, const QString& where)
{
    const QJsonArray members = optionalArray(o, "members", where);
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QString at = where + QStringLiteral(".members[%1]").arg(i);
        const QJsonObject mo = objectAt(members[i], at);
        MemberData m;
        commonMember(mo, m, at);
        const QJsonValue value = mo.value(QLatin1String("value"));
        if (value.isUndefined()) invalid(at + QStringLiteral(".value: missing"));
        m.value = static_cast<std::int32_t>(integerOf(value, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max(), at + QStringLiteral(".value")));
        m.id = kFirstConstantId + DISPID(i);
        m.type = VT_I4;
        t.vars.push_back(std::move(m));
    }
}

DISPID memberId(const QJsonObject& o, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String("id"));
    if (v.isUndefined()) invalid(where + QStringLiteral(".id: missing"));
    return static_cast<DISPID>(integerOf(v, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(), where + QStringLiteral(".id")));
}

void readDispinterface(const QJsonObject& o, TypeData& t, const TypeNames& names, const QString& where)
{
    const QJsonArray properties = optionalArray(o, "properties", where);
    for (qsizetype i = 0; i < properties.size(); ++i) {
        const QString at = where + QStringLiteral(".properties[%1]").arg(i);
        const QJsonObject po = objectAt(properties[i], at);
        MemberData m;
        commonMember(po, m, at);
        m.id = memberId(po, at);
        typeOf(po, "type", "typeName", true, names, m.type, m.typeName, at);
        if (m.type == VT_EMPTY) invalid(at + QStringLiteral(".type: a property cannot be void"));
        t.vars.push_back(std::move(m));
    }
    const QJsonArray methods = optionalArray(o, "methods", where);
    for (qsizetype i = 0; i < methods.size(); ++i) {
        const QString at = where + QStringLiteral(".methods[%1]").arg(i);
        const QJsonObject mo = objectAt(methods[i], at);
        MemberData m;
        commonMember(mo, m, at);
        m.id = memberId(mo, at);
        typeOf(mo, "returns", "returnTypeName", false, names, m.type, m.typeName, at);
        const QJsonArray params = optionalArray(mo, "params", at);
        for (qsizetype j = 0; j < params.size(); ++j) {
            const QString pat = at + QStringLiteral(".params[%1]").arg(j);
            const QJsonObject pa = objectAt(params[j], pat);
            ParamDesc p;
            p.name = requiredString(pa, "name", pat);
            typeOf(pa, "type", "typeName", true, names, p.type, p.typeName, pat);
            if (p.type == VT_EMPTY) invalid(pat + QStringLiteral(".type: a parameter cannot be void"));
            if (optionalBool(pa, "byRef", pat)) p.type = static_cast<VarType>(p.type | VT_BYREF);
            m.params.push_back(std::move(p));
        }
        t.funcs.push_back(std::move(m));
    }
    // Ids and names of one interface are unique among all its members.
    std::vector<const MemberData*> all;
    for (const auto& m : t.vars) all.push_back(&m);
    for (const auto& m : t.funcs) all.push_back(&m);
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[i]->id == all[j]->id)
                invalid(where + QStringLiteral(": id %1 used twice").arg(all[i]->id));
            if (all[i]->name.compare(all[j]->name, Qt::CaseInsensitive) == 0)
                invalid(where + QStringLiteral(": member \"%1\" declared twice").arg(all[i]->name));
        }
}

void readCoclass(const QJsonObject& o, TypeData& t, const TypeNames& names, const QString& where)
{
    const QJsonArray interfaces = optionalArray(o, "interfaces", where);
    for (qsizetype i = 0; i < interfaces.size(); ++i) {
        const QString at = where + QStringLiteral(".interfaces[%1]").arg(i);
        const QJsonObject io = objectAt(interfaces[i], at);
        const QString name = requiredString(io, "name", at);
        ImplData impl;
        bool found = false;
        for (std::uint32_t k = 0; k < names.kinds.size(); ++k) {
            if (names.kinds[k].first == name && names.kinds[k].second == TKIND_DISPATCH) {
                impl.typeIndex = k;
                found = true;
            }
        }
        if (!found) invalid(at + QStringLiteral(": \"%1\" is no interface of this library").arg(name));
        if (optionalBool(io, "default", at)) impl.flags |= IMPLTYPEFLAG_FDEFAULT;
        if (optionalBool(io, "source", at)) impl.flags |= IMPLTYPEFLAG_FSOURCE;
        t.impls.push_back(impl);
    }
}

std::shared_ptr<const LibraryData> parseDescription(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        invalid(QStringLiteral("not JSON: %1 at %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject()) invalid(QStringLiteral("not a JSON object"));
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kFormatName))
        invalid(QStringLiteral("format: not \"%1\"").arg(QLatin1String(kFormatName)));
    if (optionalInteger(root, "formatVersion", 1, 0xFFFF, kFormatVersion, QStringLiteral("root")) != kFormatVersion)
        invalid(QStringLiteral("formatVersion: not %1").arg(kFormatVersion));

    auto lib = std::make_shared<LibraryData>();
    const QString lw = QStringLiteral("library");
    const QJsonObject lo = objectAt(root.value(lw), lw);
    lib->name = requiredString(lo, "name", lw);
    lib->attr.guid = guidOf(lo.value(QLatin1String("id")), lw + QStringLiteral(".id"));
    versionOf(lo.value(QLatin1String("version")), lib->attr.wMajorVerNum, lib->attr.wMinorVerNum,
              lw + QStringLiteral(".version"));
    lib->attr.lcid = static_cast<LCID>(optionalInteger(lo, "lcid", 0, 0xFFFFFFFF, 0, lw));
    lib->attr.wLibFlags = flagsOf(lo, kLibFlags, lw);
    lib->helpString = optionalString(lo, "helpString", lw);
    lib->helpFile = optionalString(lo, "helpFile", lw);
    lib->helpContext = static_cast<std::uint32_t>(optionalInteger(lo, "helpContext", 0, 0xFFFFFFFF, 0, lw));

    const QJsonArray types = optionalArray(root, "types", QStringLiteral("root"));
    if (types.size() > 0xFFFF) invalid(QStringLiteral("types: too many"));

    // First the names and kinds of all types, then their contents.
    TypeNames names;
    for (qsizetype i = 0; i < types.size(); ++i) {
        const QString at = QStringLiteral("types[%1]").arg(i);
        const QJsonObject to = objectAt(types[i], at);
        const QString name = requiredString(to, "name", at);
        const QString kind = requiredString(to, "kind", at);
        TypeKind k;
        if (kind == QLatin1String("enum")) k = TKIND_ENUM;
        else if (kind == QLatin1String("dispinterface")) k = TKIND_DISPATCH;
        else if (kind == QLatin1String("coclass")) k = TKIND_COCLASS;
        else invalid(at + QStringLiteral(".kind: unknown kind \"%1\"").arg(kind));
        if (names.kindOf(name)) invalid(at + QStringLiteral(": type \"%1\" declared twice").arg(name));
        names.kinds.emplace_back(name, k);
    }

    for (qsizetype i = 0; i < types.size(); ++i) {
        const QString at = QStringLiteral("types[%1]").arg(i);
        const QJsonObject to = types[i].toObject();
        TypeData t;
        t.name = names.kinds[std::size_t(i)].first;
        t.kind = names.kinds[std::size_t(i)].second;
        const QJsonValue guid = to.value(QLatin1String("guid"));
        if (!guid.isUndefined()) t.guid = guidOf(guid, at + QStringLiteral(".guid"));
        else if (t.kind != TKIND_ENUM) invalid(at + QStringLiteral(".guid: missing"));
        t.flags = flagsOf(to, kTypeFlags, at);
        t.helpString = optionalString(to, "helpString", at);
        t.helpContext = static_cast<std::uint32_t>(optionalInteger(to, "helpContext", 0, 0xFFFFFFFF, 0, at));
        if (to.contains(QLatin1String("version")))
            versionOf(to.value(QLatin1String("version")), t.major, t.minor, at + QStringLiteral(".version"));
        switch (t.kind) {
        case TKIND_ENUM: readEnum(to, t, at); break;
        case TKIND_DISPATCH:
            t.flags |= TYPEFLAG_FDISPATCHABLE;
            readDispinterface(to, t, names, at);
            break;
        default: readCoclass(to, t, names, at); break;
        }
        if (t.vars.size() > 0xFFFF || t.funcs.size() > 0xFFFF || t.impls.size() > 0xFFFF)
            invalid(at + QStringLiteral(": too many members"));
        lib->types.push_back(std::move(t));
    }
    return lib;
}

// ---------------------------------------------------------------------------
// ITypeLib and ITypeInfo over the description

class TypeLibrary final : public ComObject<ITypeLib> {
public:
    explicit TypeLibrary(std::shared_ptr<const LibraryData> data) : data_(std::move(data)) {}

    const LibraryData& data() const { return *data_; }

    std::uint32_t GetTypeInfoCount() override { return static_cast<std::uint32_t>(data_->types.size()); }
    HRESULT GetTypeInfo(std::uint32_t index, ITypeInfo** info) override;
    HRESULT GetTypeInfoOfGuid(const Guid& guid, ITypeInfo** info) override;
    HRESULT GetLibAttr(LibAttr* attr) override
    {
        if (!attr) return E_POINTER;
        *attr = data_->attr;
        return S_OK;
    }
    HRESULT GetDocumentation(std::int32_t index, Documentation* doc) override
    {
        if (!doc) return E_POINTER;
        if (index == -1) {
            *doc = {data_->name, data_->helpString, data_->helpContext, data_->helpFile};
            return S_OK;
        }
        if (index < 0 || std::size_t(index) >= data_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
        const TypeData& t = data_->types[std::size_t(index)];
        *doc = {t.name, t.helpString, t.helpContext, data_->helpFile};
        return S_OK;
    }

private:
    ~TypeLibrary() override = default;
    std::shared_ptr<const LibraryData> data_;
};

// One type of a library. It holds its library (never the other way round, so
// no reference cycle): each GetTypeInfo hands out a new, small object.
class TypeInfo final : public ComObject<ITypeInfo> {
public:
    TypeInfo(TypeLibrary* lib, std::uint32_t index) : lib_(lib), index_(index) {}

    HRESULT GetTypeAttr(TypeAttr* attr) override
    {
        if (!attr) return E_POINTER;
        const TypeData& t = type();
        *attr = TypeAttr{};
        attr->guid = t.guid;
        attr->typekind = t.kind;
        attr->cFuncs = static_cast<std::uint16_t>(t.funcs.size());
        attr->cVars = static_cast<std::uint16_t>(t.vars.size());
        attr->cImplTypes = static_cast<std::uint16_t>(t.impls.size());
        attr->wTypeFlags = t.flags;
        attr->wMajorVerNum = t.major;
        attr->wMinorVerNum = t.minor;
        attr->lcid = lib_->data().attr.lcid;
        return S_OK;
    }

    HRESULT GetVarDesc(std::uint32_t index, VarDesc* desc) override
    {
        if (!desc) return E_POINTER;
        const TypeData& t = type();
        if (index >= t.vars.size()) return TYPE_E_ELEMENTNOTFOUND;
        const MemberData& m = t.vars[index];
        *desc = VarDesc{};
        desc->memid = m.id;
        if (t.kind == TKIND_ENUM) desc->value = Variant::fromI4(m.value);
        desc->type = m.type;
        desc->typeName = m.typeName;
        desc->flags = m.flags;
        return S_OK;
    }

    HRESULT GetFuncDesc(std::uint32_t index, FuncDesc* desc) override
    {
        if (!desc) return E_POINTER;
        const TypeData& t = type();
        if (index >= t.funcs.size()) return TYPE_E_ELEMENTNOTFOUND;
        const MemberData& m = t.funcs[index];
        *desc = FuncDesc{};
        desc->memid = m.id;
        desc->invkind = INVOKE_FUNC;
        desc->params = m.params;
        desc->returnType = m.type;
        desc->returnTypeName = m.typeName;
        desc->flags = m.flags;
        return S_OK;
    }

    HRESULT GetDocumentation(DISPID memid, Documentation* doc) override
    {
        if (!doc) return E_POINTER;
        const TypeData& t = type();
        const QString& helpFile = lib_->data().helpFile;
        if (memid == DISPID_UNKNOWN) {
            *doc = {t.name, t.helpString, t.helpContext, helpFile};
            return S_OK;
        }
        if (const MemberData* m = member(memid)) {
            *doc = {m->name, m->helpString, m->helpContext, helpFile};
            return S_OK;
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    HRESULT GetIDsOfNames(const QString& name, DISPID* id) override
    {
        if (!id) return E_POINTER;
        const TypeData& t = type();
        for (const auto* list : {&t.vars, &t.funcs})
            for (const MemberData& m : *list)
                if (m.name.compare(name, Qt::CaseInsensitive) == 0) {
                    *id = m.id;
                    return S_OK;
                }
        *id = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }

    HRESULT GetImplTypeFlags(std::uint32_t index, std::int32_t* flags) override
    {
        if (!flags) return E_POINTER;
        const TypeData& t = type();
        if (index >= t.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
        *flags = t.impls[index].flags;
        return S_OK;
    }

    HRESULT GetImplTypeInfo(std::uint32_t index, ITypeInfo** info) override
    {
        if (!info) return E_POINTER;
        *info = nullptr;
        const TypeData& t = type();
        if (index >= t.impls.size()) return TYPE_E_ELEMENTNOTFOUND;
        return lib_->GetTypeInfo(t.impls[index].typeIndex, info);
    }

    HRESULT GetContainingTypeLib(ITypeLib** lib, std::uint32_t* index) override
    {
        if (index) *index = index_;
        if (lib) return ComPtr<ITypeLib>(lib_.get()).copyTo(lib);
        return S_OK;
    }

private:
    ~TypeInfo() override = default;

    const TypeData& type() const { return lib_->data().types[index_]; }
    const MemberData* member(DISPID id) const
    {
        const TypeData& t = type();
        for (const auto* list : {&t.vars, &t.funcs})
            for (const MemberData& m : *list)
                if (m.id == id) return &m;
        return nullptr;
    }

    ComPtr<TypeLibrary> lib_;
    std::uint32_t index_;
};

HRESULT TypeLibrary::GetTypeInfo(std::uint32_t index, ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index >= data_->types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *info = makeComObject<TypeInfo>(this, index).detach();
    return S_OK;
}

HRESULT TypeLibrary::GetTypeInfoOfGuid(const Guid& guid, ITypeInfo** info)
{
    if (!info) return E_POINTER;
    *info = nullptr;
    if (guid.isNull()) return TYPE_E_ELEMENTNOTFOUND;
    for (std::uint32_t i = 0; i < data_->types.size(); ++i)
        if (data_->types[i].guid == guid) return GetTypeInfo(i, info);
    return TYPE_E_ELEMENTNOTFOUND;
}

// ---------------------------------------------------------------------------
// Registration

QString guidText(const Guid& g)
{
    return QString::fromStdString(g.toString());
}

// Versions and locales are written in hex, as the registry layout has them.
QString versionKey(std::uint16_t major, std::uint16_t minor)
{
    return QStringLiteral("%1.%2").arg(major, 0, 16).arg(minor, 0, 16);
}

bool parseVersionKey(const QString& key, std::uint16_t& major, std::uint16_t& minor)
{
    const QStringList parts = key.split(QLatin1Char('.'));
    if (parts.size() != 2) return false;
    bool ok1 = false, ok2 = false;
    const uint ma = parts[0].toUInt(&ok1, 16);
    const uint mi = parts[1].toUInt(&ok2, 16);
    if (!ok1 || !ok2 || ma > 0xFFFF || mi > 0xFFFF) return false;
    major = static_cast<std::uint16_t>(ma);
    minor = static_cast<std::uint16_t>(mi);
    return true;
}

const QString kPlatformKey = QStringLiteral("linux");

// Removes the interface entries that point at one version of a library.
void removeInterfaces(ClassRegistry& registry, const QString& libid, const QString& version)
{
    const QString root = QStringLiteral("Interface");
    for (const QString& iid : registry.subKeys(root)) {
        const QString typeLibKey = root + QLatin1Char('\\') + iid + QStringLiteral("\\TypeLib");
        const auto owner = registry.value(typeLibKey);
        const auto ver = registry.value(typeLibKey, QStringLiteral("Version"));
        if (owner && owner->compare(libid, Qt::CaseInsensitive) == 0 && ver && *ver == version)
            registry.removeKey(root + QLatin1Char('\\') + iid);
    }
}

} // namespace

// ---------------------------------------------------------------------------

HRESULT loadTypeLibFromData(const QByteArray& description, ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = nullptr;
    try {
        auto data = parseDescription(description);
        *lib = makeComObject<TypeLibrary>(std::move(data)).detach();
        return S_OK;
    } catch (const Invalid& e) {
        qCDebug(lcAutomation) << "type library description rejected:" << e.why();
        return TYPE_E_INVDATAREAD;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT loadTypeLib(const QString& path, ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return TYPE_E_CANTLOADLIBRARY;
    if (file.peek(4) == QByteArray("\x7f" "ELF", 4)) {
        // A shared library: its embedded description, resource 1. Loaded by
        // absolute path only, never through a search path.
        file.close();
        if (QFileInfo(path).isRelative()) return TYPE_E_CANTLOADLIBRARY;
        QString why;
        const ModuleHandle module = loadLibrary(QFile::encodeName(path).toStdString(), &why);
        if (!module) {
            qCDebug(lcAutomation) << "cannot load" << path << ":" << why;
            return TYPE_E_CANTLOADLIBRARY;
        }
        const auto resource = loadResource(module, ResourceKind::TypeLibrary, 1);
        // A copy of our own: the resource's bytes go away with the library.
        const QByteArray description = resource ? QByteArray(resource->constData(), resource->size()) : QByteArray();
        freeLibrary(module);
        if (!resource) return TYPE_E_CANTLOADLIBRARY;
        return loadTypeLibFromData(description, lib);
    }
    if (file.size() > kMaxDescriptionSize) return TYPE_E_INVDATAREAD;
    return loadTypeLibFromData(file.readAll(), lib);
}

HRESULT registerTypeLib(ClassRegistry& registry, ITypeLib* lib, const QString& fullPath, const QString& helpDir)
{
    if (!lib) return E_INVALIDARG;
    LibAttr attr;
    Documentation doc;
    if (failed(lib->GetLibAttr(&attr)) || failed(lib->GetDocumentation(-1, &doc))) return TYPE_E_INVDATAREAD;

    const QString libid = guidText(attr.guid);
    const QString version = versionKey(attr.wMajorVerNum, attr.wMinorVerNum);
    const QString base = QStringLiteral("TypeLib\\") + libid + QLatin1Char('\\') + version;
    bool ok = registry.setDefaultValue(base, doc.docString.isEmpty() ? doc.name : doc.docString);
    ok = ok && registry.setDefaultValue(base + QStringLiteral("\\FLAGS"), QString::number(attr.wLibFlags));
    ok = ok
        && registry.setDefaultValue(base + QLatin1Char('\\') + QString::number(attr.lcid, 16) + QLatin1Char('\\')
                                        + kPlatformKey,
                                    fullPath);
    ok = ok && registry.setDefaultValue(base + QStringLiteral("\\HELPDIR"), helpDir);

    for (std::uint32_t i = 0; ok && i < lib->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> info;
        TypeAttr ta;
        Documentation td;
        if (failed(lib->GetTypeInfo(i, info.put())) || failed(info->GetTypeAttr(&ta))) return TYPE_E_INVDATAREAD;
        if (ta.typekind != TKIND_DISPATCH && ta.typekind != TKIND_INTERFACE) continue;
        info->GetDocumentation(DISPID_UNKNOWN, &td);
        const QString key = QStringLiteral("Interface\\") + guidText(ta.guid);
        ok = registry.setDefaultValue(key, td.name)
            && registry.setDefaultValue(key + QStringLiteral("\\TypeLib"), libid)
            && registry.setValue(key + QStringLiteral("\\TypeLib"), QStringLiteral("Version"), version);
    }
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT registerTypeLib(ITypeLib* lib, const QString& fullPath, const QString& helpDir)
{
    ClassRegistry registry;
    return registerTypeLib(registry, lib, fullPath, helpDir);
}

HRESULT unregisterTypeLib(ClassRegistry& registry, const Guid& libid, std::uint16_t major, std::uint16_t minor,
                          LCID /*lcid*/)
{
    const QString id = guidText(libid);
    const QString libKey = QStringLiteral("TypeLib\\") + id;
    if (!registry.keyExists(libKey)) return TYPE_E_LIBNOTREGISTERED;

    QStringList versions;
    if (major == 0) {
        versions = registry.subKeys(libKey);
    } else {
        const QString v = versionKey(major, minor);
        if (!registry.keyExists(libKey + QLatin1Char('\\') + v)) return TYPE_E_LIBNOTREGISTERED;
        versions << v;
    }
    bool ok = true;
    for (const QString& v : versions) {
        removeInterfaces(registry, id, v);
        const QString key = libKey + QLatin1Char('\\') + v;
        registry.removeKey(key);
        ok = ok && !registry.keyExists(key);
    }
    if (registry.subKeys(libKey).isEmpty()) registry.removeKey(libKey);
    return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT unregisterTypeLib(const Guid& libid, std::uint16_t major, std::uint16_t minor, LCID lcid)
{
    ClassRegistry registry;
    return unregisterTypeLib(registry, libid, major, minor, lcid);
}

HRESULT loadRegTypeLib(ClassRegistry& registry, const Guid& libid, std::uint16_t major, std::uint16_t minor,
                       LCID lcid, ITypeLib** lib)
{
    if (!lib) return E_POINTER;
    *lib = nullptr;
    const QString libKey = QStringLiteral("TypeLib\\") + guidText(libid);

    // The same major version with at least the asked minor one; the newest such.
    std::optional<std::uint16_t> best;
    for (const QString& v : registry.subKeys(libKey)) {
        std::uint16_t ma = 0, mi = 0;
        if (parseVersionKey(v, ma, mi) && ma == major && mi >= minor && (!best || mi > *best)) best = mi;
    }
    if (!best) return TYPE_E_LIBNOTREGISTERED;
    const QString base = libKey + QLatin1Char('\\') + versionKey(major, *best);

    // The locale asked for, else its primary language, else the neutral one,
    // else whichever the library was registered with.
    QStringList candidates = {QString::number(lcid, 16), QString::number(lcid & 0x3FF, 16), QStringLiteral("0")};
    for (const QString& sub : registry.subKeys(base)) {
        bool isNumber = false;
        sub.toUInt(&isNumber, 16);
        if (isNumber) candidates << sub;
    }
    for (const QString& c : candidates) {
        const auto path = registry.value(base + QLatin1Char('\\') + c + QLatin1Char('\\') + kPlatformKey);
        if (path && !path->isEmpty()) return loadTypeLib(*path, lib);
    }
    return TYPE_E_LIBNOTREGISTERED;
}

HRESULT loadRegTypeLib(const Guid& libid, std::uint16_t major, std::uint16_t minor, LCID lcid, ITypeLib** lib)
{
    ClassRegistry registry;
    return loadRegTypeLib(registry, libid, major, minor, lcid, lib);
}

} // namespace platform
