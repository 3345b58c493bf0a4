#pragma once

// The maker's about box, reached through the card control's AboutBox method
// and the property page's About... button. The dialog itself (CQvAboutDlg)
// comes from the maker's runtime, zolrt60; its texts and picture from the
// maker's resource library, zolres32, made the current resource source while
// it runs.
//
// The three operations are members of their classes and live in aboutbox.cpp:
// CQvBaseCtrl::AboutBox (the card control's AboutBox method),
// CCardsPropPage::OnAbout and CQvBaseCtrl::ShowAboutDialog. The temporary
// card they run on is made by the card control (CQvBaseCtrl::AboutControl).

namespace qvcards {

// Nonzero exactly while an about-box request of this library runs: AboutBox
// raises it when it finds it 0, the page's button raises it, and each lowers
// it again when its request ends. One count for the whole library.
extern int AboutNesting;

// The resource library's module name, and its file beside this library.
inline constexpr const char* aboutResourceModuleName = "ZOLRES32";
inline constexpr const char* aboutResourceFileName = "libzolres32.so";

} // namespace qvcards
