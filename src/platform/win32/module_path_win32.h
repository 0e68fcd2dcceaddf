#pragma once
#include <windows.h>

#include <string>

namespace kelvane::win32 {

// GetModuleFileNameW of `module` (null: the program itself), whole however long it is; empty
// when the call fails.
std::wstring ModuleFileName(HMODULE module);

}  // namespace kelvane::win32
