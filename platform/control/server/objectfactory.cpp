#include "objectfactory.h"

#include "controllog.h"

#include <exception>
#include <new>

namespace platform {

// What a client holds of a class object. Each hand-out is an object of its
// own that locks the module, so a client holding a class object keeps the
// library loaded; the factory it serves is a static object of that library.
class ClassFactoryObject final : public ComObject<IClassFactory> {
public:
    explicit ClassFactoryObject(COleObjectFactory& factory) : factory_(factory), lock_(factory.moduleState()) {}

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        return factory_.createInstance(outer, iid, object);
    }

    HRESULT LockServer(bool lock) override { return factory_.lockServer(lock); }

protected:
    ~ClassFactoryObject() override = default;

private:
    COleObjectFactory& factory_;
    ModuleLock lock_;
};

COleObjectFactory::COleObjectFactory(ModuleState& module, const CLSID& clsid, RuntimeClass runtimeClass, QString progId,
                                     bool multiInstance)
    : module_(module),
      clsid_(clsid),
      runtimeClass_(std::move(runtimeClass)),
      progId_(std::move(progId)),
      multiInstance_(multiInstance)
{
    module_.addClassObject(this);
}

COleObjectFactory::~COleObjectFactory()
{
    module_.removeClassObject(this);
}

HRESULT COleObjectFactory::queryClassObject(const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    ComPtr<ClassFactoryObject> classObject;
    try {
        classObject = makeComObject<ClassFactoryObject>(*this);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return classObject->QueryInterface(iid, object);
}

HRESULT COleObjectFactory::createInstance(IUnknown* outer, const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!runtimeClass_) return E_UNEXPECTED;

    ModuleStateScope scope(module_);
    ComPtr<IUnknown> created;
    try {
        created = runtimeClass_();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        qCWarning(lcControl) << "creating an object of" << clsid_.toString().c_str() << "failed:" << e.what();
        return E_FAIL;
    } catch (...) {
        return E_FAIL;
    }
    if (!created) return E_OUTOFMEMORY;
    // An interface the object does not answer destroys it again with `created`.
    return created->QueryInterface(iid, object);
}

HRESULT COleObjectFactory::lockServer(bool lock)
{
    if (lock) {
        module_.lock();
        ++serverLocks_;
        return S_OK;
    }
    // An unlock without a lock would let the library go while objects live.
    if (serverLocks_ == 0) return E_UNEXPECTED;
    --serverLocks_;
    module_.unlock();
    return S_OK;
}

bool COleObjectFactory::UpdateRegistryAll(ModuleState& module, bool doRegister)
{
    for (ClassObjectEntry* entry : module.classObjects()) {
        if (!entry->updateRegistry(doRegister)) {
            qCWarning(lcControl) << (doRegister ? "registering" : "unregistering")
                                 << entry->classId().toString().c_str() << "failed";
            return false;
        }
    }
    return true;
}

HRESULT AfxDllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    for (ClassObjectEntry* entry : currentModuleState().classObjects()) {
        if (entry->classId() == clsid) return entry->queryClassObject(iid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT AfxDllCanUnloadNow()
{
    return currentModuleState().lockCount() == 0 ? S_OK : S_FALSE;
}

} // namespace platform
