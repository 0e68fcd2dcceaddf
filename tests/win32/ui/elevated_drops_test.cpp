// Files dropped from Explorer while the program runs as administrator: every drop target lets
// the drop's messages through its window's message filter. Wine has no integrity levels, so
// the calls are what the test sees (the program's filter is a recording fake here).
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "gui_test_kit.h"
#include "platform/win32/message_filter_win32.h"
#include "ui/entry_editor_form.h"
#include "ui/options_form.h"
#include "ui_fixture.h"

namespace kelvane {
namespace {

using testing_ui::TenEntries;
using testing_ui::UiProgram;

WindowHandle Handle(HWND w) { return reinterpret_cast<WindowHandle>(w); }

TEST(ElevatedDrops, EveryDropTargetLetsTheDropMessagesThrough) {
  UiProgram p(TenEntries());
  p.data.settings().ShowSecondDriveOption = true;
  const std::vector<std::uint32_t> drop = {WM_DROPFILES, WM_COPYDATA, 0x0049};
  EXPECT_EQ(p.message_filter.On(Handle(p.main())), drop);
  testkit::WindowWatcher editor(kEntryEditorClass, [&](HWND dialog) {
    for (UINT id : {kEdFirstDrive, kEdSecondDrive, kEdCdrom, kEdHdd}) {
      EXPECT_EQ(p.message_filter.On(Handle(::GetDlgItem(dialog, static_cast<int>(id)))), drop) << id;
    }
    EXPECT_TRUE(p.message_filter.On(Handle(::GetDlgItem(dialog, kEdName))).empty()) << "no drop target";
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  testkit::SendCommand(p.main(), kIdAdd);
  EXPECT_TRUE(editor.done());
  testkit::WindowWatcher options(kOptionsClass, [&](HWND dialog) {
    for (OptionsControl c : {kOptVBoxExeEdit, kOptQemuExeEdit}) {
      EXPECT_EQ(p.message_filter.On(Handle(::GetDlgItem(dialog, OptionsForm::ControlId(c)))), drop) << c;
    }
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  testkit::SendCommand(p.main(), kIdOptions);
  EXPECT_TRUE(options.done());
  // Nothing else asked for lower integrity levels' messages.
  EXPECT_EQ(p.message_filter.allowed.size(), 7 * drop.size());

  // The system's filter takes the call (Windows 7 and later, and Wine).
  win32::Win32MessageFilter system;
  EXPECT_TRUE(system.Allow(Handle(p.main()), WM_DROPFILES));
}

}  // namespace
}  // namespace kelvane
