#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "gui_test_kit.h"
#include "lang/language.h"
#include "platform/win32/desktop_win32.h"
#include "ui/info_mess_form.h"
#include "ui/progress_form.h"

namespace kelvane {
namespace {

struct Dialogs {
  Language english;
  win32::Win32Desktop desktop;
  Dialogs() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
  }
};

std::wstring TextOf(HWND w) {
  wchar_t buf[256] = {};
  ::GetWindowTextW(w, buf, 256);
  return buf;
}

TEST(ProgressDialog, ButtonEnterAndEscCancelTheCloseBoxOnlyHides) {
  Dialogs d;
  ProgressForm form(::GetModuleHandleW(nullptr), d.english, d.desktop);
  {
    ProgressWait wait(form);
    wait.Show(L"Trying to lock volume 'E:' on \"SanDisk Cruzer Blade, 16 GB\"...", L"Cancel (unsafe)", 40);
    EXPECT_TRUE(form.IsVisible());
    EXPECT_EQ(TextOf(form.window()), L"Progress information");
    EXPECT_TRUE(wait.Step(12));
    // Centred on the work area; the wider caption widened the button symmetrically.
    RECT r{}, client{}, button{};
    ::GetWindowRect(form.window(), &r);
    const Rect area = d.desktop.WorkArea();
    EXPECT_NEAR((r.left + r.right) / 2, (area.left + area.right) / 2, 1);
    ::GetClientRect(form.window(), &client);
    ::GetWindowRect(form.button(), &button);
    ::MapWindowPoints(nullptr, form.window(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_GT(button.right - button.left, 75);
    EXPECT_NEAR(button.left + button.right, client.right, 1);
    testkit::PumpMessages(100);
    testkit::SaveWindowBitmap(form.window(), L"progress-dialog.bmp");

    ::SendMessageW(form.button(), BM_CLICK, 0, 0);
    EXPECT_FALSE(wait.Step(13));
    EXPECT_TRUE(form.Flags().ProgressCancelled);
    EXPECT_FALSE(form.IsVisible());
  }
  EXPECT_EQ(form.window(), nullptr);

  for (UINT key : {VK_RETURN, VK_ESCAPE}) {
    ProgressWait wait(form);
    wait.Show(L"Waiting...", L"Hide", 10);
    ::SetFocus(form.button());
    ::PostMessageW(form.button(), WM_KEYDOWN, key, 1);
    EXPECT_FALSE(wait.Step(1)) << key;
    EXPECT_TRUE(wait.Cancelled()) << key;
  }

  ProgressWait wait(form);
  wait.Show(L"Waiting...", L"Hide", 10);
  ::SendMessageW(form.window(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(wait.Step(1));
  EXPECT_FALSE(wait.Cancelled());
}

// Answers the information dialog of this thread: unticks the box, saves a picture, presses OK.
struct InfoAnswer {
  static inline HWND seen = nullptr;
  static inline RECT rect{};
  static void CALLBACK Poll(HWND, UINT, UINT_PTR id, DWORD) {
    HWND w = ::FindWindowW(L"TfrmInfoMess", nullptr);
    if (!w || !::IsWindowVisible(w)) return;
    ::KillTimer(nullptr, id);
    seen = w;
    ::GetWindowRect(w, &rect);
    testkit::SaveWindowBitmap(w, L"information-dialog.bmp");
    for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      if (::GetDlgCtrlID(c) == 100) ::SendMessageW(c, BM_CLICK, 0, 0);  // the check box
    }
    ::SendMessageW(::GetDlgItem(w, IDOK), BM_CLICK, 0, 0);
  }
};

TEST(InformationDialog, CentredOnTheGivenWindowAndReturnsTheCheckBox) {
  Dialogs d;
  HWND owner = ::CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 200, 150, 771, 246, nullptr,
                                 nullptr, nullptr, nullptr);
  InfoMessForm form(::GetModuleHandleW(nullptr), d.desktop);
  InfoRequest request;
  request.caption = L"Information";
  request.ok_caption = L"OK";
  request.message = L"It will take a few seconds to modify the VM configuration file\r\nand another few "
                    L"seconds to start it.\r\n\r\nClick on OK to continue...";
  request.check_caption = L"Don't show this next time";
  request.centre_on = reinterpret_cast<WindowHandle>(owner);
  ::SetTimer(nullptr, 0, 100, &InfoAnswer::Poll);
  EXPECT_FALSE(form.ShowModal(request));  // the answer unticked the box
  ASSERT_NE(InfoAnswer::seen, nullptr);
  EXPECT_FALSE(::IsWindow(InfoAnswer::seen));
  const RECT& r = InfoAnswer::rect;
  EXPECT_NEAR((r.left + r.right) / 2, 200 + 771 / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, 150 + 246 / 2, 1);
  EXPECT_GT(r.right - r.left, 300);  // wider than designed for this message
  EXPECT_TRUE(::IsWindowEnabled(owner));
  ::DestroyWindow(owner);
}

}  // namespace
}  // namespace kelvane
