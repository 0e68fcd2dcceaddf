// Every window of ours at the user's text sizes of 100 %, 150 % and 225 % (the system's fonts
// grown with SPI_SETNONCLIENTMETRICS, as Windows' "Make text bigger" grows them), in English and
// in German: each control's text fits it and no control lies over another. The program runs in
// a prefix of its own (own_prefix_run.sh), whose session ends with the test, so the changed
// fonts go with it. The pictures at 225 % go to docs/ by hand.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "gui_test_kit.h"
#include "platform/win32/desktop_win32.h"
#include "ui/dpi.h"
#include "ui/entry_editor_form.h"
#include "ui/info_mess_form.h"
#include "ui/main_list_view.h"
#include "lang/messages.h"
#include "ui/options_form.h"
#include "ui/progress_form.h"
#include "ui/speed_button.h"
#include "ui_fixture.h"

namespace kelvane {
namespace {

using testing_ui::UiProgram;

// The system's fonts at `percent` of this session's own.
class TextSize {
 public:
  explicit TextSize(int percent) {
    original_.cbSize = sizeof(original_);
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(original_), &original_, 0);
    NONCLIENTMETRICSW grown = original_;
    for (LOGFONTW* f : {&grown.lfCaptionFont, &grown.lfSmCaptionFont, &grown.lfMenuFont, &grown.lfStatusFont,
                        &grown.lfMessageFont}) {
      f->lfHeight = ::MulDiv(f->lfHeight, percent, 100);
    }
    ::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(grown), &grown, 0);
  }
  ~TextSize() { ::SystemParametersInfoW(SPI_SETNONCLIENTMETRICS, sizeof(original_), &original_, 0); }
  TextSize(const TextSize&) = delete;
  TextSize& operator=(const TextSize&) = delete;

 private:
  NONCLIENTMETRICSW original_{};
};

std::wstring ClassOf(HWND w) {
  wchar_t name[64] = {};
  ::GetClassNameW(w, name, 64);
  return name;
}

std::wstring TextOf(HWND w) {
  wchar_t text[1024] = {};
  ::GetWindowTextW(w, text, 1024);
  return text;
}

// `text` as `w` draws it in its own font: a single line, or wrapped at `wrap` pixels.
SIZE Measured(HWND w, const std::wstring& text, bool prefix, int wrap = 0) {
  HDC dc = ::GetDC(w);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(w, WM_GETFONT, 0, 0)));
  RECT rc{0, 0, wrap, 0};
  ::DrawTextW(dc, text.c_str(), -1, &rc,
              DT_CALCRECT | (wrap ? DT_WORDBREAK : DT_SINGLELINE) | (prefix ? 0 : DT_NOPREFIX));
  ::SelectObject(dc, old);
  ::ReleaseDC(w, dc);
  return {rc.right, rc.bottom};
}

int LineOf(HWND w) { return Measured(w, L"Ag", false).cy; }

