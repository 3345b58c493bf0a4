// The test control library's module: its module state, its two class
// objects, its module object and the four exported entry points.

#include "testcontrol_ids.h"
#include "testctl.h"
#include "testpage.h"

#include "platform/control/server/controlmodule.h"
#include "platform/control/server/objectfactory.h"
#include "platform/control/server/registration.h"
#include "platform/registry/privateprofile.h"

using namespace platform;
using namespace qvtestctl;

// Each factory, the module object and each entry point below pass thisModuleState(), which ties
// all of them to this library's one module state.
PLATFORM_DEFINE_MODULE_STATE()

namespace {

// Serves and registers the control class. Registering writes its class, ProgID, apartment
// threading, misc status and type library entries. Unregistering removes the class id and the
// ProgID.
class CTestCtlFactory final : public COleObjectFactory {
public:
    CTestCtlFactory()
        : COleObjectFactory(thisModuleState(), CLSID_TestCtl, runtimeClass<CTestCtl>(), QString::fromLatin1(ProgId))
    {
    }

    bool UpdateRegistry(bool doRegister) override
    {
        if (!doRegister) return AfxOleUnregisterClass(classId(), progId());
        return AfxOleRegisterControlClass(moduleState().instance(), classId(), progId(), IDS_TESTCTL, IDB_TESTCTL,
                                          afxRegApartmentThreading, MiscStatus, LIBID_QvTestCtlLib, libVersionMajor,
                                          libVersionMinor);
    }
};

// Registers the page class with no ProgID, so the registry gets no ProgID key for it, and
// unregisters it by class id alone.
class CTestCtlPageFactory final : public COleObjectFactory {
public:
    CTestCtlPageFactory()
        : COleObjectFactory(thisModuleState(), CLSID_TestCtlPage, runtimeClass<CTestCtlPage>(),
                            QString::fromLatin1(pageProgId))
    {
    }

    bool UpdateRegistry(bool doRegister) override
    {
        if (!doRegister) return AfxOleUnregisterClass(classId());
        return AfxOleRegisterPropertyPageClass(moduleState().instance(), classId(), IDS_TESTCTL_PPG);
    }
};

class CTestCtlApp final : public COleControlModule {
public:
    CTestCtlApp() : COleControlModule(thisModuleState()) {}
};

// These are namespace-scope objects, so they are built when the library loads and destroyed when
// it unloads.
CTestCtlFactory controlFactory;
CTestCtlPageFactory pageFactory;
CTestCtlApp theApp;

} // namespace

PLATFORM_CONTROL_MODULE_ENTRY(theApp)

// The entry points. Each runs under the library's module state, and no
// exception leaves it.
#define QVTEST_EXPORT extern "C" __attribute__((visibility("default")))

QVTEST_EXPORT HRESULT DllCanUnloadNow()
{
    ModuleStateScope scope(thisModuleState());
    return AfxDllCanUnloadNow();
}

QVTEST_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    ModuleStateScope scope(thisModuleState());
    try {
        return AfxDllGetClassObject(clsid, iid, object);
    } catch (...) {
        return E_UNEXPECTED;
    }
}

QVTEST_EXPORT HRESULT DllRegisterServer()
{
    ModuleStateScope scope(thisModuleState());
    try {
        // The help folder is read from the QVTEST.HLP key of the [Files] section of WINHELP.INI.
        // When there is no such entry it is an empty string, and that empty string is what gets
        // registered.
        const QString helpDir = privateProfileString(QStringLiteral("Files"), QStringLiteral("QVTEST.HLP"), QString(),
                                                     QStringLiteral("WINHELP.INI"));
        // The type library is registered before the classes. If that step fails, no class is
        // registered and SELFREG_E_TYPELIB is returned.
        if (!AfxOleRegisterTypeLib(thisModuleState().instance(), LIBID_QvTestCtlLib, QString(), helpDir))
            return SELFREG_E_TYPELIB;
        if (!COleObjectFactory::UpdateRegistryAll(thisModuleState(), true)) return SELFREG_E_CLASS;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

QVTEST_EXPORT HRESULT DllUnregisterServer()
{
    ModuleStateScope scope(thisModuleState());
    try {
        // The type library step runs first. So when nothing is registered, the call returns
        // SELFREG_E_TYPELIB without touching the classes.
        if (!AfxOleUnregisterTypeLib(LIBID_QvTestCtlLib, 0, 0, 0)) return SELFREG_E_TYPELIB;
        if (!COleObjectFactory::UpdateRegistryAll(thisModuleState(), false)) return SELFREG_E_CLASS;
        return S_OK;
    } catch (...) {
        return E_UNEXPECTED;
    }
}
