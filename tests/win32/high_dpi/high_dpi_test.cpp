// Every window of ours at 200 % screen scaling (this program runs in a prefix with LogPixels
// 192): laid out for the larger font, no caption cut, and pictures for the documentation.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "gui_test_kit.h"
#include "lang/messages.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/message_box_win32.h"
#include "ui/entry_editor_form.h"
#include "ui/info_mess_form.h"
#include "ui/main_list_view.h"
#include "ui/options_form.h"
#include "ui/progress_form.h"
#include "ui/speed_button.h"
#include "ui_fixture.h"

namespace kelvane {
namespace {

using testing_ui::UiProgram;

// This is twice the 96 of 100 % scaling, so every designed size below is expected doubled.
constexpr int kHighDpi = 192;

std::wstring TextOf(HWND w) {
  wchar_t buf[1024] = {};
  ::GetWindowTextW(w, buf, 1024);
  return buf;
}

// Width of `w`'s caption in its own font.
int CaptionWidth(HWND w) {
  HDC dc = ::GetDC(w);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(w, WM_GETFONT, 0, 0)));
  // DT_CALCRECT only measures, growing rc.right from 0 to the text width; DT_NOPREFIX measures an
  // ampersand as a visible character.
  RECT rc{0, 0, 0, 0};
  const std::wstring text = TextOf(w);
  ::DrawTextW(dc, text.c_str(), -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  ::SelectObject(dc, old);
  ::ReleaseDC(w, dc);
  return rc.right;
}

int ClientWidth(HWND w) {
  RECT rc{};
  ::GetClientRect(w, &rc);
  return rc.right;
}

int FontHeight(HWND w) {
  LOGFONTW f{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(w, WM_GETFONT, 0, 0)), sizeof(f), &f);
  // A negative lfHeight gives the character height without internal leading; the sign is dropped,
  // so -26 and 26 both read as 26.
  return f.lfHeight < 0 ? -f.lfHeight : f.lfHeight;
}

void ExpectSideButtonsWhole(MainForm& form) {
  for (MainCommand id : {kIdStart, kIdAdd, kIdEdit, kIdDelete, kIdOptions, kIdExit}) {
    // Each side button's client width must hold all five parts of what it paints, each one scaled
    // for the form's current dpi.
    HWND b = form.button(id);
    // The English margin, the glyph, the gap, the caption and the space the painter keeps.
    EXPECT_GE(ClientWidth(b), ScaleForDpi(11, form.dpi()) + ArtworkSize(form.dpi()) + SpeedButton::CaptionGap(form.dpi()) +
                                  CaptionWidth(b) + SpeedButton::RightPad(form.dpi()))
        << TextOf(b);
  }
}

