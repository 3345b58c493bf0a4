#pragma once

#include "platform/control/server/controlmodule.h"
#include "platform/control/server/objectfactory.h"

namespace qvcards {

// The control's class object: creates card controls (CQvCardsCtrl, whose
// runtime class the library's module hands it) for the class id
// CLSID_QvCardDeck and registers the control class under
// "QVCARDS.QvCardsCtrl.1".
class CQvCardsCtrlFactory final : public platform::COleObjectFactory {
public:
    CQvCardsCtrlFactory(platform::ModuleState& module, platform::RuntimeClass cardControl);
    bool UpdateRegistry(bool doRegister) override;
};

// The property page's class object: creates CCardsPropPage objects for the
// class id {42674AEE-...}; its registration has no ProgID entry.
class CCardsPropPageFactory final : public platform::COleObjectFactory {
public:
    explicit CCardsPropPageFactory(platform::ModuleState& module);
    bool UpdateRegistry(bool doRegister) override;
};

// The library's module object. Its start-up and shut-down are the platform's.
class CQvCardsApp final : public platform::COleControlModule {
public:
    explicit CQvCardsApp(platform::ModuleState& module) : COleControlModule(module) {}
};

// What DllRegisterServer does for the library whose state is `module`: the
// type library from the library's own file, with the help folder that
// WINHELP.INI names for the help file, then every class object's entries.
// SELFREG_E_TYPELIB when the type library fails (no class is touched then),
// SELFREG_E_CLASS when a class fails (what was done stays done). The whole
// registration holds the registry's lock and reaches the registry file in
// one write; when that write fails nothing is registered, and the answer is
// SELFREG_E_TYPELIB.
platform::HRESULT RegisterServer(platform::ModuleState& module);

// What DllUnregisterServer does: the type library's entries, then every
// class's, under one lock and in one write as registration is.
platform::HRESULT UnregisterServer(platform::ModuleState& module);

} // namespace qvcards
