#include <gtest/gtest.h>

#include "process_helpers.h"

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

}  // namespace
}  // namespace kelvane
