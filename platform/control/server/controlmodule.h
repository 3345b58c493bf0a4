#pragma once

#include "platform/module/modulestate.h"

#include <QString>

namespace platform {

// The module object of a control library: one static object per library,
// constructed after the library's class objects. Its start-up and shut-down
// run when the library is loaded and unloaded (PLATFORM_CONTROL_MODULE_ENTRY),
// with the library's module state current.
class COleControlModule {
public:
    explicit COleControlModule(ModuleState& module, const char* appName = nullptr);
    virtual ~COleControlModule() = default;
    COleControlModule(const COleControlModule&) = delete;
    COleControlModule& operator=(const COleControlModule&) = delete;

    // Start-up: true when the library is ready to serve.
    virtual bool InitInstance();
    // Shut-down: the library's exit code.
    virtual int ExitInstance();

    ModuleState& moduleState() const { return module_; }
    const QString& appName() const { return appName_; }
    // Whether start-up ran and succeeded.
    bool isStarted() const { return started_; }

private:
    friend class ControlModuleEntry;
    ModuleState& module_;
    QString appName_;
    bool started_ = false;
};

// Runs a module object's InitInstance when constructed and its ExitInstance
// when destroyed. Defined as a static object right after the module object,
// it ties both to the library's load and unload, as the library entry point does.
class ControlModuleEntry {
public:
    explicit ControlModuleEntry(COleControlModule& module);
    ~ControlModuleEntry();
    ControlModuleEntry(const ControlModuleEntry&) = delete;
    ControlModuleEntry& operator=(const ControlModuleEntry&) = delete;

private:
    COleControlModule& module_;
};

} // namespace platform

// Place after the definition of a library's module object, in the same source file.
#define PLATFORM_CONTROL_MODULE_ENTRY(moduleObject)                                                                    \
    namespace {                                                                                                        \
    platform::ControlModuleEntry controlModuleEntry_(moduleObject);                                                    \
    }
