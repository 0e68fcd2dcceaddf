/*
 * Drives the real main window under Win32. Program builds the services, startup state, data and
 * form, then registers the common controls and window classes before any test calls Create. One
 * test checks the titles, size, columns and the button column beside the list, then saves a
 * screenshot. The other clicks Exit and checks that the window is destroyed.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "gui_test_kit.h"
#include "ui/main_form.h"
#include "ui/win32_services.h"

namespace kelvane {
namespace {

std::wstring TextOf(HWND w) {
  // Titles longer than 255 characters come back cut.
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
  Win32Services os;
  StartupState state;
  // Members are built in declaration order, so os and state exist before data and form take them.
  ProgramData data{os.data, state};
  MainForm form{::GetModuleHandleW(nullptr), os, data, os.boxes};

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
  // Lets pending layout and paint messages run before anything is measured or captured.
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
    // Every button lies right of the list; below, Start's top and Exit's bottom line up with the
    // list's edges.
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
