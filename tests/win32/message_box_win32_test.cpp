#include <gtest/gtest.h>

#include "gui_test_kit.h"
#include "platform/win32/message_box_win32.h"

namespace kelvane {
namespace {

TEST(Win32MessageBoxes, ShowsTextCaptionButtonsAndReturnsTheAnswer) {
  win32::Win32MessageBoxes boxes;
  struct Case { MessageButtons buttons; int press; MessageResult expected; std::size_t count; };
  const Case cases[] = {
      {MessageButtons::Ok, IDOK, MessageResult::Ok, 1},
      {MessageButtons::YesNo, IDNO, MessageResult::No, 2},
      {MessageButtons::YesNo, IDYES, MessageResult::Yes, 2},
      {MessageButtons::OkCancel, IDCANCEL, MessageResult::Cancel, 2},
  };
  for (const Case& c : cases) {
    testkit::BoxAnswerer answer(c.press);
    MessageBoxRequest r{L"Line 1\r\nLine 2", L"Warning", c.buttons, MessageIcon::Warning, 2};
    EXPECT_EQ(boxes.Show(r), c.expected);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.box().caption, L"Warning");
    EXPECT_EQ(answer.box().text, L"Line 1\r\nLine 2");
    EXPECT_EQ(answer.box().buttons.size(), c.count);
  }
}

// A box without an owner is shown while the main window is hidden (a Start): it comes to the
// front, never behind the VM's window. Wine always grants the foreground, so the style is
// what can be checked.
TEST(Win32MessageBoxes, ABoxWithoutOwnerComesToTheFront) {
  const MessageBoxRequest request{L"Text", L"Error", MessageButtons::Ok, MessageIcon::Error, 1};
  EXPECT_EQ(win32::MessageBoxStyle(request), static_cast<unsigned>(MB_OK | MB_ICONERROR | MB_SETFOREGROUND));
  MessageBoxRequest owned = request;
  owned.owner = reinterpret_cast<WindowHandle>(::GetDesktopWindow());
  EXPECT_EQ(win32::MessageBoxStyle(owned), static_cast<unsigned>(MB_OK | MB_ICONERROR));
  win32::Win32MessageBoxes boxes;
  HWND box = nullptr, foreground = nullptr;
  testkit::BoxAnswerer answer(IDOK, [&](HWND shown) {
    box = shown;
    foreground = ::GetForegroundWindow();
  });
  boxes.Show(request);
  ASSERT_TRUE(answer.answered());
  EXPECT_EQ(foreground, box);
}

}  // namespace
}  // namespace kelvane
