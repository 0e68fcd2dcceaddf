/*
 * Exercises the progress and information dialogs over the real Win32 desktop and message boxes.
 * The progress test drives a ProgressWait through Show and Step and ends each wait in a different
 * way: the button, Enter, Esc or the close box. The information tests call ShowModal, which keeps
 * the thread in its modal loop. So a thread timer's callback finds the dialog by class, answers
 * it, and leaves what it saw in static members for the test to check afterwards.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "gui_test_kit.h"
#include "lang/language.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/message_box_win32.h"
#include "ui/fault_report.h"
#include "ui/info_mess_form.h"
#include "ui/progress_form.h"

namespace kelvane {
namespace {

// Shared set-up for both dialogs. `faults` is built from `boxes` and `english`, so those members
// must stay declared above it, because members are initialised in declaration order.
struct Dialogs {
  Language english;
  win32::Win32Desktop desktop;
  win32::Win32MessageBoxes boxes;
  FaultReport faults{boxes, english};
  Dialogs() {
    // Registers the progress bar and standard control classes before any form creates its
    // controls.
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
  ProgressForm form(::GetModuleHandleW(nullptr), d.english, d.desktop, d.faults);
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
    // Compares horizontal centres within 1 pixel, which absorbs the rounding of the integer
    // halving.
    EXPECT_NEAR((r.left + r.right) / 2, (area.left + area.right) / 2, 1);
    ::GetClientRect(form.window(), &client);
    ::GetWindowRect(form.button(), &button);
    ::MapWindowPoints(nullptr, form.window(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_GT(button.right - button.left, 75);
    // The button is centred when left + right equals the client width. For example, in a 300-wide
    // client a button spanning 100..200 sums to 300.
    EXPECT_NEAR(button.left + button.right, client.right, 1);
    testkit::PumpMessages(100);
    testkit::SaveWindowBitmap(form.window(), L"progress-dialog.bmp");

    ::SendMessageW(form.button(), BM_CLICK, 0, 0);
    // After the click, the next Step reports the end, the cancel is recorded in the flags and the
    // form is hidden.
    EXPECT_FALSE(wait.Step(13));
    EXPECT_TRUE(form.Flags().ProgressCancelled);
    EXPECT_FALSE(form.IsVisible());
  }
  // Once the ProgressWait leaves scope, the form holds no window.
  EXPECT_EQ(form.window(), nullptr);

  // Each key, posted to the focused button, makes the next Step report the end and counts as a
  // cancel.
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
  // The close box ends the wait too, but unlike the button and keys it is not a cancel.
  EXPECT_FALSE(wait.Step(1));
  EXPECT_FALSE(wait.Cancelled());
}

// Answers the information dialog of this thread: unticks the box, saves a picture, presses OK.
struct InfoAnswer {
  // A timer callback carries no user pointer, so these static members hand its results back to the
  // test.
  static inline HWND seen = nullptr;
  static inline RECT rect{};
  // Polls until the dialog is visible. With a null window, SetTimer picks its own id and passes it
  // here, so KillTimer(nullptr, id) stops exactly this timer.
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
  InfoMessForm form(::GetModuleHandleW(nullptr), d.desktop, d.faults);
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
  // The dialog is centred on its owner: 200 + 771 / 2 gives 585 across and 150 + 246 / 2 gives 273
  // down.
  EXPECT_NEAR((r.left + r.right) / 2, 200 + 771 / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, 150 + 246 / 2, 1);
  EXPECT_GT(r.right - r.left, 300);  // wider than designed for this message
  // The owner is enabled again once the modal dialog has closed.
  EXPECT_TRUE(::IsWindowEnabled(owner));
  ::DestroyWindow(owner);
}

// Moves the pointer away, takes the activation to another window and gives it back to the
// information dialog of this thread; notes where the pointer is then, and presses OK.
struct Reactivation {
  static inline HWND other = nullptr;
  static inline POINT pointer{};
  static inline RECT ok{};
  static inline bool done = false;
  static void CALLBACK Poll(HWND, UINT, UINT_PTR id, DWORD) {
    HWND w = ::FindWindowW(L"TfrmInfoMess", nullptr);
    if (!w || !::IsWindowVisible(w)) return;
    ::KillTimer(nullptr, id);
    ::SetActiveWindow(other);
    ::SetCursorPos(3, 3);
    ::SetActiveWindow(w);
    ::GetCursorPos(&pointer);
    ::GetWindowRect(::GetDlgItem(w, IDOK), &ok);
    done = true;
    ::SendMessageW(::GetDlgItem(w, IDOK), BM_CLICK, 0, 0);
  }
};

TEST(InformationDialog, EveryActivationPutsThePointerOnOkWhenTheUserAskedForIt) {
  Dialogs d;
  BOOL snap_before = FALSE;
  ::SystemParametersInfoW(SPI_GETSNAPTODEFBUTTON, 0, &snap_before, 0);
  // Skips the test if the system refuses the setting. The previous value is restored after
  // ShowModal returns.
  if (!::SystemParametersInfoW(SPI_SETSNAPTODEFBUTTON, TRUE, nullptr, 0)) GTEST_SKIP() << "no snap setting";
  Reactivation::other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 900, 700, 50, 50,
                                          nullptr, nullptr, nullptr, nullptr);
  InfoMessForm form(::GetModuleHandleW(nullptr), d.desktop, d.faults);
  InfoRequest request;
  request.caption = L"Information";
  request.ok_caption = L"OK";
  request.message = L"Click on OK to continue...";
  request.check_caption = L"Don't show this next time";
  ::SetTimer(nullptr, 0, 100, &Reactivation::Poll);
  form.ShowModal(request);
  ::SystemParametersInfoW(SPI_SETSNAPTODEFBUTTON, snap_before, nullptr, 0);
  ::DestroyWindow(Reactivation::other);
  // The setting and the other window are put back before this line, because a failing ASSERT
  // leaves the test at once.
  ASSERT_TRUE(Reactivation::done);
  const RECT& ok = Reactivation::ok;
  EXPECT_NEAR(Reactivation::pointer.x, (ok.left + ok.right) / 2, 1);
  EXPECT_NEAR(Reactivation::pointer.y, (ok.top + ok.bottom) / 2, 1);
}

}  // namespace
}  // namespace kelvane
