#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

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

// A window whose thread stops handling messages (a program that hangs): restoring it, lifting
// it, bringing it forward, closing it and reading its title and class all come back within their
// limits, and reading gives what the window showed.
TEST(Win32WindowList, AHungWindowIsRestoredLiftedAndReadWithoutWaitingForIt) {
  HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND hung = nullptr;
  std::thread owner([&] {
    hung = ::CreateWindowExW(0, L"STATIC", L"Hung VM - Oracle VM VirtualBox", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ::ShowWindow(hung, SW_MINIMIZE);
    ::SetEvent(ready);
    // Hung: no message is handled until the test releases the thread (at most 20 s, so that a
    // wait without a limit fails the test instead of blocking it).
    ::WaitForSingleObject(release, 20000);
    MSG msg;
    while (::IsWindow(hung) && ::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
  });
  ASSERT_EQ(::WaitForSingleObject(ready, 10000), WAIT_OBJECT_0);
  ASSERT_TRUE(::IsIconic(hung));

  win32::Win32TopLevelWindows windows;
  const WindowHandle handle = reinterpret_cast<WindowHandle>(hung);
  const auto took = [](auto&& call) {
    const ULONGLONG start = ::GetTickCount64();
    call();
    return ::GetTickCount64() - start;
  };
  // The restore is sent with a limit of 1 s (less when the system already counts the window as hung).
  EXPECT_LT(took([&] { windows.Restore(handle); }), 1500u);
  EXPECT_LT(took([&] { windows.SetTopmost(handle, true); }), 300u);
  EXPECT_LT(took([&] { windows.SetTopmost(handle, false); }), 300u);
  EXPECT_LT(took([&] { windows.BringToFront(handle); }), 300u);
  std::wstring title, class_name;
  EXPECT_LT(took([&] { title = windows.CurrentTitle(handle); }), 300u);
  EXPECT_LT(took([&] { class_name = windows.CurrentClass(handle); }), 300u);
  EXPECT_EQ(title, L"Hung VM - Oracle VM VirtualBox");
  EXPECT_EQ(class_name, L"Static");
  std::vector<TopLevelWindowInfo> listed;
  EXPECT_LT(took([&] { listed = windows.Enumerate(); }), 300u);
  const auto row = std::find_if(listed.begin(), listed.end(), [&](const auto& w) { return w.handle == handle; });
  ASSERT_NE(row, listed.end());
  EXPECT_EQ(row->title, L"Hung VM - Oracle VM VirtualBox");
  EXPECT_LT(took([&] { windows.PostClose(handle); }), 300u);

  // Once the thread handles its messages again, it does what it was asked: the posted close ends it.
  ::SetEvent(release);
  owner.join();
  EXPECT_FALSE(::IsWindow(hung));
  ::CloseHandle(release);
  ::CloseHandle(ready);
}

}  // namespace
}  // namespace kelvane
