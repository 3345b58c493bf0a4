#include "qvcardsapp.h"

#include "cardsproppage.h"
#include "qvcardsids.h"

#include "platform/control/server/registration.h"
#include "platform/registry/classregistry.h"
#include "platform/registry/privateprofile.h"

using namespace platform;

namespace qvcards {

namespace {
// The help folder is read into a buffer of the classic path size.
constexpr std::size_t helpDirSize = 260;
} // namespace

CQvCardsCtrlFactory::CQvCardsCtrlFactory(ModuleState& module, RuntimeClass cardControl)
    : COleObjectFactory(module, CLSID_QvCardDeck, std::move(cardControl), QString::fromLatin1(controlProgId))
{
}

bool CQvCardsCtrlFactory::UpdateRegistry(bool doRegister)
{
    if (!doRegister) return AfxOleUnregisterClass(classId(), progId());
    return AfxOleRegisterControlClass(moduleState().instance(), classId(), progId(), IDS_QVCARDS, IDB_QVCARDS,
                                      afxRegApartmentThreading, controlMiscStatus, LIBID_Qvcd200Lib, libVersionMajor,
                                      libVersionMinor);
}

CCardsPropPageFactory::CCardsPropPageFactory(ModuleState& module)
    : COleObjectFactory(module, CLSID_CardsPropPage, runtimeClass<CCardsPropPage>(), QString::fromLatin1(pageProgId))
{
}

bool CCardsPropPageFactory::UpdateRegistry(bool doRegister)
{
    if (!doRegister) return AfxOleUnregisterClass(classId());
    return AfxOleRegisterPropertyPageClass(moduleState().instance(), classId(), IDS_QVCARDS_PPG);
}

HRESULT RegisterServer(ModuleState& module)
{
    // One lock over the whole registration: another process that registers
    // or unregisters at the same time, or looks a class up, sees all of it or
    // none of it.
    RegistryTransaction whole;
    char helpDir[helpDirSize] = {};
    privateProfileString(QStringLiteral("Files"), QString::fromLatin1(helpFileName), QString(), helpDir, sizeof helpDir,
                         QStringLiteral("WINHELP.INI"));
    HRESULT result = S_OK;
    if (!AfxOleRegisterTypeLib(module.instance(), LIBID_Qvcd200Lib, QString(), QString::fromLocal8Bit(helpDir)))
        result = SELFREG_E_TYPELIB;
    else if (!COleObjectFactory::UpdateRegistryAll(module, true)) result = SELFREG_E_CLASS;
    // Entries that could not be written were not written at all, the type
    // library's first.
    if (!whole.commit()) return SELFREG_E_TYPELIB;
    return result;
}

HRESULT UnregisterServer(ModuleState& module)
{
    RegistryTransaction whole;
    HRESULT result = S_OK;
    if (!AfxOleUnregisterTypeLib(LIBID_Qvcd200Lib, 0, 0, 0)) result = SELFREG_E_TYPELIB;
    else if (!COleObjectFactory::UpdateRegistryAll(module, false)) result = SELFREG_E_CLASS;
    if (!whole.commit()) return SELFREG_E_TYPELIB;
    return result;
}

} // namespace qvcards
