/*
 * Parses a type library's JSON description into immutable LibraryData and rejects the whole text
 * at the first problem. Each reader helper checks one value and, on failure, throws Invalid with a
 * dotted path such as "types[2].methods[0].params[1].type". readDescription turns that exception
 * into a null result plus the reason. parseDescription checks the format header and reads the
 * library attributes, then walks the types twice. The first pass records every name and kind, so a
 * member may name a type declared later. The second pass fills each type through readEnum,
 * readDispinterface or readCoclass.
 */
#include "typelibdescription.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>
#include <optional>

namespace platform::typelib {

namespace {

// The root's "format" text must equal this exactly; an absent or different value rejects the
// description.
constexpr const char* formatName = "qvplatform-typelib";
// An absent "formatVersion" counts as this version, so only an explicit other number is refused.
constexpr int supportedFormatVersion = 1;
// Enumeration constants carry no ids of their own in the description; they
// are numbered from here in their order, as their member ids.
constexpr DISPID firstConstantId = 0x40000000;

// The only exception the helpers throw; readDescription catches it and hands its reason to the
// caller.
class Invalid {
public:
    explicit Invalid(QString why) : why_(std::move(why)) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

// Never returns, so callers can follow it without an else branch, and a variable left unset on its
// failing path is never read.
[[noreturn]] void invalid(const QString& why)
{
    throw Invalid(why);
}

// An integer: a JSON number without fraction, or a text in decimal or "0x" hex.
std::int64_t integerOf(const QJsonValue& v, std::int64_t min, std::int64_t max, const QString& what)
{
    // Accepts a JSON number or a text, then checks the result against [min, max] at the end,
    // whichever form it came in.
    std::int64_t n = 0;
    // JSON numbers arrive as doubles: 3.0 passes, while 3.5, infinity and NaN are rejected before
    // the cast.
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || d < double(min) || d > double(max))
            invalid(what + QStringLiteral(": not an integer in range"));
        n = static_cast<std::int64_t>(d);
    } else if (v.isString()) {
        QString t = v.toString().trimmed();
        // A leading '-' is stripped and reapplied after parsing, so "-0x10" reads as hex 16 and
        // becomes -16.
        bool negative = t.startsWith(QLatin1Char('-'));
        if (negative) t.remove(0, 1);
        bool ok = false;
        const bool hex = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
        const qulonglong u = hex ? t.mid(2).toULongLong(&ok, 16) : t.toULongLong(&ok, 10);
        // An unsigned magnitude above the signed 64-bit maximum is refused here, before negation
        // could wrap it.
        if (!ok || u > qulonglong(std::numeric_limits<std::int64_t>::max()))
            invalid(what + QStringLiteral(": not a number"));
        n = negative ? -std::int64_t(u) : std::int64_t(u);
    } else {
        invalid(what + QStringLiteral(": not a number"));
    }
    // Repeated for texts, whose parsed value has not been compared with the caller's bounds yet,
    // e.g. "0x100000000" against a 32-bit range.
    if (n < min || n > max) invalid(what + QStringLiteral(": out of range"));
    return n;
}

// An absent key yields the fallback; a present key must be a valid integer in range, and errors
// name it as "where.key".
std::int64_t optionalInteger(const QJsonObject& o, const char* key, std::int64_t min, std::int64_t max,
                             std::int64_t fallback, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return fallback;
    return integerOf(v, min, max, where + QLatin1Char('.') + QLatin1String(key));
}

// An empty text is treated the same as a missing key.
QString requiredString(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString() || v.toString().isEmpty())
        invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": missing or not a text"));
    return v.toString();
}

// An absent key gives an empty text, but a present non-text value, null included, is rejected.
QString optionalString(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return {};
    if (!v.isString()) invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": not a text"));
    return v.toString();
}

// An absent key means false.
bool optionalBool(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return false;
    if (!v.isBool()) invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": not true or false"));
    return v.toBool();
}

// An absent key gives an empty list, so the callers' loops simply run zero times.
QJsonArray optionalArray(const QJsonObject& o, const char* key, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return {};
    if (!v.isArray()) invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": not a list"));
    return v.toArray();
}

// Narrows a list element to an object, or fails with that element's path.
QJsonObject objectAt(const QJsonValue& v, const QString& where)
{
    if (!v.isObject()) invalid(where + QStringLiteral(": not an object"));
    return v.toObject();
}

