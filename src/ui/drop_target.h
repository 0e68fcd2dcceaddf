#pragma once
// Windows that take files dropped from the shell.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/message_filter.h"

namespace kelvane {

// `window` takes dropped files (WM_DROPFILES), also while the program runs as administrator and
// the files come from Explorer, which is not elevated: the drop's messages (WM_DROPFILES,
// WM_COPYDATA and WM_COPYGLOBALDATA) are let through the window's message filter.
void AcceptDroppedFiles(HWND window, WindowMessageFilter& filter);

// The paths of a WM_DROPFILES drop, in the shell's order; the drop handle is released.
std::vector<std::wstring> TakeDroppedFiles(HDROP drop);

}  // namespace kelvane
