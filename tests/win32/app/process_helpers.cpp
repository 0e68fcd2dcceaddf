/*
 * Helpers for the Win32 tests that run a copy of the program under Wine. Paths are put in Z: drive
 * form, and the program is copied into a fresh temp folder. The copy is then started and waited on
 * as a child, and its windows and data files are found and read.
 */
#include "process_helpers.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>

namespace kelvane::testkit {

std::wstring WindowsPath(const std::string& unix_path) {
  std::wstring path = L"Z:";
  // Example: /tmp/k.exe becomes Z:\tmp\k.exe. Each byte is widened on its own, so only ASCII paths
  // come out right.
  for (char c : unix_path) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

std::wstring CopyProgram(const std::wstring& name) {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  // Process id and tick count keep the folders of separate runs apart.
  const std::wstring folder = std::wstring(temp) + L"kelvane-test-" + std::to_wstring(::GetCurrentProcessId()) +
                              L"-" + std::to_wstring(::GetTickCount());
  ::CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring target = folder + L"\\" + name;
  ::CopyFileW(WindowsPath(KELVANE_EXE).c_str(), target.c_str(), FALSE);
  return target;
}

ChildProcess::ChildProcess(const std::wstring& exe) {
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  // CreateProcessW may write into its command line, so it gets the string's own writable buffer.
  std::wstring command = L"\"" + exe + L"\"";
  ::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info_);
}

ChildProcess::~ChildProcess() {
  if (info_.hProcess) {
    // A child still running when the object dies is ended with code 99 before its handles are
    // closed.
    if (::WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(info_.hProcess, 99);
    ::CloseHandle(info_.hProcess);
    ::CloseHandle(info_.hThread);
  }
}

DWORD ChildProcess::WaitExit(DWORD ms) {
  // A timeout yields STILL_ACTIVE in place of an exit code.
  if (::WaitForSingleObject(info_.hProcess, ms) != WAIT_OBJECT_0) return STILL_ACTIVE;
  DWORD code = 0;
  ::GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

HWND WaitForWindow(DWORD process, const wchar_t* class_name, DWORD ms) {
  struct Search {
    DWORD process;
    const wchar_t* class_name;
    HWND found;
  } search{process, class_name, nullptr};
  // Comparing end - now as a signed value keeps the deadline right across a tick-count wraparound.
  // The do-while searches once even when ms is 0.
  const DWORD end = ::GetTickCount() + ms;
  do {
    ::EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* s = reinterpret_cast<Search*>(p);
          DWORD pid = 0;
          ::GetWindowThreadProcessId(w, &pid);
          wchar_t cls[256] = {};
          ::GetClassNameW(w, cls, 256);
          if (pid == s->process && std::wstring(cls) == s->class_name && ::IsWindowVisible(w)) {
            s->found = w;
            // Returning FALSE stops EnumWindows at the first visible match.
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    ::Sleep(50);
  } while (static_cast<int>(end - ::GetTickCount()) > 0);
  return nullptr;
}

std::wstring DataFolderOf(const std::wstring& exe_name) {
  wchar_t app_data[MAX_PATH + 1] = {};
  ::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, app_data);
  // The extension is cut at the last dot, so app.exe gives APPDATA\app. With no dot, rfind gives
  // npos and the name is kept whole.
  return std::wstring(app_data) + L"\\" + exe_name.substr(0, exe_name.rfind(L'.'));
}

bool PathExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace kelvane::testkit

namespace kelvane::testkit {

std::string FileBytes(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FILETIME LastWrite(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

void WriteUtf16File(const std::wstring& path, const std::wstring& text) {
  // The leading U+FEFF is the byte-order mark. The byte count is twice the length because wchar_t
  // holds two bytes on Windows.
  const std::wstring content = L"\xFEFF" + text;
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, content.data(), static_cast<DWORD>(content.size() * 2), &written, nullptr);
  ::CloseHandle(file);
}

}  // namespace kelvane::testkit