RECT ClientRectIn(HWND parent, HWND child) {
  RECT r{};
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// Whether `w`'s text shows whole in it; what a test says when it does not.
void ExpectTextFits(HWND w, int dpi) {
  const std::wstring cls = ClassOf(w);
  const std::wstring text = TextOf(w);
  RECT client{};
  ::GetClientRect(w, &client);
  const LONG_PTR style = ::GetWindowLongPtrW(w, GWL_STYLE);
  const int line = LineOf(w);
  const std::string what = std::string(cls.begin(), cls.end()) + " " + std::to_string(::GetDlgCtrlID(w));
  if (cls == L"Static") {
    if (style & SS_ICON) return;
    const SIZE size = Measured(w, text, !(style & SS_NOPREFIX), client.right);
    EXPECT_LE(size.cx, client.right) << what;
    EXPECT_LE(size.cy, client.bottom) << what;
  } else if (cls == L"Button") {
    const LONG_PTR type = style & BS_TYPEMASK;
    if (type == BS_GROUPBOX) {
      EXPECT_LE(Measured(w, text, true).cx + ScaleForDpi(8, dpi), client.right) << what;
      return;
    }
    const bool box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                     type == BS_AUTORADIOBUTTON;
    const bool push_like = box && (style & BS_PUSHLIKE);
    // A check box's box and gap; a push button's edges; the editor's type buttons their glyph.
    const int taken = push_like || type == BS_OWNERDRAW ? ScaleForDpi(8, dpi) + ArtworkSize(dpi) + ScaleForDpi(4, dpi)
                      : box                         ? ScaleForDpi(16, dpi)
                                                    : ScaleForDpi(4, dpi);
    const int room = client.right - taken;
    const SIZE size = Measured(w, text, true, (style & BS_MULTILINE) ? room : 0);
    EXPECT_LE(size.cx, room) << what << " \"" << std::string(text.begin(), text.end()) << "\"";
    EXPECT_LE(size.cy, client.bottom) << what;
  } else if (cls == L"Edit") {
    EXPECT_LE(line, client.bottom) << what;
  } else if (cls == L"ComboBox") {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ::GetComboBoxInfo(w, &info);
    EXPECT_LE(line, info.rcItem.bottom - info.rcItem.top + 2) << what;
  } else if (cls == kSpeedButtonClass) {
    EXPECT_GE(client.right, ScaleForDpi(8, dpi) + ArtworkSize(dpi) + SpeedButton::CaptionGap(dpi) +
                                Measured(w, text, false).cx + SpeedButton::RightPad(dpi))
        << what;
    EXPECT_LE(line, client.bottom) << what;
  }
}

// Every visible control of `window`: inside it, its text whole, over no other (a group box holds
// its controls, a memory field its arrows).
void ExpectLaidOut(HWND window, int dpi) {
  RECT client{};
  ::GetClientRect(window, &client);
  std::vector<HWND> shown;
  for (HWND c = ::GetWindow(window, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (::IsWindowVisible(c)) shown.push_back(c);
  }
  const auto group = [](HWND w) {
    return ClassOf(w) == L"Button" && (::GetWindowLongPtrW(w, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
  };
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const RECT a = ClientRectIn(window, shown[i]);
    EXPECT_TRUE(Contains(client, a)) << ClassOf(shown[i]).size() << " " << ::GetDlgCtrlID(shown[i]);
    ExpectTextFits(shown[i], dpi);
    for (std::size_t j = i + 1; j < shown.size(); ++j) {
      const RECT b = ClientRectIn(window, shown[j]);
      if (group(shown[i]) || group(shown[j])) {
        // A control is either wholly inside a group box or outside it.
        EXPECT_TRUE(!Overlap(a, b) || Contains(a, b) || Contains(b, a))
            << ::GetDlgCtrlID(shown[i]) << " " << ::GetDlgCtrlID(shown[j]);
        continue;
      }
      if (ClassOf(shown[i]) == UPDOWN_CLASSW || ClassOf(shown[j]) == UPDOWN_CLASSW) continue;
      EXPECT_FALSE(Overlap(a, b)) << ::GetDlgCtrlID(shown[i]) << " " << ::GetDlgCtrlID(shown[j]);
    }
  }
}


// The main window and every dialog at `percent` text size, in English, then in German.
void ExpectEveryWindowLaidOut(int percent) {
  const TextSize size(percent);
  // The windows are made at this size; the language changes in them.
  UiProgram p(testing_ui::TenEntries());
  ASSERT_TRUE(::IsWindow(p.main()));
  const int dpi = p.form.dpi();
  if (percent == 225) {
    // As it first opens, with its designed columns.
    ::SetFocus(p.list());
    ListView_SetItemState(p.list(), 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    testkit::PumpMessages(100);
    EXPECT_TRUE(testkit::SaveWindowBitmap(p.main(), L"main-window-text-225.bmp"));
  }
  p.data.settings().ShowSecondDriveOption = true;
  p.data.settings().ShowCPUVirtualizationOption = true;
  p.form.ShowSecondDrive(true);
  for (const bool german : {false, true}) {
    SCOPED_TRACE(german ? "German" : "English");
    // Pictures of the largest size, in English.
    const bool picture = percent == 225 && !german;
    const auto picture_of = [&](HWND window, const wchar_t* file) {
      if (!picture) return;
      testkit::PumpMessages(100);
      EXPECT_TRUE(testkit::SaveWindowBitmap(window, file));
    };
    if (german) p.UseGerman();
    p.form.ResizeHandling();
    testkit::PumpMessages(50);
    ExpectLaidOut(p.main(), dpi);
    // The list's font (13 pixels as designed) grows with the text: never smaller than the
    // message font.
    LOGFONTW list_font{};
    ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(p.list(), WM_GETFONT, 0, 0)), sizeof(list_font), &list_font);
    EXPECT_GE(-list_font.lfHeight, std::max(13, MessageFontPixels(dpi)));

    // The editor with every row it may show: VirtualBox (VM path), then QEMU.
    testkit::WindowWatcher editor(kEntryEditorClass, [&](HWND dialog) {
      HWND mode = ::GetDlgItem(dialog, kEdMode);
      ::SendMessageW(mode, CB_SETCURSEL, 1, 0);
      ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kEdMode, CBN_SELCHANGE), reinterpret_cast<LPARAM>(mode));
      ExpectLaidOut(dialog, dpi);
      ::SendMessageW(::GetDlgItem(dialog, kEdQemu), BM_CLICK, 0, 0);
      ExpectLaidOut(dialog, dpi);
      picture_of(dialog, L"editor-text-225.bmp");
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    testkit::SendCommand(p.main(), kIdAdd);
    EXPECT_TRUE(editor.done());

    testkit::WindowWatcher options(kOptionsClass, [&](HWND dialog) {
      ExpectLaidOut(dialog, dpi);
      picture_of(dialog, L"options-dialog-text-225.bmp");
      ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    testkit::SendCommand(p.main(), kIdOptions);
    EXPECT_TRUE(options.done());

    win32::Win32Desktop desktop;
    InfoMessForm info(::GetModuleHandleW(nullptr), desktop, p.form.faults());
    testkit::WindowWatcher info_watcher(L"TfrmInfoMess", [&](HWND dialog) {
      ExpectLaidOut(dialog, dpi);
      picture_of(dialog, L"information-dialog-text-225.bmp");
      ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    ShowInformation(info, p.data.language(), Msg::AddFirstPort, reinterpret_cast<WindowHandle>(p.main()));
    EXPECT_TRUE(info_watcher.done());

    ProgressForm progress(::GetModuleHandleW(nullptr), p.data.language(), desktop, p.form.faults());
    {
      ProgressWait wait(progress);
      wait.Show(p.data.language().GetLangTextFmt(LangSection::Main, {"Messages", "TryLock"},
                                                 "Trying to lock volume '%s' on \"%s\"...",
                                                 {std::wstring(L"E:"), std::wstring(L"SanDisk Cruzer Blade, 16 GB")}),
                p.data.language().GetLangText(LangSection::Main, {"Messages", "CancelLock"}, "Cancel (unsafe)"), 40);
      wait.Step(12);
      testkit::PumpMessages(50);
      ExpectLaidOut(progress.window(), dpi);
      picture_of(progress.window(), L"progress-dialog-text-225.bmp");
    }
  }
}

// One test for the three sizes: the prefix's session starts once.
TEST(TextSize, EveryWindowShowsEveryTextWholeWithoutOverlapsAt100150And225Percent) {
  for (const int percent : {100, 150, 225}) {
    SCOPED_TRACE(std::to_string(percent) + " %");
    ExpectEveryWindowLaidOut(percent);
  }
}


}  // namespace
}  // namespace kelvane
