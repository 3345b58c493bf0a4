#include "platform/module/modulestate.h"
#include "platform/module/resources.h"

// A library with a module state of its own, as control libraries have.
PLATFORM_DEFINE_MODULE_STATE()

extern "C" __attribute__((visibility("default"))) int modtestlib_answer()
{
    return 42;
}

extern "C" __attribute__((visibility("default"))) const void* modtestlib_instance()
{
    return thisModuleState().instance().base();
}

// Reads string 1 from the current resource source while this library's state
// is current, as a library entry point does.
extern "C" __attribute__((visibility("default"))) int modtestlib_string_length()
{
    platform::ModuleStateScope scope(thisModuleState());
    return static_cast<int>(platform::loadString(1).size());
}
