/*
 * Answers desktop questions from Windows: the work area, how the program was asked to show its
 * window, strings from User32.dll's resources, the roaming application-data folder and the
 * program's own path.
 */
#include "platform/win32/desktop_win32.h"

#include <windows.h>
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#include "platform/win32/module_path_win32.h"
#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {
namespace {

void FreeTaskMemory(PWSTR memory) { ::CoTaskMemFree(memory); }

}  // namespace

Rect Win32Desktop::WorkArea() const {
  RECT r{};
  if (!::SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) {
    // If SystemParametersInfoW fails, the whole primary screen stands in, taskbar included.
    r = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  }
  return {r.left, r.top, r.right, r.bottom};
}

StartupInfo Win32Desktop::LaunchShowState() const {
  STARTUPINFOA si{};
  si.cb = sizeof(si);
  ::GetStartupInfoA(&si);
  StartupInfo info;
  info.uses_show_window = (si.dwFlags & STARTF_USESHOWWINDOW) != 0;
  info.show_command = si.wShowWindow;
  return info;
}

std::optional<std::wstring> Win32Desktop::User32String(unsigned id) const {
  // Loaded and freed on each call; a missing library or string id gives nothing.
  UniqueLibrary user32(::LoadLibraryA("User32.dll"));
  if (!user32) return std::nullopt;
  wchar_t buffer[255] = {};
  // Strings longer than 254 characters are cut, since the 255-character buffer includes the
  // terminator.
  const int n = ::LoadStringW(user32.get(), id, buffer, 255);
  if (n <= 0) return std::nullopt;
  return std::wstring(buffer, n);
}

std::wstring Win32Desktop::AppDataFolder() const {
  // The system allocates the path, so a folder beyond MAX_PATH comes whole (SHGetFolderPathW
  // would stop at MAX_PATH).
  PWSTR path = nullptr;
  const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &path);
  // Taken before the result is checked, so the buffer is freed on every path, failure included.
  UniqueHandle<PWSTR, FreeTaskMemory> owner(path);
  if (FAILED(result) || !path) return {};
  return path;
}

std::wstring Win32Desktop::ProgramFile() const { return ModuleFileName(nullptr); }

}  // namespace kelvane::win32
