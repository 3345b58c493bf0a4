#include "controldescription.h"

#include "platform/com/comptr.h"
#include "platform/ole/oleinterfaces.h"

using namespace platform;

namespace qvcontainer {

namespace {

QString memberName(ITypeInfo* info, DISPID id)
{
    Documentation doc;
    return succeeded(info->GetDocumentation(id, &doc)) ? doc.name : QString();
}

// The constants of the enumeration called `name` in the library that holds `info`.
std::vector<std::pair<QString, int>> enumConstants(ITypeInfo* info, const QString& name)
{
    std::vector<std::pair<QString, int>> constants;
    ComPtr<ITypeLib> lib;
    std::uint32_t ignored = 0;
    if (name.isEmpty() || failed(info->GetContainingTypeLib(lib.put(), &ignored)) || !lib) return constants;
    for (std::uint32_t i = 0; i < lib->GetTypeInfoCount(); ++i) {
        Documentation doc;
        ComPtr<ITypeInfo> type;
        if (failed(lib->GetDocumentation(std::int32_t(i), &doc)) || doc.name != name
            || failed(lib->GetTypeInfo(i, type.put())) || !type)
            continue;
        TypeAttr attr;
        if (failed(type->GetTypeAttr(&attr)) || attr.typekind != TKIND_ENUM) continue;
        for (std::uint32_t v = 0; v < attr.cVars; ++v) {
            VarDesc var;
            if (succeeded(type->GetVarDesc(v, &var)))
                constants.emplace_back(memberName(type.get(), var.memid), var.value.i4());
        }
        break;
    }
    return constants;
}

void readInterface(ITypeInfo* info, ControlDescription& out)
{
    TypeAttr attr;
    if (failed(info->GetTypeAttr(&attr))) return;
    for (std::uint32_t i = 0; i < attr.cVars; ++i) {
        VarDesc var;
        if (failed(info->GetVarDesc(i, &var))) continue;
        PropertyDescription p{memberName(info, var.memid), var.memid, var.type, var.typeName, {}};
        // A member whose name starts with an underscore is the interface's
        // default value, an alias of another property.
        if (p.name.isEmpty() || p.name.startsWith(QLatin1Char('_'))) continue;
        p.constants = enumConstants(info, var.typeName);
        out.properties.push_back(std::move(p));
    }
    for (std::uint32_t i = 0; i < attr.cFuncs; ++i) {
        FuncDesc func;
        if (failed(info->GetFuncDesc(i, &func)) || func.invkind != INVOKE_FUNC) continue;
        out.methods.push_back({memberName(info, func.memid), func.memid, func.params});
    }
}

} // namespace

const PropertyDescription* ControlDescription::property(const QString& name) const
{
    for (const auto& p : properties)
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

ControlDescription describeControl(IUnknown* control)
{
    ControlDescription result;
    ComPtr<IUnknown> object(control);
    ComPtr<ITypeInfo> classInfo;
    auto provider = object.query<IProvideClassInfo>();
    if (!provider || failed(provider->GetClassInfo(classInfo.put())) || !classInfo) {
        result.error = QStringLiteral("the control offers no class information");
        return result;
    }
    result.className = memberName(classInfo.get(), DISPID_UNKNOWN);
    TypeAttr attr;
    if (failed(classInfo->GetTypeAttr(&attr))) return result;
    for (std::uint32_t i = 0; i < attr.cImplTypes; ++i) {
        std::int32_t flags = 0;
        ComPtr<ITypeInfo> implemented;
        if (failed(classInfo->GetImplTypeFlags(i, &flags)) || failed(classInfo->GetImplTypeInfo(i, implemented.put()))
            || !implemented)
            continue;
        if ((flags & IMPLTYPEFLAG_FDEFAULT) && !(flags & IMPLTYPEFLAG_FSOURCE))
            readInterface(implemented.get(), result);
    }
    return result;
}

} // namespace qvcontainer