Guid guidOf(const QJsonValue& v, const QString& where)
{
    // A non-text value and an unparsable text give the same "not a GUID" error.
    const auto g = v.isString() ? Guid::parse(v.toString().toStdString()) : std::nullopt;
    if (!g) invalid(where + QStringLiteral(": not a GUID"));
    return *g;
}

// "major.minor", both decimal.
void versionOf(const QJsonValue& v, std::uint16_t& major, std::uint16_t& minor, const QString& where)
{
    // A non-text value becomes an empty text, splits into one part and is then rejected by the
    // isString check. "1.0" gives 1 and 0, while "1" and "1.2.3" fail because they lack exactly
    // two parts.
    const QStringList parts = v.toString().split(QLatin1Char('.'));
    bool ok1 = false, ok2 = false;
    const uint ma = parts.size() == 2 ? parts[0].toUInt(&ok1) : 0;
    const uint mi = parts.size() == 2 ? parts[1].toUInt(&ok2) : 0;
    if (!v.isString() || !ok1 || !ok2 || ma > 0xFFFF || mi > 0xFFFF)
        invalid(where + QStringLiteral(": not a version \"major.minor\""));
    major = static_cast<std::uint16_t>(ma);
    minor = static_cast<std::uint16_t>(mi);
}

// Pairs a flag's JSON name with the bit it sets.
struct FlagName {
    const char* name;
    std::uint16_t bit;
};

// A list of flag names, or a number.
std::uint16_t flagsOf(const QJsonObject& o, std::initializer_list<FlagName> names, const QString& where)
{
    // An absent "flags" gives 0, and a non-list value is taken as raw bits in 0..0xFFFF.
    const QJsonValue v = o.value(QLatin1String("flags"));
    if (v.isUndefined()) return 0;
    if (!v.isArray()) return static_cast<std::uint16_t>(integerOf(v, 0, 0xFFFF, where + QStringLiteral(".flags")));
    std::uint16_t flags = 0;
    // Each listed name ORs in every entry it matches, so a repeated name changes nothing. ["dual",
    // "hidden"] gives TYPEFLAG_FDUAL | TYPEFLAG_FHIDDEN.
    for (const QJsonValue& f : v.toArray()) {
        const QString name = f.toString();
        bool known = false;
        for (const FlagName& n : names) {
            if (name == QLatin1String(n.name)) {
                flags |= n.bit;
                known = true;
            }
        }
        // A non-text entry reads as an empty name, matches nothing and fails as an unknown flag.
        if (!known) invalid(where + QStringLiteral(".flags: unknown flag \"%1\"").arg(name));
    }
    return flags;
}

const std::initializer_list<FlagName> libFlags = {
    {"restricted", LIBFLAG_FRESTRICTED}, {"control", LIBFLAG_FCONTROL}, {"hidden", LIBFLAG_FHIDDEN}};

const std::initializer_list<FlagName> typeFlags = {{"appobject", TYPEFLAG_FAPPOBJECT},
                                                   {"creatable", TYPEFLAG_FCANCREATE},
                                                   {"licensed", TYPEFLAG_FLICENSED},
                                                   {"hidden", TYPEFLAG_FHIDDEN},
                                                   {"control", TYPEFLAG_FCONTROL},
                                                   {"dual", TYPEFLAG_FDUAL},
                                                   {"nonextensible", TYPEFLAG_FNONEXTENSIBLE},
                                                   {"oleautomation", TYPEFLAG_FOLEAUTOMATION},
                                                   {"restricted", TYPEFLAG_FRESTRICTED},
                                                   {"dispatchable", TYPEFLAG_FDISPATCHABLE}};

const std::initializer_list<FlagName> memberFlags = {{"readonly", MEMBERFLAG_READONLY},
                                                     {"bindable", MEMBERFLAG_BINDABLE},
                                                     {"requestedit", MEMBERFLAG_REQUESTEDIT},
                                                     {"hidden", MEMBERFLAG_HIDDEN},
                                                     {"defaultbind", MEMBERFLAG_DEFAULTBIND}};

struct BaseType {
    const char* name;
    VarType type;
};

// Several spellings map to one value type. "void" maps to VT_EMPTY, which callers refuse for
// properties and parameters and which means "no result" for a method's return.
const BaseType baseTypes[] = {
    {"void", VT_EMPTY},        {"short", VT_I2},    {"I2", VT_I2},
    {"long", VT_I4},           {"I4", VT_I4},       {"BOOL", VT_BOOL},
    {"VARIANT_BOOL", VT_BOOL}, {"BSTR", VT_BSTR},   {"byte", VT_UI1},
    {"UI1", VT_UI1},           {"SCODE", VT_ERROR}, {"IDispatch", VT_DISPATCH},
    {"IUnknown", VT_UNKNOWN},
};

