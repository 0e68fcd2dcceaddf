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

}  // namespace
}  // namespace kelvane
