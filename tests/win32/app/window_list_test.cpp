#include <gtest/gtest.h>

#include "desktop/process_viewer.h"
#include "platform/win32/top_level_windows_win32.h"
#include "process_helpers.h"

namespace kelvane {
namespace {

TEST(Win32WindowList, ReportsAnotherProcessWindowWithClassTitleAndLowerCaseExeName) {
  const std::wstring exe = testkit::CopyProgram(L"Kelvane-Probe.EXE");
  testkit::ChildProcess child(exe);
  ASSERT_TRUE(child.started());
  ASSERT_NE(testkit::WaitForWindow(child.id(), L"TfrmMain", 20000), nullptr);

  win32::Win32TopLevelWindows windows;
  WindowList list;
  list.RefreshWindowList(windows);
  const TProcessInfo* main = nullptr;
  const TProcessInfo* application = nullptr;
  for (const TProcessInfo& w : list.items()) {
    if (windows.ProcessIdOf(w.handle) != child.id()) continue;
    if (w.class_name == L"TfrmMain") main = &w;
    if (w.class_name == L"TApplication") application = &w;
  }
  ASSERT_NE(main, nullptr);
  ASSERT_NE(application, nullptr);
  EXPECT_EQ(main->window_text, L"Kelvane 1.51");
  EXPECT_EQ(application->window_text, L"Kelvane 1.51");
  EXPECT_TRUE(windows.IsVisible(main->handle));
  ProcessId pid = 0;
  EXPECT_EQ(GetWindowProcessName(windows, main->handle, pid), L"kelvane-probe.exe");
  EXPECT_EQ(pid, child.id());

  // Termination through the service, as the single-instance check does it.
  EXPECT_TRUE(windows.TerminateProcess(child.id(), 0));
  EXPECT_EQ(child.WaitExit(10000), 0u);
  EXPECT_EQ(GetWindowProcessName(windows, main->handle), L"");
}

}  // namespace
}  // namespace kelvane
