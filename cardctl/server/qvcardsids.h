#pragma once

// Identity of the card control library: its classes, type library and
// interfaces, the DISPIDs of the control's dispatch and event interfaces, and
// the ids of the library's resources. Hosts and tests name the control by these.

#include "platform/automation/dispatch.h"
#include "platform/com/guid.h"

#include <cstdint>

namespace qvcards {

constexpr platform::Guid LIBID_Qvcd200Lib = platform::makeGuid("{42674AED-87BE-101C-ABBC-00AA00A25549}");
constexpr std::uint16_t libVersionMajor = 1;
constexpr std::uint16_t libVersionMinor = 0;
constexpr platform::LCID libLocale = 0x409;

// QVDECK32_CLASS_ID comes from the build (the target qvdeck32_class_id).
constexpr platform::CLSID CLSID_QvCardDeck = platform::makeGuid(QVDECK32_CLASS_ID);
constexpr platform::IID DIID_DQvcd200 = platform::makeGuid("{42674AEB-87BE-101C-ABBC-00AA00A25549}");
constexpr platform::IID DIID_DQvcd200Events = platform::makeGuid("{42674AEC-87BE-101C-ABBC-00AA00A25549}");
constexpr platform::CLSID CLSID_CardsPropPage = platform::makeGuid("{42674AEE-87BE-101C-ABBC-00AA00A25549}");

constexpr const char* controlProgId = "QVCARDS.QvCardsCtrl.1";
constexpr const char* pageProgId = "QVCARDS.CardsPropPage.1";
constexpr const char* libraryFileName = "libqvdeck32.so";

// The help file the type library's help contexts point into; its folder is
// read from WINHELP.INI at registration.
constexpr const char* helpFileName = "QVCARDS.HLP";

// OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_INSIDEOUT
// | OLEMISC_CANTLINKINSIDE | OLEMISC_RECOMPOSEONRESIZE
constexpr std::uint32_t controlMiscStatus = 0x20191;

// Resources.
constexpr int IDS_QVCARDS = 1;               // "Zolvane QvCardDeck Control": the control's type name
constexpr int IDS_QVCARDS_PPG = 2;           // "Cards Property Page": the page's type name
constexpr int IDS_QVCARDS_PPG_CAPTION = 101; // "General"
constexpr int IDB_QVCARDS = 1;               // toolbox picture
constexpr int IDD_PROPPAGE_QVCARDS = 101;
constexpr int IDB_CARDSHEET = 201;
constexpr int IDB_CARDMASK = 202;
// The card sheet and mask drawn for screens of twice and three times the
// density: every length times 2 or 3.
constexpr int IDB_CARDSHEET_2X = 211;
constexpr int IDB_CARDMASK_2X = 212;
constexpr int IDB_CARDSHEET_3X = 221;
constexpr int IDB_CARDMASK_3X = 222;

// The error a rejected property value raises; its message text is the
// string of the same number.
constexpr std::uint16_t errorInvalidPropertyValue = 380;

// Dispatch interface _DQvcd200.
constexpr platform::DISPID DISPID_MousePointer = 1;
constexpr platform::DISPID DISPID_Autosize = 2;
constexpr platform::DISPID DISPID_CardBack = 3;
constexpr platform::DISPID DISPID_Value = 4;
constexpr platform::DISPID DISPID_Suit = 5;
constexpr platform::DISPID DISPID_CustomBack = 6;
constexpr platform::DISPID DISPID_MouseIcon = 7;
constexpr platform::DISPID DISPID__Value = 0;

// Event interface _DQvcd200Events.
constexpr platform::DISPID DISPID_ChangeEvent = 1;

// The modal result of the maker's about dialog on which the control carries
// out its primary verb.
constexpr int aboutResultPrimaryVerb = 51904;

} // namespace qvcards
