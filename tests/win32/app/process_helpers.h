#pragma once
#include <windows.h>

#include <string>

namespace kelvane::testkit {

// The Windows form (Z:\...) of a path on the build machine.
std::wstring WindowsPath(const std::string& unix_path);

// The program as built, copied under `name` into a fresh folder of the prefix's temp folder, so
// that each test gets a data folder (named after the program) of its own.
std::wstring CopyProgram(const std::wstring& name);

// A started process and its handles; the process is killed if the test did not end it.
class ChildProcess {
 public:
  explicit ChildProcess(const std::wstring& exe);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return info_.hProcess != nullptr; }
  DWORD id() const { return info_.dwProcessId; }
  // Exit code, or STILL_ACTIVE when it has not ended within `ms`.
  DWORD WaitExit(DWORD ms);

 private:
  PROCESS_INFORMATION info_{};
};

// The first visible top-level window of `process` with class `class_name`, waiting up to `ms`.
HWND WaitForWindow(DWORD process, const wchar_t* class_name, DWORD ms);

// The program's data folder for a program file named `exe_name` (<AppData>\<stem>).
std::wstring DataFolderOf(const std::wstring& exe_name);

bool PathExists(const std::wstring& path);

// Writes `text` as a UTF-16LE file with its byte-order mark, as the program's data files are.
void WriteUtf16File(const std::wstring& path, const std::wstring& text);

// The file's bytes (empty when it cannot be read) and its last-write time.
std::string FileBytes(const std::wstring& path);
FILETIME LastWrite(const std::wstring& path);

}  // namespace kelvane::testkit
