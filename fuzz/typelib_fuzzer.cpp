// Type libraries: the description a control library embeds. A library that
// loads is walked the way a host and the registration read it.
#include "fuzzsupport.h"

#include "platform/automation/typelib.h"
#include "platform/com/comptr.h"

using namespace platform;

namespace {

void walkType(ITypeInfo* info)
{
    TypeAttr attr;
    if (failed(info->GetTypeAttr(&attr))) return;
    Documentation doc;
    info->GetDocumentation(DISPID_UNKNOWN, &doc);
    for (std::uint32_t i = 0; i <= attr.cVars; ++i) {
        VarDesc var;
        if (succeeded(info->GetVarDesc(i, &var))) info->GetDocumentation(var.memid, &doc);
    }
    for (std::uint32_t i = 0; i <= attr.cFuncs; ++i) {
        FuncDesc func;
        if (succeeded(info->GetFuncDesc(i, &func))) {
            info->GetDocumentation(func.memid, &doc);
            DISPID id = DISPID_UNKNOWN;
            info->GetIDsOfNames(doc.name, &id);
        }
    }
    for (std::uint32_t i = 0; i <= attr.cImplTypes; ++i) {
        std::int32_t flags = 0;
        info->GetImplTypeFlags(i, &flags);
        ComPtr<ITypeInfo> implemented;
        if (succeeded(info->GetImplTypeInfo(i, implemented.put())) && implemented) {
            TypeAttr implementedAttr;
            implemented->GetTypeAttr(&implementedAttr);
        }
    }
    ComPtr<ITypeLib> containing;
    std::uint32_t index = 0;
    info->GetContainingTypeLib(containing.put(), &index);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ComPtr<ITypeLib> lib;
    if (failed(loadTypeLibFromData(fuzzsupport::bytesOf(data, size), lib.put())) || !lib) return 0;
    LibAttr attr;
    lib->GetLibAttr(&attr);
    Documentation doc;
    lib->GetDocumentation(-1, &doc);
    const std::uint32_t count = lib->GetTypeInfoCount();
    for (std::uint32_t i = 0; i <= count; ++i) {
        lib->GetDocumentation(std::int32_t(i), &doc);
        ComPtr<ITypeInfo> info;
        if (failed(lib->GetTypeInfo(i, info.put())) || !info) continue;
        walkType(info.get());
        TypeAttr typeAttr;
        if (succeeded(info->GetTypeAttr(&typeAttr))) {
            ComPtr<ITypeInfo> byGuid;
            lib->GetTypeInfoOfGuid(typeAttr.guid, byGuid.put());
        }
    }
    return 0;
}
