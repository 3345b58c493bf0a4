#pragma once

#include "library.h"
#include "platform/com/unknown.h"

#include <atomic>
#include <vector>

namespace platform {

// A class object that a module hands out: the control framework's class
// factories register themselves in their module's list under these terms.
class ClassObjectEntry {
public:
    virtual ~ClassObjectEntry() = default;
    virtual const CLSID& classId() const = 0;
    // The class object itself, as the asked interface.
    virtual HRESULT queryClassObject(const IID& iid, void** object) = 0;
    // Writes (true) or removes (false) the class's registry entries.
    virtual bool updateRegistry(bool doRegister) = 0;
};

// What a module (the program or a shared library) keeps about itself: its own
// handle, where resources are read from right now, its class objects, and how
// many of its objects and locks are alive, which decides whether it may be unloaded.
class ModuleState {
public:
    explicit ModuleState(ModuleHandle instance) : instance_(instance), resources_(instance) {}
    ModuleState(const ModuleState&) = delete;
    ModuleState& operator=(const ModuleState&) = delete;

    ModuleHandle instance() const { return instance_; }

    // The module whose resources string, bitmap and dialog look-ups read.
    ModuleHandle resourceModule() const { return resources_; }
    void setResourceModule(ModuleHandle module) { resources_ = module ? module : instance_; }

    std::vector<ClassObjectEntry*>& classObjects() { return classObjects_; }
    void addClassObject(ClassObjectEntry* entry) { classObjects_.push_back(entry); }
    void removeClassObject(ClassObjectEntry* entry) { std::erase(classObjects_, entry); }

    // Live objects and server locks; the module may be unloaded at zero.
    void lock() { ++locks_; }
    void unlock() { --locks_; }
    long lockCount() const { return locks_; }

private:
    ModuleHandle instance_;
    ModuleHandle resources_;
    std::vector<ClassObjectEntry*> classObjects_;
    std::atomic<long> locks_{0};
};

// The state of the module whose code runs now. Outside any entry point that
// switched it, the program's own state.
ModuleState& currentModuleState();

// The program's own module state.
ModuleState& programModuleState();

// Makes a module's state current for the lifetime of the guard: every entry
// point of a shared library opens with one, so that look-ups made inside it
// (resources, class objects) reach that library and not its caller.
class ModuleStateScope {
public:
    explicit ModuleStateScope(ModuleState& state);
    ~ModuleStateScope();
    ModuleStateScope(const ModuleStateScope&) = delete;
    ModuleStateScope& operator=(const ModuleStateScope&) = delete;

private:
    ModuleState* previous_;
};

// Switches the current module's resource source and puts the old one back on
// destruction.
class ResourceModuleScope {
public:
    explicit ResourceModuleScope(ModuleHandle module);
    ~ResourceModuleScope();
    ResourceModuleScope(const ResourceModuleScope&) = delete;
    ResourceModuleScope& operator=(const ResourceModuleScope&) = delete;

private:
    ModuleState& state_;
    ModuleHandle previous_;
};

} // namespace platform

// Each shared library that has entry points defines its own state with
// PLATFORM_DEFINE_MODULE_STATE() in one of its source files, and reaches it as
// thisModuleState(). The symbol is hidden, so every library has its own and
// none can stand in for another's.
__attribute__((visibility("hidden"))) platform::ModuleState& thisModuleState();

#define PLATFORM_DEFINE_MODULE_STATE()                                                                                 \
    __attribute__((visibility("hidden"))) platform::ModuleState& thisModuleState()                                     \
    {                                                                                                                  \
        static platform::ModuleState state(                                                                            \
            platform::moduleContaining(reinterpret_cast<const void*>(&thisModuleState)));                              \
        return state;                                                                                                  \
    }
