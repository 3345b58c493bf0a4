#pragma once

#include "platform/com/comobject.h"
#include "platform/module/modulestate.h"

#include <QString>

#include <functional>

namespace platform {

// Keeps a module loaded while it lives: it counts one lock on the module
// state for as long as it exists. Every object that a library hands out
// (controls, property pages, class objects) holds one as a member, so that
// the library's DllCanUnloadNow answers S_FALSE until the last is gone.
// Constructed without an argument it locks the module that is current, which
// inside COleObjectFactory's CreateInstance is the library that creates the object.
class ModuleLock {
public:
    explicit ModuleLock(ModuleState& state = currentModuleState()) : state_(&state) { state_->lock(); }
    ~ModuleLock() { state_->unlock(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;

    ModuleState& moduleState() const { return *state_; }

private:
    ModuleState* state_;
};

// Creates a new object of a class as its IUnknown, or null when it cannot be
// made: what a class object calls for each instance (the "runtime class").
using RuntimeClass = std::function<ComPtr<IUnknown>()>;

// The runtime class of a ComObject type that is constructible without arguments.
template <class T>
RuntimeClass runtimeClass()
{
    return [] {
        ComPtr<T> object = makeComObject<T>();
        ComPtr<IUnknown> unknown;
        object->QueryInterface(IUnknown::iid, unknown.putVoid());
        return unknown;
    };
}

// The class object of one class of a library. A library defines one static
// object of a derived class per class it serves, constructed with the
// library's own module state (thisModuleState()); construction adds it to
// that state's list of class objects, which DllGetClassObject searches and
// registration walks, and destruction takes it out again.
//
// The IClassFactory handed to clients is a small object of its own: it keeps
// the module locked while a client holds it, and creates instances with the
// library's module state current, so that the new object's constructor finds
// the library's resources and locks the library (see ModuleLock).
class COleObjectFactory : public ClassObjectEntry {
public:
    // `multiInstance` is kept for the class's description; an in-process
    // server creates every instance in the caller's process either way.
    COleObjectFactory(ModuleState& module, const CLSID& clsid, RuntimeClass runtimeClass, QString progId,
                      bool multiInstance = false);
    ~COleObjectFactory() override;
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;

    const CLSID& classId() const override { return clsid_; }
    const QString& progId() const { return progId_; }
    bool isMultiInstance() const { return multiInstance_; }
    ModuleState& moduleState() const { return module_; }

    // A new IClassFactory (or another interface it answers) for this class.
    HRESULT queryClassObject(const IID& iid, void** object) override;

    // A new object of the class, asked for as `iid`, created under the
    // library's module state. Aggregation is not supported.
    HRESULT createInstance(IUnknown* outer, const IID& iid, void** object);

    // Writes (true) or removes (false) the class's registry entries; each
    // class's factory says what they are.
    virtual bool UpdateRegistry(bool doRegister) = 0;
    bool updateRegistry(bool doRegister) override { return UpdateRegistry(doRegister); }

    // Calls UpdateRegistry on every class object of a module, in list order,
    // and stops at the first that fails (returning false); what the ones
    // before it did stays done.
    static bool UpdateRegistryAll(ModuleState& module, bool doRegister);

    // Server locks taken through LockServer(true) and not yet given back.
    long serverLocks() const { return serverLocks_; }

private:
    friend class ClassFactoryObject;
    HRESULT lockServer(bool lock);

    ModuleState& module_;
    CLSID clsid_;
    RuntimeClass runtimeClass_;
    QString progId_;
    bool multiInstance_;
    long serverLocks_ = 0;
};

// The class object for `clsid` from the current module state's list, as `iid`.
// An unknown class id gives CLASS_E_CLASSNOTAVAILABLE with *object cleared.
HRESULT AfxDllGetClassObject(const CLSID& clsid, const IID& iid, void** object);

// S_OK when the current module has no live object, lock or held class object
// (its lock count is 0), else S_FALSE.
HRESULT AfxDllCanUnloadNow();

} // namespace platform
