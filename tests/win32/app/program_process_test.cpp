#include <gtest/gtest.h>

#include "process_helpers.h"

namespace kelvane {
namespace {

using testkit::ChildProcess;

TEST(ProgramProcess, SecondStartBringsTheFirstForwardAndTouchesNoFile) {
  const std::wstring exe = testkit::CopyProgram(L"kvsingle.exe");
  const std::wstring data = testkit::DataFolderOf(L"kvsingle.exe");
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
  // Neither instance has written anything yet: the data folder appears only when one saves.
  EXPECT_FALSE(testkit::PathExists(data));
  ::DestroyWindow(other);

  ::PostMessageW(first_main, WM_CLOSE, 0, 0);
  EXPECT_EQ(first.WaitExit(20000), 0u);
}

TEST(ProgramProcess, StartsWithoutADataFolderAndCreatesItOnlyWhenSaving) {
  const std::wstring exe = testkit::CopyProgram(L"kvfresh.exe");
  const std::wstring data = testkit::DataFolderOf(L"kvfresh.exe");
  ASSERT_FALSE(testkit::PathExists(data));
  ChildProcess program(exe);
  HWND main = testkit::WaitForWindow(program.id(), L"TfrmMain", 20000);
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(testkit::PathExists(data));
  ::PostMessageW(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(program.WaitExit(20000), 0u);
}

}  // namespace
}  // namespace kelvane