// The platform's standard named types and the value type each is carried as.
const BaseType standardTypes[] = {
    {"Picture", VT_DISPATCH},
    {"IPictureDisp", VT_DISPATCH},
    {"Font", VT_DISPATCH},
    {"IFontDisp", VT_DISPATCH},
    {"OLE_COLOR", VT_I4},
    {"OLE_HANDLE", VT_I4},
    {"OLE_XPOS_PIXELS", VT_I4},
    {"OLE_YPOS_PIXELS", VT_I4},
    {"OLE_XSIZE_PIXELS", VT_I4},
    {"OLE_YSIZE_PIXELS", VT_I4},
    {"OLE_XPOS_HIMETRIC", VT_I4},
    {"OLE_YPOS_HIMETRIC", VT_I4},
    {"OLE_XSIZE_HIMETRIC", VT_I4},
    {"OLE_YSIZE_HIMETRIC", VT_I4},
    {"OLE_OPTEXCLUSIVE", VT_BOOL},
    {"OLE_CANCELBOOL", VT_BOOL},
    {"OLE_ENABLEDEFAULTBOOL", VT_BOOL},
};

// Names of the library's own types, known before any member is read, so a
// member may name a type declared after it.
struct TypeNames {
    // Kept in declaration order, so an index here equals the type's index in LibraryData::types;
    // readCoclass relies on that for typeIndex.
    std::vector<std::pair<QString, TypeKind>> kinds;
    std::optional<TypeKind> kindOf(const QString& name) const
    {
        // Linear search returning the first match; parseDescription refuses duplicate names, so at
        // most one entry matches.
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
    // For an optional key such as "returns", absence yields VT_EMPTY with no name.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() && !required) {
        type = VT_EMPTY;
        typeName.clear();
        return;
    }
    const QString text = v.toString();
    if (!v.isString() || text.isEmpty())
        invalid(where + QLatin1Char('.') + QLatin1String(key) + QStringLiteral(": missing"));
    // Read before matching, because a tag is allowed only with a base type.
    typeName = optionalString(o, nameKey, where);
    // Base types are tried first. {"type": "short", "typeName": "enumSuit"} ends here as VT_I2
    // tagged "enumSuit".
    for (const BaseType& b : baseTypes) {
        if (text == QLatin1String(b.name)) {
            type = b.type;
            return;
        }
    }
    if (!typeName.isEmpty())
        invalid(where + QStringLiteral(": a type name goes with a base type, not with \"%1\"").arg(text));
    // A named type keeps its own name as typeName.
    typeName = text;
    for (const BaseType& b : standardTypes) {
        if (text == QLatin1String(b.name)) {
            type = b.type;
            return;
        }
    }
    // A library enum is carried as VT_I4 and a dispinterface as VT_DISPATCH. A coclass name, or a
    // name not found, fails as unknown.
    const auto kind = names.kindOf(text);
    if (kind == TKIND_ENUM) type = VT_I4;
    else if (kind == TKIND_DISPATCH) type = VT_DISPATCH;
    else invalid(where + QStringLiteral(": unknown type \"%1\"").arg(text));
}

// Reads the fields shared by constants, properties and methods; the name is required and
// helpContext may span the full 32-bit range.
void commonMember(const QJsonObject& o, MemberData& m, const QString& where)
{
    m.name = requiredString(o, "name", where);
    m.helpString = optionalString(o, "helpString", where);
    m.helpContext = static_cast<std::uint32_t>(optionalInteger(o, "helpContext", 0, 0xFFFFFFFF, 0, where));
    m.flags = flagsOf(o, memberFlags, where);
}

void readEnum(const QJsonObject& o, TypeData& t, const QString& where)
{
    // Constants carry no "id" in the JSON. The third one, i = 2, gets 0x40000002, and every
    // constant is typed VT_I4.
    const QJsonArray members = optionalArray(o, "members", where);
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QString at = where + QStringLiteral(".members[%1]").arg(i);
        const QJsonObject mo = objectAt(members[i], at);
        MemberData m;
        commonMember(mo, m, at);
        const QJsonValue value = mo.value(QLatin1String("value"));
        if (value.isUndefined()) invalid(at + QStringLiteral(".value: missing"));
        // A value may be a number or a text such as "-0x1", and it must fit in 32 signed bits.
        m.value = static_cast<std::int32_t>(integerOf(value, std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max(),
                                                      at + QStringLiteral(".value")));
        m.id = firstConstantId + DISPID(i);
        m.type = VT_I4;
        t.vars.push_back(std::move(m));
    }
}

