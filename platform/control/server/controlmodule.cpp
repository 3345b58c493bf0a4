#include "controlmodule.h"

#include "controllog.h"

namespace platform {

COleControlModule::COleControlModule(ModuleState& module, const char* appName)
    : module_(module), appName_(appName ? QString::fromUtf8(appName) : QString())
{
}

bool COleControlModule::InitInstance()
{
    return true;
}

int COleControlModule::ExitInstance()
{
    return 0;
}

ControlModuleEntry::ControlModuleEntry(COleControlModule& module) : module_(module)
{
    ModuleStateScope scope(module_.moduleState());
    module_.started_ = module_.InitInstance();
    // A library cannot refuse to be loaded here; its entry points still work,
    // so the failure is only reported.
    if (!module_.started_) qCWarning(lcControl) << "the control module's start-up failed";
}

ControlModuleEntry::~ControlModuleEntry()
{
    ModuleStateScope scope(module_.moduleState());
    if (module_.started_) module_.ExitInstance();
    module_.started_ = false;
}

} // namespace platform
