#include "controltypeinfo.h"

#include "hostinglog.h"

#include "platform/ole/oleinterfaces.h"

namespace platform {

namespace {

QString nameOf(ITypeInfo* info, DISPID id)
{
    Documentation doc;
    if (failed(info->GetDocumentation(id, &doc))) return {};
    return doc.name;
}

void readMemberNames(ITypeInfo* info, std::map<DISPID, QString>& names)
{
    TypeAttr attr;
    if (failed(info->GetTypeAttr(&attr))) return;
    for (std::uint32_t i = 0; i < attr.cFuncs; ++i) {
        FuncDesc func;
        if (succeeded(info->GetFuncDesc(i, &func))) names.try_emplace(func.memid, nameOf(info, func.memid));
    }
    for (std::uint32_t i = 0; i < attr.cVars; ++i) {
        VarDesc var;
        if (succeeded(info->GetVarDesc(i, &var))) names.try_emplace(var.memid, nameOf(info, var.memid));
    }
}

void readEvents(ITypeInfo* info, ControlTypeInfo& out)
{
    TypeAttr attr;
    if (failed(info->GetTypeAttr(&attr))) return;
    out.hasEvents = true;
    out.eventInterface = attr.guid;
    for (std::uint32_t i = 0; i < attr.cFuncs; ++i) {
        FuncDesc func;
        if (failed(info->GetFuncDesc(i, &func))) continue;
        ControlTypeInfo::Event event{nameOf(info, func.memid), {}};
        for (const auto& param : func.params) event.parameters.push_back({param.name, param.type});
        out.events.insert_or_assign(func.memid, std::move(event));
    }
}

} // namespace

const ControlTypeInfo::Event* ControlTypeInfo::event(DISPID id) const
{
    const auto it = events.find(id);
    return it == events.end() ? nullptr : &it->second;
}

QString ControlTypeInfo::memberName(DISPID id) const
{
    const auto it = memberNames.find(id);
    return it == memberNames.end() ? QString() : it->second;
}

ControlTypeInfo readControlTypeInfo(IUnknown* control)
{
    ControlTypeInfo result;
    if (!control) return result;
    ComPtr<IUnknown> object(control);

    ComPtr<ITypeInfo> classInfo;
    if (auto provider = object.query<IProvideClassInfo>()) provider->GetClassInfo(classInfo.put());
    if (classInfo) {
        TypeAttr attr;
        if (succeeded(classInfo->GetTypeAttr(&attr))) {
            for (std::uint32_t i = 0; i < attr.cImplTypes; ++i) {
                std::int32_t flags = 0;
                ComPtr<ITypeInfo> implemented;
                if (failed(classInfo->GetImplTypeFlags(i, &flags))
                    || failed(classInfo->GetImplTypeInfo(i, implemented.put())) || !implemented)
                    continue;
                const bool isDefault = flags & IMPLTYPEFLAG_FDEFAULT;
                const bool isSource = flags & IMPLTYPEFLAG_FSOURCE;
                if (isDefault && isSource && !result.hasEvents)
                    readEvents(implemented.get(), result);
                else if (isDefault && !isSource)
                    readMemberNames(implemented.get(), result.memberNames);
            }
        }
    } else {
        qCDebug(lcHosting) << "control offers no class information: no events";
    }

    if (result.memberNames.empty()) {
        if (auto dispatch = object.query<IDispatch>()) {
            ComPtr<ITypeInfo> info;
            if (succeeded(dispatch->GetTypeInfo(0, 0, info.put())) && info)
                readMemberNames(info.get(), result.memberNames);
        }
    }
    return result;
}

} // namespace platform