// Every dispinterface member needs an explicit "id" in 32-bit signed range; a negative id has to
// be written with a leading '-'.
DISPID memberId(const QJsonObject& o, const QString& where)
{
    const QJsonValue v = o.value(QLatin1String("id"));
    if (v.isUndefined()) invalid(where + QStringLiteral(".id: missing"));
    return static_cast<DISPID>(integerOf(v, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(), where + QStringLiteral(".id")));
}

void readDispinterface(const QJsonObject& o, TypeData& t, const TypeNames& names, const QString& where)
{
    // Properties go into vars and methods into funcs, the same split that enums use for their
    // constants.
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
        // "returns" is optional, so a method without one gets VT_EMPTY as its type.
        typeOf(mo, "returns", "returnTypeName", false, names, m.type, m.typeName, at);
        const QJsonArray params = optionalArray(mo, "params", at);
        for (qsizetype j = 0; j < params.size(); ++j) {
            const QString pat = at + QStringLiteral(".params[%1]").arg(j);
            const QJsonObject pa = objectAt(params[j], pat);
            ParamDesc p;
            p.name = requiredString(pa, "name", pat);
            typeOf(pa, "type", "typeName", true, names, p.type, p.typeName, pat);
            if (p.type == VT_EMPTY) invalid(pat + QStringLiteral(".type: a parameter cannot be void"));
            // byRef ORs VT_BYREF onto the already checked base type; it is applied only after the
            // void check.
            if (optionalBool(pa, "byRef", pat)) p.type = static_cast<VarType>(p.type | VT_BYREF);
            m.params.push_back(std::move(p));
        }
        t.funcs.push_back(std::move(m));
    }
    // Ids and names of one interface are unique among all its members.
    std::vector<const MemberData*> all;
    for (const auto& m : t.vars) all.push_back(&m);
    for (const auto& m : t.funcs) all.push_back(&m);
    // Pairwise comparison over properties and methods together, so a property and a method can
    // also clash. Names compare case-insensitively, so "Value" and "value" collide.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[i]->id == all[j]->id) invalid(where + QStringLiteral(": id %1 used twice").arg(all[i]->id));
            if (all[i]->name.compare(all[j]->name, Qt::CaseInsensitive) == 0)
                invalid(where + QStringLiteral(": member \"%1\" declared twice").arg(all[i]->name));
        }
}

void readCoclass(const QJsonObject& o, TypeData& t, const TypeNames& names, const QString& where)
{
    // Each entry names one dispinterface of this library; the match's position in the type list
    // becomes typeIndex.
    const QJsonArray interfaces = optionalArray(o, "interfaces", where);
    for (qsizetype i = 0; i < interfaces.size(); ++i) {
        const QString at = where + QStringLiteral(".interfaces[%1]").arg(i);
        const QJsonObject io = objectAt(interfaces[i], at);
        const QString name = requiredString(io, "name", at);
        ImplData impl;
        bool found = false;
        // The loop does not stop at a match, but names are unique, so at most one entry sets
        // typeIndex.
        for (std::uint32_t k = 0; k < names.kinds.size(); ++k) {
            if (names.kinds[k].first == name && names.kinds[k].second == TKIND_DISPATCH) {
                impl.typeIndex = k;
                found = true;
            }
        }
        if (!found) invalid(at + QStringLiteral(": \"%1\" is no interface of this library").arg(name));
        // "default" and "source" each set their own implementation flag, and both may be set.
        if (optionalBool(io, "default", at)) impl.flags |= IMPLTYPEFLAG_FDEFAULT;
        if (optionalBool(io, "source", at)) impl.flags |= IMPLTYPEFLAG_FSOURCE;
        t.impls.push_back(impl);
    }
}

