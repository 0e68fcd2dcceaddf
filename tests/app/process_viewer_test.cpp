/*
 * Tests window listing and process-name lookup against a fake window room. A refresh must list
 * every window in the order the room added them, cut titles and class names to 255 characters, and
 * replace what an earlier refresh found. A name lookup lowercases the process's image name, and
 * gives an empty name for an unknown process or handle.
 */
#include <gtest/gtest.h>

#include "desktop/process_viewer.h"
#include "fakes/fake_window_room.h"

namespace kelvane {
namespace {

TEST(WindowList, RefreshKeepsDesktopOrderAndCutsTextsTo255) {
  fakes::FakeWindowRoom room;
  const std::wstring long_title(300, L'x');
  std::vector<WindowHandle> handles;
  for (int i = 0; i < 150; ++i) handles.push_back(room.AddWindow(L"w" + std::to_wstring(i), L"C", 7));
  // The 151st window has a 300-character title and a 260-character class name, so both
  // 255-character cuts are checked on the same item.
  handles.push_back(room.AddWindow(long_title, std::wstring(260, L'c'), 8));
  WindowList list;
  list.RefreshWindowList(room);
  ASSERT_EQ(list.items().size(), 151u);
  EXPECT_EQ(list.items()[0].window_text, L"w0");
  EXPECT_EQ(list.items()[149].handle, handles[149]);
  EXPECT_EQ(list.items()[150].window_text.size(), 255u);
  EXPECT_EQ(list.items()[150].class_name.size(), 255u);
  EXPECT_EQ(list.items()[150].process_id, 0u);
  // A second refresh starts afresh.
  list.RefreshWindowList(room);
  EXPECT_EQ(list.items().size(), 151u);
}

TEST(WindowList, ProcessNameIsLowerCaseAndEmptyForUnknownWindows) {
  fakes::FakeWindowRoom room;
  room.AddProcess(40, L"VirtualBox.EXE");
  const WindowHandle w = room.AddWindow(L"VM", L"QWidget", 40);
  const WindowHandle orphan = room.AddWindow(L"x", L"y", 41);
  ProcessId pid = 0;
  EXPECT_EQ(GetWindowProcessName(room, w, pid), L"virtualbox.exe");
  EXPECT_EQ(pid, 40u);
  EXPECT_EQ(GetWindowProcessName(room, orphan), L"");
  // 0xdead is a handle the room never handed out. The lookup also resets pid, which still held 40
  // from the call above, to zero.
  EXPECT_EQ(GetWindowProcessName(room, 0xdead, pid), L"");
  EXPECT_EQ(pid, 0u);
}

}  // namespace
}  // namespace kelvane
