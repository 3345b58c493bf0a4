/*
 * Reads a control's class description from its type information into a ControlTypeInfo, and keeps
 * one description per class id. readClassTypeInfo walks the class's implemented interfaces. It
 * takes the events from the first one marked default and source, and the properties and methods
 * from the first one marked default only. It then collects, from the same type library, the
 * enumerations that the members' type names refer to. readControlTypeInfo starts from the class
 * information and, when that yields no member, reads the dispatch's own type information instead.
 */
#include "controltypeinfo.h"

#include "hostinglog.h"

#include "platform/ole/oleinterfaces.h"

#include <set>
#include <unordered_map>

namespace platform {

namespace {

// A member id names that member, and DISPID_UNKNOWN names the type itself, as the class and
// enumeration lookups below use it; a failed lookup gives an empty name.
QString nameOf(ITypeInfo* info, DISPID id)
{
    Documentation doc;
    if (failed(info->GetDocumentation(id, &doc))) return {};
    return doc.name;
}

std::vector<ControlTypeInfo::Parameter> parametersOf(const FuncDesc& func)
{
    std::vector<ControlTypeInfo::Parameter> parameters;
    for (const auto& param : func.params) parameters.push_back({param.name, param.type, param.typeName});
    return parameters;
}

void readMembers(ITypeInfo* info, ControlTypeInfo& out)
{
    TypeAttr attr;
    if (failed(info->GetTypeAttr(&attr))) return;
    for (std::uint32_t i = 0; i < attr.cVars; ++i) {
        VarDesc var;
        if (failed(info->GetVarDesc(i, &var))) continue;
        const QString name = nameOf(info, var.memid);
        // memberNames decides duplicates. An id already seen, from a variable or an earlier
        // function, is skipped, so the first declaration wins: a get and a put function sharing id
        // 5 give one method entry.
        if (!out.memberNames.try_emplace(var.memid, name).second) continue;
        out.properties.push_back({var.memid, name, var.type, var.typeName, var.flags});
    }
    for (std::uint32_t i = 0; i < attr.cFuncs; ++i) {
        FuncDesc func;
        if (failed(info->GetFuncDesc(i, &func))) continue;
        const QString name = nameOf(info, func.memid);
        if (!out.memberNames.try_emplace(func.memid, name).second) continue;
        out.methods.push_back({func.memid, name, parametersOf(func), func.returnType, func.returnTypeName, func.flags});
    }
}

void readEvents(ITypeInfo* info, ControlTypeInfo& out)
{
    TypeAttr attr;
    if (failed(info->GetTypeAttr(&attr))) return;
    // Set as soon as the interface is readable, even when it has no functions; readClassTypeInfo
    // checks it so that only the first source interface is read.
    out.hasEvents = true;
    out.eventInterface = attr.guid;
    for (std::uint32_t i = 0; i < attr.cFuncs; ++i) {
        FuncDesc func;
        if (failed(info->GetFuncDesc(i, &func)) || out.event(func.memid)) continue;
        out.events.push_back({func.memid, nameOf(info, func.memid), parametersOf(func)});
    }
}

// The enumerations of the library that the members' types name.
void readEnumerations(ITypeInfo* info, ControlTypeInfo& out)
{
    std::set<QString> named;
    for (const auto& p : out.properties) named.insert(p.typeName);
    for (const auto& m : out.methods) {
        named.insert(m.returnTypeName);
        for (const auto& p : m.parameters) named.insert(p.typeName);
    }
    for (const auto& e : out.events)
        for (const auto& p : e.parameters) named.insert(p.typeName);
    // Members without a named type add an empty string, which is dropped here so that an
    // enumeration whose name cannot be read never matches it.
    named.erase(QString());
    if (named.empty()) return;

    ComPtr<ITypeLib> lib;
    if (failed(info->GetContainingTypeLib(lib.put(), nullptr)) || !lib) return;
    for (std::uint32_t i = 0; i < lib->GetTypeInfoCount(); ++i) {
        ComPtr<ITypeInfo> type;
        TypeAttr attr;
        if (failed(lib->GetTypeInfo(i, type.put())) || !type || failed(type->GetTypeAttr(&attr))
            || attr.typekind != TKIND_ENUM)
            continue;
        const QString name = nameOf(type.get(), DISPID_UNKNOWN);
        // An enumeration is kept only when a member names it with exactly that case, and each name
        // is kept only once.
        if (!named.count(name) || out.enumeration(name)) continue;
        ControlTypeInfo::Enumeration enumeration{name, {}};
        for (std::uint32_t k = 0; k < attr.cVars; ++k) {
            VarDesc constant;
            Variant value;
            // Each constant is converted to a 32-bit integer. A constant whose description or
            // conversion fails is left out, and the rest keep their order.
            if (failed(type->GetVarDesc(k, &constant)) || failed(constant.value.convertTo(VT_I4, value))) continue;
            enumeration.constants.emplace_back(nameOf(type.get(), constant.memid), value.i4());
        }
        out.enumerations.push_back(std::move(enumeration));
    }
}

// Returns a pointer into the list, valid only while the list is unchanged, or null when no item
// has the id.
template <class List>
auto findById(const List& list, DISPID id) -> decltype(&list.front())
{
    for (const auto& item : list)
        if (item.id == id) return &item;
    return nullptr;
}

} // namespace

const ControlTypeInfo::Event* ControlTypeInfo::event(DISPID id) const
{
    return findById(events, id);
}

const ControlTypeInfo::Property* ControlTypeInfo::property(DISPID id) const
{
    return findById(properties, id);
}

const ControlTypeInfo::Property* ControlTypeInfo::property(const QString& name) const
{
    for (const auto& p : properties)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const ControlTypeInfo::Method* ControlTypeInfo::method(DISPID id) const
{
    return findById(methods, id);
}

const ControlTypeInfo::Enumeration* ControlTypeInfo::enumeration(const QString& name) const
{
    for (const auto& e : enumerations)
        if (e.name == name) return &e;
    return nullptr;
}

QString ControlTypeInfo::memberName(DISPID id) const
{
    const auto it = memberNames.find(id);
    return it == memberNames.end() ? QString() : it->second;
}

ControlTypeInfo readClassTypeInfo(ITypeInfo* classInfo)
{
    ControlTypeInfo result;
    TypeAttr attr;
    // A null or unreadable class gives an empty description, and with no member names
    // readControlTypeInfo then falls back to the dispatch.
    if (!classInfo || failed(classInfo->GetTypeAttr(&attr))) return result;
    result.className = nameOf(classInfo, DISPID_UNKNOWN);
    result.classId = attr.guid;
    ComPtr<ITypeInfo> defaultInterface;
    for (std::uint32_t i = 0; i < attr.cImplTypes; ++i) {
        std::int32_t flags = 0;
        ComPtr<ITypeInfo> implemented;
        if (failed(classInfo->GetImplTypeFlags(i, &flags)) || failed(classInfo->GetImplTypeInfo(i, implemented.put()))
            || !implemented)
            continue;
        const bool isDefault = flags & IMPLTYPEFLAG_FDEFAULT;
        const bool isSource = flags & IMPLTYPEFLAG_FSOURCE;
        // Further default interfaces, and interfaces without the default flag, are ignored.
        if (isDefault && isSource && !result.hasEvents) {
            readEvents(implemented.get(), result);
        } else if (isDefault && !isSource && !defaultInterface) {
            readMembers(implemented.get(), result);
            defaultInterface = implemented;
        }
    }
    // Enumerations are looked up only once every member and event is known, and only in the
    // library that holds the default interface.
    if (defaultInterface) readEnumerations(defaultInterface.get(), result);
    return result;
}

ControlTypeInfo readControlTypeInfo(IUnknown* control)
{
    ControlTypeInfo result;
    if (!control) return result;
    ComPtr<IUnknown> object(control);

    ComPtr<ITypeInfo> classInfo;
    if (auto provider = object.query<IProvideClassInfo>()) provider->GetClassInfo(classInfo.put());
    if (classInfo) result = readClassTypeInfo(classInfo.get());
    else qCDebug(lcHosting) << "control offers no class information: no events";

    // Events already read from the class information are kept; only the properties, methods and
    // enumerations come from the dispatch.
    if (result.memberNames.empty()) {
        if (auto dispatch = object.query<IDispatch>()) {
            ComPtr<ITypeInfo> info;
            if (succeeded(dispatch->GetTypeInfo(0, 0, info.put())) && info) {
                readMembers(info.get(), result);
                readEnumerations(info.get(), result);
            }
        }
    }
    return result;
}

std::shared_ptr<const ControlTypeInfo> classTypeInfo(const CLSID& clsid, IUnknown* control)
{
    // With a null class id nothing is cached, so each call reads the control again.
    if (clsid.isNull()) return std::make_shared<const ControlTypeInfo>(readControlTypeInfo(control));
    // Kept to the end of the process, as the classes' meta-objects keep
    // theirs: hosts on the user-interface thread only ask for it.
    static auto* classes = new std::unordered_map<Guid, std::shared_ptr<const ControlTypeInfo>, GuidHash>;
    // On a first request operator[] inserts an empty pointer, which is filled here. Even an empty
    // description is cached, so each class is read once whatever it yields.
    auto& known = (*classes)[clsid];
    if (!known) known = std::make_shared<const ControlTypeInfo>(readControlTypeInfo(control));
    return known;
}

} // namespace platform
