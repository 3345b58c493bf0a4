#include "qvcardsapp.h"

#include "cardsproppage.h"

#include "cardctl/control/cardsctrl.h"
#include "cardctl/control/qvcardsids.h"

#include "platform/control/registration.h"
#include "platform/registry/privateprofile.h"

using namespace platform;

namespace qvcards {

namespace {
// The help folder is read into a buffer of the classic path size.
constexpr std::size_t helpDirSize = 260;
} // namespace

CQvCardsCtrlFactory::CQvCardsCtrlFactory(ModuleState& module)
    : COleObjectFactory(module, CLSID_QvCardDeck, runtimeClass<CQvCardsCtrl>(), QString::fromLatin1(ControlProgId))
{
}

bool CQvCardsCtrlFactory::UpdateRegistry(bool doRegister)
{
    if (!doRegister) return AfxOleUnregisterClass(classId(), progId());
    return AfxOleRegisterControlClass(moduleState().instance(), classId(), progId(), IDS_QVCARDS, IDB_QVCARDS,
                                      afxRegApartmentThreading, ControlMiscStatus, LIBID_Qvcd200Lib,
                                      LibVersionMajor, LibVersionMinor);
}

CCardsPropPageFactory::CCardsPropPageFactory(ModuleState& module)
    : COleObjectFactory(module, CLSID_CardsPropPage, runtimeClass<CCardsPropPage>(), QString::fromLatin1(PageProgId))
{
}

bool CCardsPropPageFactory::UpdateRegistry(bool doRegister)
{
    if (!doRegister) return AfxOleUnregisterClass(classId());
    return AfxOleRegisterPropertyPageClass(moduleState().instance(), classId(), IDS_QVCARDS_PPG);
}

HRESULT RegisterServer(ModuleState& module)
{
    char helpDir[helpDirSize] = {};
    privateProfileString(QStringLiteral("Files"), QString::fromLatin1(HelpFileName), QString(), helpDir, sizeof helpDir,
                         QStringLiteral("WINHELP.INI"));
    if (!AfxOleRegisterTypeLib(module.instance(), LIBID_Qvcd200Lib, QString(), QString::fromLocal8Bit(helpDir)))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(module, true)) return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT UnregisterServer(ModuleState& module)
{
    if (!AfxOleUnregisterTypeLib(LIBID_Qvcd200Lib, 0, 0, 0)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(module, false)) return SELFREG_E_CLASS;
    return S_OK;
}

} // namespace qvcards