TEST(HighDpi, EveryWindowIsLaidOutForTwiceTheScalingWithEveryCaptionWhole) {
  UiProgram p(testing_ui::TenEntries());
  ASSERT_TRUE(::IsWindow(p.main()));
  ASSERT_EQ(p.form.dpi(), kHighDpi) << "the prefix's LogPixels did not reach the program";

  // The main window: designed size, fonts, images and buttons at twice the pixels.
  RECT main{};
  ::GetWindowRect(p.main(), &main);
  // This is twice the designed 771 px width, less 2 px allowed for rounding.
  EXPECT_GE(main.right - main.left, 2 * 771 - 2);
  // The font is 26 px here and 13 px after the move to 96 dpi in the next test: the same font at
  // twice the scaling, as with column 44 and button height 50 below.
  EXPECT_EQ(FontHeight(p.list()), 26);
  EXPECT_EQ(ListView_GetColumnWidth(p.list(), 0), 44);
  RECT start{};
  ::GetWindowRect(p.form.button(kIdStart), &start);
  EXPECT_EQ(start.bottom - start.top, 50);
  ExpectSideButtonsWhole(p.form);
  // Entries 0, 2, 3 and 6 are marked present, so the saved picture shows both present and absent
  // rows.
  for (int i : {0, 2, 3, 6}) p.data.entries()[i].FirstDrivePresent = true;
  p.form.ShowPresenceImages();
  ::SetFocus(p.list());
  // Row 3 is selected and focused, so the picture shows a highlighted row.
  ListView_SetItemState(p.list(), 3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // This lets the repaints these changes cause finish before the window is captured.
  testkit::PumpMessages(200);
  EXPECT_TRUE(testkit::SaveWindowBitmap(p.main(), L"main-window-200.bmp"));

  // The options dialog.
  testkit::WindowWatcher watcher(kOptionsClass, [&](HWND dialog) {
    // This runs inside the options dialog's modal loop, which is reached through SendCommand
    // below.
    for (int c = 0; c < kOptControlCount; ++c) {
      const auto control = static_cast<OptionsControl>(c);
      HWND w = ::GetDlgItem(dialog, OptionsForm::ControlId(control));
      ASSERT_NE(w, nullptr) << c;
      EXPECT_EQ(FontHeight(w), 22) << c;
      // Edit fields, the language list and group boxes are left out; every other control must be
      // at least as wide as its caption.
      const bool field = c == kOptWaitEdit || c == kOptVBoxExeEdit || c == kOptQemuExeEdit ||
                         c == kOptParamsEdit || c == kOptLanguageList;
      const bool group = c == kOptGeneralGroup || c == kOptTypeGroup || c == kOptVirtualBoxGroup ||
                         c == kOptMethodGroup || c == kOptQemuGroup;
      if (!field && !group) {
        EXPECT_GE(ClientWidth(w), CaptionWidth(w)) << TextOf(w);
      }
    }
    testkit::PumpMessages(200);
    EXPECT_TRUE(testkit::SaveWindowBitmap(dialog, L"options-dialog-200.bmp"));
    ::SendMessageW(::GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
  });
  // SendCommand returns only after the modal dialog has closed, so by then the watcher has either
  // run or never will.
  testkit::SendCommand(p.main(), kIdOptions);
  ASSERT_TRUE(watcher.done());

  // The progress dialog.
  win32::Win32Desktop desktop;
  ProgressForm progress(::GetModuleHandleW(nullptr), p.data.language(), desktop, p.form.faults());
  {
    ProgressWait wait(progress);
    // Only the button's caption fit and font are checked; the long text shows up in the saved
    // picture.
    wait.Show(L"Trying to lock volume 'E:' on \"SanDisk Cruzer Blade, 16 GB\"...", L"Cancel (unsafe)", 40);
    wait.Step(12);
    EXPECT_GE(ClientWidth(progress.button()), CaptionWidth(progress.button()));
    EXPECT_EQ(FontHeight(progress.button()), 22);
    testkit::PumpMessages(100);
    EXPECT_TRUE(testkit::SaveWindowBitmap(progress.window(), L"progress-dialog-200.bmp"));
  }

  // The information dialog, centred on the main window.
  InfoMessForm info(::GetModuleHandleW(nullptr), desktop, p.form.faults());
  // Only the IDOK button among the dialog's children is checked for caption fit and font.
  testkit::WindowWatcher info_watcher(L"TfrmInfoMess", [&](HWND w) {
    for (HWND c = ::GetWindow(w, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      if (::GetDlgCtrlID(c) == IDOK) {
        EXPECT_GE(ClientWidth(c), CaptionWidth(c));
        EXPECT_EQ(FontHeight(c), 22);
      }
    }
    testkit::PumpMessages(100);
    EXPECT_TRUE(testkit::SaveWindowBitmap(w, L"information-dialog-200.bmp"));
    ::SendMessageW(::GetDlgItem(w, IDOK), BM_CLICK, 0, 0);
  });
  ShowInformation(info, p.data.language(), Msg::InfoStart, reinterpret_cast<WindowHandle>(p.main()));
  // done() is true only if the watcher's timer fired while ShowInformation's dialog was up.
  EXPECT_TRUE(info_watcher.done());
}

TEST(HighDpi, AMoveToAMonitorAtOneHundredPercentLaysTheMainWindowOutAgain) {
  UiProgram p(testing_ui::TenEntries());
  ASSERT_EQ(p.form.dpi(), kHighDpi);
  RECT before{};
  ::GetWindowRect(p.main(), &before);
  // The suggested rectangle is half the width and height, as a 96-dpi monitor would suggest.
  RECT half{before.left, before.top, before.left + (before.right - before.left) / 2,
            before.top + (before.bottom - before.top) / 2};
  ::SendMessageW(p.main(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&half));
  // This handles what the dpi change caused before anything is measured.
  testkit::PumpMessages(50);
  EXPECT_EQ(p.form.dpi(), 96);
  RECT start{};
  ::GetWindowRect(p.form.button(kIdStart), &start);
  // Every size halves: the button from 50 to 25, the font from 26 to 13, the first column from 44
  // to 22.
  EXPECT_EQ(start.bottom - start.top, 25);
  EXPECT_EQ(FontHeight(p.list()), 13);
  EXPECT_EQ(ListView_GetColumnWidth(p.list(), 0), 22);
  ExpectSideButtonsWhole(p.form);
}

TEST(HighDpi, TheEntryEditorFollowsTheScalingAndAMoveToAnotherMonitor) {
  UiProgram p(testing_ui::TenEntries());
  ASSERT_EQ(p.form.dpi(), kHighDpi);
  // This checks each visible child's font height and caption fit, then the OK button's height, for
  // one given scaling.
  const auto expect_scaled = [](HWND editor, int font, int button_height) {
    for (HWND c = ::GetWindow(editor, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      if (!::IsWindowVisible(c)) continue;
      wchar_t name[32] = {};
      ::GetClassNameW(c, name, 32);
      const std::wstring cls = name;
      if (cls == L"msctls_updown32") continue;  // the memory field's arrows have no text
      EXPECT_EQ(FontHeight(c), font) << TextOf(c);
      // Labels, the type buttons and OK/Cancel show their whole caption.
      if (cls == L"Static" || cls == L"Button") {
        EXPECT_GE(ClientWidth(c), CaptionWidth(c)) << TextOf(c);
      }
    }
    RECT ok{};
    ::GetWindowRect(::GetDlgItem(editor, IDOK), &ok);
    EXPECT_EQ(ok.bottom - ok.top, button_height);
  };
  testkit::WindowWatcher watcher(kEntryEditorClass, [&](HWND editor) {
    RECT before{};
    ::GetWindowRect(editor, &before);
    // The editor is at least twice its designed 574 px width.
    EXPECT_GE(before.right - before.left, 2 * 574);
    expect_scaled(editor, 22, 50);
    testkit::PumpMessages(200);
    EXPECT_TRUE(testkit::SaveWindowBitmap(editor, L"editor-200.bmp"));

    // A 590 by 390 rectangle, moved 10 px down and right, stands for the suggestion a 96-dpi
    // monitor would send.
    RECT moved{before.left + 10, before.top + 10, before.left + 600, before.top + 400};
    ::SendMessageW(editor, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&moved));
    testkit::PumpMessages(50);
    RECT after{};
    ::GetWindowRect(editor, &after);
    // The editor must take the suggested position, and its width must shrink below three quarters
    // of the 200 % width.
    EXPECT_EQ(after.left, moved.left);
    EXPECT_EQ(after.top, moved.top);
    EXPECT_LT(after.right - after.left, (before.right - before.left) * 3 / 4);
    // At 96 dpi the sizes halve: the font from 22 to 11, the buttons from 50 to 25.
    expect_scaled(editor, 11, 25);
    ::SendMessageW(::GetDlgItem(editor, IDCANCEL), BM_CLICK, 0, 0);
  });
  // The editor runs modally inside this call, and that is where the watcher's timer is dispatched.
  testkit::SendCommand(p.main(), kIdAdd);
  ASSERT_TRUE(watcher.done());
}

}  // namespace
}  // namespace kelvane
