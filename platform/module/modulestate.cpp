/*
 * Keeps a thread-local pointer to the current module state, falling back to the program's. Both
 * scopes save the old value on construction and restore it on destruction, so nested scopes must
 * unwind in reverse order.
 */
#include "modulestate.h"

namespace platform {

namespace {
thread_local ModuleState* current = nullptr;
}

ModuleState& programModuleState()
{
    static ModuleState state(programModule());
    return state;
}

ModuleState& currentModuleState()
{
    // A null pointer means no ModuleStateScope is open on this thread.
    return current ? *current : programModuleState();
}

ModuleStateScope::ModuleStateScope(ModuleState& state) : previous_(current)
{
    current = &state;
}

ModuleStateScope::~ModuleStateScope()
{
    current = previous_;
}

ResourceModuleScope::ResourceModuleScope(ModuleHandle module)
    : state_(currentModuleState()), previous_(state_.resourceModule())
{
    state_.setResourceModule(module);
}

ResourceModuleScope::~ResourceModuleScope()
{
    state_.setResourceModule(previous_);
}

} // namespace platform
