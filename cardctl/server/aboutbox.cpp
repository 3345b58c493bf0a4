#include "aboutbox.h"

#include "cardsproppage.h"
#include "qvbasectrl.h"
#include "qvcardsids.h"
#include "qvcardslog.h"

#include "platform/maker/zolrt60/qvaboutdlg.h"
#include "platform/module/library.h"
#include "platform/module/modulestate.h"

#include <new>
#include <optional>

using namespace platform;

namespace qvcards {

int AboutNesting = 0;

namespace {

// Raises AboutNesting for the life of one request.
class NestingScope {
public:
    NestingScope() { ++AboutNesting; }
    ~NestingScope() { --AboutNesting; }
    NestingScope(const NestingScope&) = delete;
    NestingScope& operator=(const NestingScope&) = delete;
};

// A control of the class of `like` that is never placed in a container: it
// has no window and no container to tell of the dialog. Null when it cannot
// be made.
ComPtr<CQvBaseCtrl> temporaryControl(const CQvBaseCtrl& like)
{
    try {
        return like.AboutControl();
    } catch (const std::bad_alloc&) {
        qCWarning(lcQvCards) << "no memory for the about box's card";
        return nullptr;
    }
}

} // namespace

int CQvBaseCtrl::ShowAboutDialog()
{
    ModuleState& module = moduleState();
    const ModuleHandle previousResources = module.resourceModule();

    // The maker's resources: the module already loaded into the process if
    // there is one, else the file beside this library, loaded by its absolute
    // path only, so that no file in the current or search folder can be
    // loaded as code in its place.
    bool loadedHere = false;
    ModuleHandle resources = findLoadedModule(QString::fromLatin1(aboutResourceModuleName));
    if (!resources) {
        const std::filesystem::path own = moduleFileName(module.instance());
        if (!own.empty()) {
            resources = loadLibrary(own.parent_path() / aboutResourceFileName);
            loadedHere = bool(resources);
        }
    }
    if (!resources) qCDebug(lcQvCards) << "the maker's resource library is missing; the dialog uses its own texts";
    if (resources) module.setResourceModule(resources);

    int result = 0;
    {
        CQvAboutDlg dialog(GetControlWindow(), 0);
        PreModalDialog(nullptr);
        result = dialog.DoModal();
        PostModalDialog(nullptr);
        if (resources) module.setResourceModule(previousResources);
    }
    // Unloaded only once the dialog object is gone, so nothing it holds can
    // outlive the library its resources came from.
    if (loadedHere) freeLibrary(resources);
    return result;
}

void CQvBaseCtrl::AboutBox()
{
    if (AboutNesting != 0) {
        // Another about-box request is running: a further dialog on this
        // control, whose result carries out nothing.
        ShowAboutDialog();
        return;
    }

    int result = 0;
    {
        NestingScope nesting;
        if (ComPtr<CQvBaseCtrl> temporary = temporaryControl(*this)) result = temporary->ShowAboutDialog();
    }
    if (result == aboutResultPrimaryVerb) {
        if (ComPtr<IOleObject> self = ComPtr<IUnknown>(controllingUnknown()).query<IOleObject>())
            self->DoVerb(OLEIVERB_PRIMARY, nullptr, 0, nullptr, nullptr);
    }
}

void CCardsPropPage::OnAbout()
{
    // A button click comes from the page's window, outside any entry point
    // of the library: its state is made current here.
    ModuleStateScope scope(m_module);
    NestingScope nesting;
    // The temporary card is of the class of the card the page edits.
    for (const ComPtr<IDispatch>& object : GetObjectArray()) {
        if (const auto* card = dynamic_cast<const CQvBaseCtrl*>(object.get())) {
            if (ComPtr<CQvBaseCtrl> temporary = temporaryControl(*card)) temporary->AboutBox();
            return;
        }
    }
    qCWarning(lcQvCards) << "the page edits no card to show the about box for";
}

} // namespace qvcards
