#pragma once

#include <Qt>

#include <optional>

namespace platform {

// The system pointers by the numbers hosts and controls name them.
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;

// The Qt pointer shape of a system pointer; nothing for an unknown number.
std::optional<Qt::CursorShape> systemPointer(int id);

} // namespace platform
