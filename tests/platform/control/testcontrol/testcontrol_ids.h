#pragma once

// Identity of the framework's own test control library, libqvtestctl.so: its
// classes, its type library and the DISPIDs of its dispatch and event
// interfaces. Hosts under test create the control by these ids.

#include "platform/automation/dispatch.h"
#include "platform/com/guid.h"

namespace qvtestctl {

constexpr platform::Guid LIBID_QvTestCtlLib = platform::makeGuid("{5066997C-6D16-4AFB-937F-BA370FC4E402}");
constexpr std::uint16_t libVersionMajor = 1;
constexpr std::uint16_t libVersionMinor = 0;

constexpr platform::CLSID CLSID_TestCtl = platform::makeGuid("{82AA436C-FB74-4314-89BF-907330C913DF}");
constexpr platform::CLSID CLSID_TestCtlPage = platform::makeGuid("{3160AC3B-B1E0-4E59-8FC8-244FB7F4F801}");
constexpr platform::IID DIID_DTestCtl = platform::makeGuid("{60856FAD-8E8F-4EA1-AB16-1A038378C872}");
constexpr platform::IID DIID_DTestCtlEvents = platform::makeGuid("{3398FA1A-81F7-4133-BB4B-B0DDBCE900DB}");

constexpr const char* ProgId = "QvTest.TestCtl.1";
constexpr const char* pageProgId = "QvTest.TestCtlPage.1";
constexpr const char* libraryFileName = "libqvtestctl.so";

// String resources: the registered type names and the page's caption.
constexpr int IDS_TESTCTL = 1;               // "QvTest Test Control"
constexpr int IDS_TESTCTL_PPG = 2;           // "QvTest Test Property Page"
constexpr int IDS_TESTCTL_PPG_CAPTION = 101; // "General"
constexpr int IDD_PROPPAGE_TESTCTL = 101;
constexpr int IDB_TESTCTL = 1; // toolbox bitmap

constexpr std::uint32_t MiscStatus = 0x20191; // set client site first, activate when visible, inside-out,
                                              // can't link inside, recompose on resize

// Dispatch interface. Value is a 16-bit integer from 0 to 13: any other
// value is refused with error 380 (0x800A017C) and changes nothing; an
// accepted one fires Change.
constexpr platform::DISPID DISPID_Value = 1;   // short
constexpr platform::DISPID DISPID_Flag = 2;    // BOOL
constexpr platform::DISPID DISPID_Count = 3;   // long
constexpr platform::DISPID DISPID_Picture = 4; // Picture
constexpr platform::DISPID DISPID_Bump = 5;    // method: Count + 1, returns the new Count
// Stock members: BackColor (-501), Enabled (-514), hWnd (-515, read-only), Refresh (-550).

// Event interface: Change, and the stock events Click (-600), DblClick
// (-601), KeyDown/KeyPress/KeyUp (-602/-603/-604, KeyCode and KeyAscii by
// reference) and MouseDown/MouseMove/MouseUp (-605/-606/-607).
constexpr platform::DISPID DISPID_ChangeEvent = 1;

// The property page's controls.
constexpr int IDC_VALUE = 202; // combo box "0" to "13": Value
constexpr int IDC_FLAG = 203;  // check box: Flag
constexpr int IDC_COUNT = 205; // edit: Count
constexpr int IDC_ZERO = 206;  // push button: sets the Count edit to 0

} // namespace qvtestctl
