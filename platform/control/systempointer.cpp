/*
 * Translates a system pointer number into the matching Qt cursor shape, one case per named
 * constant.
 */
#include "systempointer.h"

namespace platform {

std::optional<Qt::CursorShape> systemPointer(int id)
{
    switch (id) {
    case IDC_ARROW: return Qt::ArrowCursor;
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    // NWSE runs from top-left to bottom-right, which Qt calls the forward diagonal.
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    // Any other number, 0 included, gives no shape and leaves the choice to the caller.
    default: return std::nullopt;
    }
}

} // namespace platform
