#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "gui_test_kit.h"
#include "platform/win32/administrator_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/disk_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/fonts_win32.h"
#include "platform/win32/locale_win32.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/instance_mapping_win32.h"
#include "platform/win32/message_box_win32.h"
#include "platform/win32/top_level_windows_win32.h"
#include "ui/main_form.h"
#include "ui/message_box_centring.h"

namespace kelvane {
namespace {

std::wstring TextOf(HWND w) {
  wchar_t buf[256] = {};
  ::GetWindowTextW(w, buf, 256);
  return buf;
}

RECT RectIn(HWND parent, HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

struct Program {
  win32::Win32Environment environment;
  win32::Win32FileSystem files;
  win32::Win32Desktop desktop;
  win32::Win32InstanceMapping mapping;
  win32::Win32AdministratorCheck administrator;
  win32::Win32TopLevelWindows windows;
  win32::Win32MessageBoxes system_boxes;
  CentringMessageBoxes boxes{system_boxes};
  StartupServices services{environment, files, desktop, mapping, administrator, windows, boxes};
  win32::Win32ErrorTexts error_texts;
  win32::Win32Locale locale;
  win32::Win32Fonts fonts;
  win32::Win32ProgramResources resources;
  win32::Win32DiskService disks;
  StartupState state;
  ProgramData data{{files, boxes, error_texts, locale, fonts, resources, disks}, state};
  MainForm form{::GetModuleHandleW(nullptr), services, data, boxes};

  Program() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    MainForm::RegisterClasses(::GetModuleHandleW(nullptr));
  }
  ~Program() { form.DisableSaving(); }  // never write into the test prefix's data folder
};

TEST(MainForm, ShowsTheListAndSixButtonsLaidOutAndTakesAScreenshot) {
  Program p;
  ASSERT_TRUE(p.form.Create(p.state));
  p.form.PrepareColumns(false);
  const WindowBounds shown = p.form.Show(p.state.default_bounds);
  testkit::PumpMessages(300);
  HWND main = p.form.window();
  EXPECT_EQ(TextOf(main), L"Kelvane 1.51");
  EXPECT_EQ(TextOf(reinterpret_cast<HWND>(p.form.ApplicationWindow())), L"Kelvane 1.51");
  EXPECT_EQ(shown.width, 771);
  EXPECT_EQ(shown.height, 246);

  HWND header = ListView_GetHeader(p.form.list());
  ASSERT_EQ(Header_GetItemCount(header), 5);
  const wchar_t* captions[] = {L"", L"#", L"Name", L"VM name", L"Drive"};
  for (int i = 0; i < 5; ++i) {
    wchar_t buf[64] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = buf;
    item.cchTextMax = 64;
    Header_GetItem(header, i, &item);
    EXPECT_EQ(std::wstring(buf), captions[i]);
  }
  const std::pair<MainCommand, const wchar_t*> buttons[] = {
      {kIdStart, L"Start"}, {kIdAdd, L"Add"},         {kIdEdit, L"Edit"},
      {kIdDelete, L"Delete"}, {kIdOptions, L"Options"}, {kIdExit, L"Exit"}};
  const RECT list = RectIn(main, p.form.list());
  for (const auto& [id, caption] : buttons) {
    HWND b = p.form.button(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(TextOf(b), caption);
    EXPECT_GT(RectIn(main, b).left, list.right);
  }
  EXPECT_EQ(RectIn(main, p.form.button(kIdStart)).top, list.top);
  EXPECT_EQ(RectIn(main, p.form.button(kIdExit)).bottom, list.bottom);

  ASSERT_TRUE(testkit::SaveWindowBitmap(main, L"main-window.bmp"));
}

TEST(MainForm, ExitButtonClosesTheWindow) {
  Program p;
  ASSERT_TRUE(p.form.Create(p.state));
  p.form.Show(p.state.default_bounds);
  HWND main = p.form.window();
  p.form.DisableSaving();  // closing saves; this test has no data folder of its own
  ::SendMessageW(p.form.button(kIdExit), BM_CLICK, 0, 0);
  testkit::PumpMessages(100);
  EXPECT_FALSE(::IsWindow(main));
}

}  // namespace
}  // namespace kelvane