std::shared_ptr<const LibraryData> parseDescription(const QByteArray& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Reports Qt's parse error together with its byte offset in the text.
    if (error.error != QJsonParseError::NoError)
        invalid(QStringLiteral("not JSON: %1 at %2").arg(error.errorString()).arg(error.offset));
    if (!doc.isObject()) invalid(QStringLiteral("not a JSON object"));
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != QLatin1String(formatName))
        invalid(QStringLiteral("format: not \"%1\"").arg(QLatin1String(formatName)));
    // Values 1..0xFFFF other than the supported one fail with "formatVersion: not 1".
    if (optionalInteger(root, "formatVersion", 1, 0xFFFF, supportedFormatVersion, QStringLiteral("root"))
        != supportedFormatVersion)
        invalid(QStringLiteral("formatVersion: not %1").arg(supportedFormatVersion));

    // Filled step by step and returned only on success; if anything throws, the shared_ptr is
    // destroyed and nothing partial escapes.
    auto lib = std::make_shared<LibraryData>();
    const QString lw = QStringLiteral("library");
    // The "library" object and its name, GUID "id" and "version" are required; lcid, flags and the
    // help fields have defaults.
    const QJsonObject lo = objectAt(root.value(lw), lw);
    lib->name = requiredString(lo, "name", lw);
    lib->attr.guid = guidOf(lo.value(QLatin1String("id")), lw + QStringLiteral(".id"));
    versionOf(lo.value(QLatin1String("version")), lib->attr.wMajorVerNum, lib->attr.wMinorVerNum,
              lw + QStringLiteral(".version"));
    lib->attr.lcid = static_cast<LCID>(optionalInteger(lo, "lcid", 0, 0xFFFFFFFF, 0, lw));
    lib->attr.wLibFlags = flagsOf(lo, libFlags, lw);
    lib->helpString = optionalString(lo, "helpString", lw);
    lib->helpFile = optionalString(lo, "helpFile", lw);
    lib->helpContext = static_cast<std::uint32_t>(optionalInteger(lo, "helpContext", 0, 0xFFFFFFFF, 0, lw));

    const QJsonArray types = optionalArray(root, "types", QStringLiteral("root"));
    // Type indexes must fit in 16 bits.
    if (types.size() > 0xFFFF) invalid(QStringLiteral("types: too many"));

    // First the names and kinds of all types, then their contents.
    TypeNames names;
    // Pass one validates each entry's object, name and kind, so pass two can read them without
    // checking again.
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
        // Names compare case-sensitively here, unlike member names within an interface.
        if (names.kindOf(name)) invalid(at + QStringLiteral(": type \"%1\" declared twice").arg(name));
        names.kinds.emplace_back(name, k);
    }

    for (qsizetype i = 0; i < types.size(); ++i) {
        const QString at = QStringLiteral("types[%1]").arg(i);
        // Already known to be an object from pass one.
        const QJsonObject to = types[i].toObject();
        TypeData t;
        // Name and kind come from pass one by the same index, which keeps types and names aligned.
        t.name = names.kinds[std::size_t(i)].first;
        t.kind = names.kinds[std::size_t(i)].second;
        const QJsonValue guid = to.value(QLatin1String("guid"));
        // Only an enum may omit its GUID and keep Guid's default; dispinterfaces and coclasses
        // need one.
        if (!guid.isUndefined()) t.guid = guidOf(guid, at + QStringLiteral(".guid"));
        else if (t.kind != TKIND_ENUM) invalid(at + QStringLiteral(".guid: missing"));
        t.flags = flagsOf(to, typeFlags, at);
        t.helpString = optionalString(to, "helpString", at);
        t.helpContext = static_cast<std::uint32_t>(optionalInteger(to, "helpContext", 0, 0xFFFFFFFF, 0, at));
        // Without "version" the type stays 0.0.
        if (to.contains(QLatin1String("version")))
            versionOf(to.value(QLatin1String("version")), t.major, t.minor, at + QStringLiteral(".version"));
        switch (t.kind) {
        case TKIND_ENUM: readEnum(to, t, at); break;
        case TKIND_DISPATCH:
            // Every dispinterface gets this flag, whatever its "flags" list says.
            t.flags |= TYPEFLAG_FDISPATCHABLE;
            readDispinterface(to, t, names, at);
            break;
        // Only three kinds survive pass one, so the default branch is the coclass.
        default: readCoclass(to, t, names, at); break;
        }
        // Member counts, like type counts, must fit in 16 bits.
        if (t.vars.size() > 0xFFFF || t.funcs.size() > 0xFFFF || t.impls.size() > 0xFFFF)
            invalid(at + QStringLiteral(": too many members"));
        lib->types.push_back(std::move(t));
    }
    return lib;
}

} // namespace

// Only Invalid is caught. Passing a null error discards the reason but still yields null.
std::shared_ptr<const LibraryData> readDescription(const QByteArray& text, QString* error)
{
    try {
        return parseDescription(text);
    } catch (const Invalid& e) {
        if (error) *error = e.why();
        return nullptr;
    }
}

} // namespace platform::typelib
