// The library's module, which joins the card control (control/) to what
// makes it a control class (server/): its static objects, constructed in this order at load
// and destroyed in the reverse order at unload (the module state, the
// control's class object, the page's class object, the module object), and
// the four exported entry points. Each entry point runs under the library's
// own module state, and no exception leaves it.

#include "cardctl/control/cardsctrl.h"
#include "cardctl/server/qvcardsapp.h"

#include "platform/control/server/objectfactory.h"
#include "platform/module/modulestate.h"

#include <new>

using namespace platform;
using namespace qvcards;

PLATFORM_DEFINE_MODULE_STATE()

namespace {

CQvCardsCtrlFactory controlFactory(thisModuleState(), runtimeClass<CQvCardsCtrl>());
CCardsPropPageFactory pageFactory(thisModuleState());
CQvCardsApp theApp(thisModuleState());

} // namespace

PLATFORM_CONTROL_MODULE_ENTRY(theApp)

#define QVDECK32_EXPORT extern "C" __attribute__((visibility("default")))

QVDECK32_EXPORT HRESULT DllCanUnloadNow()
{
    ModuleStateScope scope(thisModuleState());
    return AfxDllCanUnloadNow();
}

QVDECK32_EXPORT HRESULT DllGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    ModuleStateScope scope(thisModuleState());
    try {
        return AfxDllGetClassObject(clsid, iid, object);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

QVDECK32_EXPORT HRESULT DllRegisterServer()
{
    ModuleStateScope scope(thisModuleState());
    try {
        return RegisterServer(thisModuleState());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

QVDECK32_EXPORT HRESULT DllUnregisterServer()
{
    ModuleStateScope scope(thisModuleState());
    try {
        return UnregisterServer(thisModuleState());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}
