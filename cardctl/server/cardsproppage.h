#pragma once

#include "platform/automation/typelib.h"
#include "platform/control/pages/propertypage.h"
#include "platform/module/modulestate.h"

#include <cstdint>

namespace qvcards {

// The card control's "General" page: Value, Suit and CardBack from three
// lists whose entries come from the library's own type library, Autosize
// from a check box, and the About... button.
class CCardsPropPage : public platform::COlePropertyPage {
public:
    CCardsPropPage();

    // The controls of dialog template 101.
    enum ControlId {
        IDC_CARDBACK = 201,
        IDC_VALUE = 202,
        IDC_SUIT = 203,
        IDC_VALUE_LABEL = 207,
        IDC_SUIT_LABEL = 208,
        IDC_CARDBACK_LABEL = 209,
        IDC_AUTOSIZE = 211,
        IDC_ABOUT = 212,
    };

    // Fills the three lists from the type library in the library's own file.
    // A library that cannot be loaded, or an enumeration it lacks, leaves
    // the lists as they are.
    void FillEnumCombos();
    // Fills list `id` with one "<value> - <help string>" entry per constant of
    // `enumeration`, unless the list already has entries: each list is filled
    // once per page window.
    void FillComboFromEnum(int id, platform::ITypeInfo* enumeration);

protected:
    ~CCardsPropPage() override = default;

    void DoDataExchange(platform::CDataExchange* dx) override;
    // Its one command: the About... button.
    void OnCommand(int id) override;
    void OnAbout();

private:
    // The library that created the page: the lists are read from its file,
    // and the About... button runs under its module state.
    platform::ModuleState& m_module;

    std::int32_t m_cardBack = -1;
    std::int32_t m_suit = -1;
    std::int32_t m_value = -1;
    platform::BOOL m_autosize = 0;
};

} // namespace qvcards
