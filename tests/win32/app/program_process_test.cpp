#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include "process_helpers.h"
#include "ui/model/main_commands.h"

namespace kelvane {
namespace {

using testkit::ChildProcess;

TEST(ProgramProcess, SecondStartBringsTheFirstForwardAndTouchesNoFile) {
  const std::wstring exe = testkit::CopyProgram(L"kvsingle.exe");
  const std::wstring data = testkit::DataFolderOf(L"kvsingle.exe");
  // The first run leaves its two data files behind.
  {
    ChildProcess run(exe);
    HWND main = testkit::WaitForWindow(run.id(), L"TfrmMain", 20000);
    ASSERT_NE(main, nullptr);
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(run.WaitExit(20000), 0u);
  }
  const std::string cfg = testkit::FileBytes(data + L"\\kvsingle.cfg");
  const std::string vml = testkit::FileBytes(data + L"\\kvsingle.vml");
  ASSERT_FALSE(cfg.empty());
  ASSERT_FALSE(vml.empty());
  const FILETIME cfg_time = testkit::LastWrite(data + L"\\kvsingle.cfg");

  ChildProcess first(exe);
  HWND first_main = testkit::WaitForWindow(first.id(), L"TfrmMain", 20000);
  ASSERT_NE(first_main, nullptr);
  ASSERT_NE(testkit::WaitForWindow(first.id(), L"TApplication", 1000), nullptr);
  // Somebody else comes to the front; the second start must bring the first instance back.
  HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
  ::SetForegroundWindow(other);

  ChildProcess second(exe);
  EXPECT_EQ(second.WaitExit(20000), 0u);
  EXPECT_EQ(first.WaitExit(0), static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(::GetForegroundWindow(), first_main);
  // The second start wrote nothing.
  EXPECT_EQ(testkit::FileBytes(data + L"\\kvsingle.cfg"), cfg);
  EXPECT_EQ(testkit::FileBytes(data + L"\\kvsingle.vml"), vml);
  const FILETIME cfg_time_after = testkit::LastWrite(data + L"\\kvsingle.cfg");
  EXPECT_EQ(::CompareFileTime(&cfg_time, &cfg_time_after), 0);
  ::DestroyWindow(other);

  ::PostMessageW(first_main, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.WaitExit(20000), 0u);
}

TEST(ProgramProcess, SecondStartRestoresAMinimizedFirstInstance) {
  const std::wstring exe = testkit::CopyProgram(L"kvminimized.exe");
  ChildProcess first(exe);
  HWND first_main = testkit::WaitForWindow(first.id(), L"TfrmMain", 20000);
  ASSERT_NE(first_main, nullptr);
  ::ShowWindow(first_main, SW_MINIMIZE);
  ASSERT_TRUE(::IsIconic(first_main));

  ChildProcess second(exe);
  EXPECT_EQ(second.WaitExit(20000), 0u);
  EXPECT_FALSE(::IsIconic(first_main));
  EXPECT_TRUE(::IsWindowVisible(first_main));
  EXPECT_EQ(::GetForegroundWindow(), first_main);

  ::PostMessageW(first_main, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.WaitExit(20000), 0u);
}

TEST(ProgramProcess, StartsWithoutADataFolderAndCreatesItOnlyWhenSaving) {
  // A program name of its own, so that no earlier run left a data folder behind.
  const std::wstring stem = L"kvfresh" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                           std::to_wstring(::GetTickCount());
  const std::wstring exe = testkit::CopyProgram(stem + L".exe");
  const std::wstring data = testkit::DataFolderOf(stem + L".exe");
  ASSERT_FALSE(testkit::PathExists(data));
  ChildProcess program(exe);
  HWND main = testkit::WaitForWindow(program.id(), L"TfrmMain", 20000);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(testkit::PathExists(data));
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(20000), 0u);
  // Closing saved the entries and the configuration, named after the program, in its folder.
  EXPECT_TRUE(testkit::PathExists(data + L"\\" + stem + L".vml"));
  EXPECT_TRUE(testkit::PathExists(data + L"\\" + stem + L".cfg"));
  const std::string cfg = testkit::FileBytes(data + L"\\" + stem + L".cfg");
  ASSERT_GE(cfg.size(), 2u);
  EXPECT_EQ(cfg.substr(0, 2), std::string("\xFF\xFE"));  // UTF-16LE with its mark
}

// The id of the first running process whose executable is `exe_name`, waiting up to `ms`.
DWORD WaitForProcessNamed(const std::wstring& exe_name, DWORD ms) {
  for (DWORD waited = 0; waited < ms; waited += 50) {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    DWORD found = 0;
    for (BOOL ok = ::Process32FirstW(snapshot, &entry); ok && !found; ok = ::Process32NextW(snapshot, &entry)) {
      if (::lstrcmpiW(entry.szExeFile, exe_name.c_str()) == 0) found = entry.th32ProcessID;
    }
    ::CloseHandle(snapshot);
    if (found) return found;
    ::Sleep(50);
  }
  return 0;
}

// Started from a console by its bare name (found through PATH, the console in another folder),
// the program still finds the Languages folder beside it: its translation shows, no warning.
TEST(ProgramProcess, StartedByNameFromAConsoleItFindsItsLanguagesBesideIt) {
  const std::wstring stem = L"kvname" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                            std::to_wstring(::GetTickCount());
  const std::wstring copy = testkit::CopyProgram(stem + L".exe");
  const std::wstring folder = copy.substr(0, copy.rfind(L'\\'));
  ASSERT_TRUE(::CreateDirectoryW((folder + L"\\Languages").c_str(), nullptr));
  ASSERT_TRUE(::CopyFileW(testkit::WindowsPath(std::string(KELVANE_SOURCE_DIR) + "/Languages/Deutsch.lng").c_str(),
                          (folder + L"\\Languages\\Deutsch.lng").c_str(), FALSE));
  const std::wstring data = testkit::DataFolderOf(stem + L".exe");
  ::CreateDirectoryW(data.c_str(), nullptr);
  testkit::WriteUtf16File(data + L"\\" + stem + L".cfg", L"CurrLanguageFile=Deutsch.lng\r\n");

  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);  // the console's folder: no Languages there
  wchar_t path[32767] = {};
  ::GetEnvironmentVariableW(L"PATH", path, 32767);
  const std::wstring saved = path;
  ::SetEnvironmentVariableW(L"PATH", (folder + L";" + saved).c_str());
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION console{};
  std::wstring line = L"cmd.exe /c " + stem;
  const bool started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, temp, &si, &console);
  ::SetEnvironmentVariableW(L"PATH", saved.c_str());
  ASSERT_TRUE(started);
  ::CloseHandle(console.hThread);
  ::CloseHandle(console.hProcess);

  const DWORD id = WaitForProcessNamed(stem + L".exe", 20000);
  ASSERT_NE(id, 0u);
  // A missing translation would be told in a warning box before the main window shows.
  HWND main = testkit::WaitForWindow(id, L"TfrmMain", 20000);
  if (!main) {
    HWND box = testkit::WaitForWindow(id, L"#32770", 0);
    ADD_FAILURE() << "no main window" << (box ? ", a box instead" : "");
    if (box) ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    main = testkit::WaitForWindow(id, L"TfrmMain", 20000);
  }
  ASSERT_NE(main, nullptr);
  wchar_t caption[64] = {};
  ::GetWindowTextW(::GetDlgItem(main, kIdStart), caption, 64);
  EXPECT_STREQ(caption, L"Starten");
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(::WaitForSingleObject(process, 20000), WAIT_OBJECT_0);
  ::CloseHandle(process);
}

}  // namespace
}  // namespace kelvane
