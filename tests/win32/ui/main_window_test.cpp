#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "gui_test_kit.h"
#include "ui/entry_editor_form.h"
#include "ui/foreground.h"
#include "ui/model/colour_split.h"
#include "ui_fixture.h"

namespace kelvane {
namespace {

using testing_ui::ImageOf;
using testing_ui::TenEntries;
using testing_ui::UiProgram;

std::vector<std::wstring> Column(HWND list, int column) {
  std::vector<std::wstring> texts;
  for (const auto& row : testkit::ReadListRows(list)) texts.push_back(row.at(column));
  return texts;
}

int SelectedRow(HWND list) { return ListView_GetNextItem(list, -1, LVNI_SELECTED); }

void SelectRow(HWND list, int row) {
  ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

TEST(MainWindow, ShowsTheEntriesWithNumbersImagesAndAScreenshot) {
  UiProgram p(TenEntries());
  ASSERT_TRUE(::IsWindow(p.main()));
  const auto rows = testkit::ReadListRows(p.list());
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"", L"01", L"Debian live", L"Debian 12",
                                                L"SanDisk Cruzer Blade, 16 GB"}));
  EXPECT_EQ(rows[8][1], L"09");
  EXPECT_EQ(rows[9][1], L"10");
  EXPECT_EQ(ImageOf(p.list(), 0, 0), kImageVirtualBox);
  EXPECT_EQ(ImageOf(p.list(), 2, 0), kImageQemu);
  EXPECT_EQ(ImageOf(p.list(), 0, 4), kImageDriveAbsent);

  // Some drives attached, for the picture: the presence images follow the entries.
  for (int i : {0, 2, 3, 6}) p.data.entries()[i].FirstDrivePresent = true;
  p.form.RebuildColumns();
  p.form.ResizeHandling();
  EXPECT_EQ(ImageOf(p.list(), 2, 4), kImageDrivePresent);
  ::SetFocus(p.list());
  SelectRow(p.list(), 3);
  testkit::PumpMessages(200);
  EXPECT_TRUE(testkit::SaveWindowBitmap(p.main(), L"main-window.bmp"));
}

TEST(MainWindow, DeleteAsksCentredOnTheWindowNoKeepsYesDeletesAndSaves) {
  UiProgram p(TenEntries());
  ::SetFocus(p.list());
  SelectRow(p.list(), 9);
  {
    testkit::BoxAnswerer answer(IDNO);
    testkit::PressKey(p.list(), VK_DELETE);
    testkit::PumpMessages(100);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.box().caption, L"Warning");
    EXPECT_EQ(answer.box().text, L"Are you sure you want to delete this entry...?");
    EXPECT_EQ(answer.box().owner, p.main());
    // Centred on the main window.
    RECT main{};
    ::GetWindowRect(p.main(), &main);
    const RECT& box = answer.box().rect;
    EXPECT_NEAR((box.left + box.right) / 2, (main.left + main.right) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, (main.top + main.bottom) / 2, 1);
  }
  EXPECT_EQ(testkit::ReadListRows(p.list()).size(), 10u);
  {
    testkit::BoxAnswerer answer(IDYES);
    ::SendMessageW(p.form.button(kIdDelete), BM_CLICK, 0, 0);
    testkit::PumpMessages(100);
    ASSERT_TRUE(answer.answered());
  }
  // Back to nine rows: plain numbers, the number column 25 wide, the new last row selected.
  EXPECT_EQ(Column(p.list(), 1), (std::vector<std::wstring>{L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9"}));
  EXPECT_EQ(ListView_GetColumnWidth(p.list(), 1), 25);
  EXPECT_EQ(SelectedRow(p.list()), 8);
  EXPECT_EQ(p.SavedEntries().size(), 9u);
  EXPECT_EQ(::SendMessageW(p.form.button(kIdDelete), BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST(MainWindow, AltUpAndAltDownMoveTheRowNumbersStay) {
  UiProgram p(TenEntries());
  ::SetFocus(p.list());
  SelectRow(p.list(), 1);
  testkit::PressKey(p.list(), VK_UP, testkit::kAlt);
  EXPECT_EQ(Column(p.list(), 2)[0], L"Windows To Go");
  EXPECT_EQ(Column(p.list(), 1)[0], L"01");
  EXPECT_EQ(SelectedRow(p.list()), 0);
  testkit::PressKey(p.list(), VK_UP, testkit::kAlt);  // the first row stays
  EXPECT_EQ(SelectedRow(p.list()), 0);
  testkit::PressKey(p.list(), VK_DOWN, testkit::kAlt);
  testkit::PressKey(p.list(), VK_DOWN, testkit::kAlt);
  EXPECT_EQ(Column(p.list(), 2)[2], L"Windows To Go");
  EXPECT_EQ(SelectedRow(p.list()), 2);
  EXPECT_EQ(p.SavedEntries()[2].Name, L"Windows To Go");
  // Up and Down wrap around.
  SelectRow(p.list(), 9);
  testkit::PressKey(p.list(), VK_DOWN);
  EXPECT_EQ(SelectedRow(p.list()), 0);
  testkit::PressKey(p.list(), VK_UP);
  EXPECT_EQ(SelectedRow(p.list()), 9);
}

// Closes the popup menu that the current thread is tracking, once it is open.
void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  ::EndMenu();
}

TEST(MainWindow, KeyboardMenuGreysTheRowItemsWhileTheirShortcutsStillAct) {
  UiProgram p(TenEntries());
  ::SetFocus(p.list());
  SelectRow(p.list(), 4);
  ::SetTimer(nullptr, 0, 200, &CloseMenu);
  ::SendMessageW(p.list(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(p.list()), MAKELPARAM(-1, -1));
  for (UINT item : {kMenuEdit, kMenuDelete, kMenuMoveUp, kMenuMoveDown}) {
    EXPECT_TRUE(::GetMenuState(p.form.list_popup(), item, MF_BYCOMMAND) & MF_GRAYED) << item;
  }
  EXPECT_FALSE(::GetMenuState(p.form.list_popup(), kMenuAdd, MF_BYCOMMAND) & MF_GRAYED);

  testkit::PressKey(p.list(), VK_DOWN, testkit::kAlt);
  EXPECT_EQ(Column(p.list(), 2)[5], L"FreeDOS tools");
  testkit::BoxAnswerer answer(IDNO);
  testkit::PressKey(p.list(), VK_DELETE);
  testkit::PumpMessages(100);
  EXPECT_TRUE(answer.answered());
}

// The shortcuts act on the list only, so the list takes the keyboard whenever the window does:
// after a dialog or a message box closes, and when the user comes back to the window.
TEST(MainWindow, TheListTakesTheKeyboardBackWhenTheWindowIsActivated) {
  UiProgram p(TenEntries());
  ::SetForegroundWindow(p.main());
  ::SetFocus(p.list());
  SelectRow(p.list(), 2);
  testkit::WindowWatcher cancel(kEntryEditorClass, [](HWND editor) {
    ::SendMessageW(::GetDlgItem(editor, IDCANCEL), BM_CLICK, 0, 0);
  });
  testkit::PressKey(p.list(), 'E');
  ASSERT_TRUE(cancel.done());
  testkit::PumpMessages(100);
  EXPECT_EQ(::GetFocus(), p.list());

  testkit::BoxAnswerer keep(IDNO);
  testkit::PressKey(p.list(), VK_DELETE);
  testkit::PumpMessages(100);
  ASSERT_TRUE(keep.answered());
  EXPECT_EQ(::GetFocus(), p.list());

  ::SetFocus(p.main());
  EXPECT_EQ(::GetFocus(), p.list());
}

TEST(MainWindow, AfterAStartTheWindowComesToTheFrontOrItsTaskbarButtonFlashes) {
  UiProgram p(TenEntries());
  testkit::OtherProgram vm;
  ASSERT_NE(vm.window(), nullptr);
  ::ShowWindow(p.main(), SW_HIDE);
  ::SetForegroundWindow(vm.window());
  testkit::PumpMessages(50);
  p.form.BringToFront();
  testkit::PumpMessages(50);
  EXPECT_TRUE(::IsWindowVisible(p.main()));
  EXPECT_EQ(::GetForegroundWindow(), p.main());

  // Windows refuses the foreground when the last input went to the VM: the button flashes.
  std::vector<FLASHWINFO> flashes;
  const ForegroundCalls refused{[](HWND) { return false; }, [&](const FLASHWINFO& f) { flashes.push_back(f); }};
  EXPECT_FALSE(BringWindowToFront(p.main(), refused));
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_EQ(flashes[0].hwnd, p.main());
  EXPECT_EQ(flashes[0].dwFlags, static_cast<DWORD>(FLASHW_TRAY | FLASHW_TIMERNOFG));
  const ForegroundCalls granted{[](HWND) { return true; }, [&](const FLASHWINFO& f) { flashes.push_back(f); }};
  EXPECT_TRUE(BringWindowToFront(p.main(), granted));
  EXPECT_EQ(flashes.size(), 1u);
}

TEST(MainWindow, HidingAColumnKeepsItsWidthAndShowingItRestoresIt) {
  UiProgram p(TenEntries());
  HWND header = ListView_GetHeader(p.list());
  ASSERT_EQ(Header_GetItemCount(header), 5);
  ListView_SetColumnWidth(p.list(), 4, 180);
  testkit::SendCommand(p.main(), kHeaderMenuFirst + 3);
  EXPECT_EQ(Header_GetItemCount(header), 4);
  EXPECT_FALSE(p.data.headers()[3].Checked);
  EXPECT_EQ(p.data.headers()[3].Tag, 180);
  testkit::SendCommand(p.main(), kHeaderMenuFirst + 3);
  ASSERT_EQ(Header_GetItemCount(header), 5);
  EXPECT_TRUE(p.data.headers()[3].Checked);
  EXPECT_EQ(Column(p.list(), 4)[1], L"Samsung T7, 500 GB");
  // The second drive is not offered while its option is off.
  testkit::SendCommand(p.main(), kHeaderMenuFirst + 4);
  EXPECT_EQ(Header_GetItemCount(header), 5);
}

TEST(MainWindow, SortingByNameAndEscapeFollowsItsSetting) {
  UiProgram p(TenEntries());
  NMLISTVIEW click{};
  click.hdr.hwndFrom = p.list();
  click.hdr.idFrom = kIdList;
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = 2;
  ::SendMessageW(p.main(), WM_NOTIFY, kIdList, reinterpret_cast<LPARAM>(&click));
  const auto names = Column(p.list(), 2);
  EXPECT_EQ(names.front(), L"Arch test");
  EXPECT_EQ(names.back(), L"Windows To Go");
  EXPECT_EQ(Column(p.list(), 1).front(), L"01");

  p.form.RemoveEscapeShortcut();
  testkit::PressKey(p.list(), VK_ESCAPE);
  EXPECT_TRUE(::IsWindow(p.main()));
  UiProgram q(TenEntries());
  HWND main = q.main();
  testkit::PressKey(q.list(), VK_ESCAPE);
  EXPECT_FALSE(::IsWindow(main));
}

bool ListNeedsPaint(HWND list) { return ::GetUpdateRect(list, nullptr, FALSE) != FALSE; }

TEST(MainWindow, TheListRepaintsOnActivationAndModalChangesButNotWhenTheLoopIsIdle) {
  UiProgram p(TenEntries());
  // A popup menu's loop sends WM_ENTERIDLE whenever its queue is empty: no repaint for it (on
  // Windows a repaint empties the queue again; Wine's loop sends it only once, so only this
  // direct check can show it).
  ::ValidateRect(p.list(), nullptr);
  ::SendMessageW(p.main(), WM_ENTERIDLE, MSGF_MENU, 0);
  EXPECT_FALSE(ListNeedsPaint(p.list()));

  // A modal box or dialog disables its owner while it runs and enables it at the end.
  for (BOOL enable : {FALSE, TRUE}) {
    ::ValidateRect(p.list(), nullptr);
    ::EnableWindow(p.main(), enable);
    EXPECT_TRUE(ListNeedsPaint(p.list())) << enable;
  }
  // Deactivation and activation.
  HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                 nullptr);
  ::ShowWindow(other, SW_SHOWNA);
  ::SetActiveWindow(p.main());
  for (HWND active : {other, p.main()}) {
    ::ValidateRect(p.list(), nullptr);
    ::SetActiveWindow(active);
    EXPECT_TRUE(ListNeedsPaint(p.list()));
  }
  ::DestroyWindow(other);
}

// The text colour of the first column's cells as the list's custom drawing sets it.
COLORREF DrawnTextColour(UiProgram& p) {
  NMLVCUSTOMDRAW draw{};
  draw.nmcd.hdr.hwndFrom = p.list();
  draw.nmcd.hdr.idFrom = kIdList;
  draw.nmcd.hdr.code = NM_CUSTOMDRAW;
  draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
  draw.iSubItem = 1;
  ::SendMessageW(p.main(), WM_NOTIFY, kIdList, reinterpret_cast<LPARAM>(&draw));
  return draw.clrText;
}

TEST(MainWindow, TheListsTextColourFollowsTheAutomaticFont) {
  UiProgram p(TenEntries());
  Settings& s = p.data.settings();
  s.AutomaticFont = false;
  s.FontColor = kWindowTextColour;
  const COLORREF window_text = DrawnTextColour(p);
  s.FontColor = 0x0000FF;  // red, chosen in the options
  const COLORREF chosen = DrawnTextColour(p);
  EXPECT_NE(chosen, window_text);
  s.AutomaticFont = true;  // back to the automatic font: the red stays stored but not shown
  EXPECT_EQ(DrawnTextColour(p), window_text);
}

std::wstring ListFontName(HWND list) {
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfFaceName;
}

// FontName holds the system code page's bytes, as the configuration file's reader stores them.
TEST(MainWindow, TheListFontsNameIsReadInTheSystemCodePage) {
  UiProgram p(TenEntries());
  const std::wstring name = L"Caf\u00e9 Sans";
  const std::string stored = p.os.locale.ToCodePage(name);
  if (p.os.locale.FromCodePage(stored) != name) GTEST_SKIP() << "the system code page cannot hold the name";
  Settings& s = p.data.settings();
  s.AutomaticFont = false;
  s.FontName = stored;
  p.form.ApplyListFont();
  EXPECT_EQ(ListFontName(p.list()), name);
}

TEST(MainWindow, AFaultInAWindowProcedureIsShownAndTheProgramGoesOnWithItsEntries) {
  UiProgram p(TenEntries());
  {
    testkit::BoxAnswerer answer(IDOK);
    testkit::SendCommand(p.main(), 999);  // a command nobody defined: a fault of the program
    testkit::PumpMessages(100);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(answer.box().caption, L"Error");
    EXPECT_EQ(answer.box().text.rfind(L"unknown error, please report it to the author", 0), 0u);
    EXPECT_NE(answer.box().text.find(L"999"), std::wstring::npos) << answer.box().text;
    EXPECT_EQ(answer.box().owner, p.main());
  }
  // Still running: the keys act, and closing saves every entry.
  ::SetFocus(p.list());
  SelectRow(p.list(), 0);
  testkit::PressKey(p.list(), VK_DOWN, testkit::kAlt);
  EXPECT_EQ(Column(p.list(), 2)[1], L"Debian live");
  HWND main = p.main();
  testkit::SendCommand(main, kIdExit);
  EXPECT_FALSE(::IsWindow(main));
  const EntryList saved = p.SavedEntries();
  ASSERT_EQ(saved.size(), 10u);
  EXPECT_EQ(saved[1].Name, L"Debian live");
}

TEST(MainWindow, ClosingSavesTheEntriesFileFirstThenTheConfigurationFile) {
  UiProgram p(TenEntries());
  p.data.entries()[0].Name = L"Changed in memory";  // so that closing has entries to write
  p.files.created.clear();
  testkit::SendCommand(p.main(), kIdExit);
  std::vector<std::wstring> order;
  for (const std::wstring& path : p.files.created) {
    // A save may write a temporary file beside its data file first; the name starts alike.
    const std::wstring file = path.rfind(p.state.entries_file, 0) == 0         ? L"entries"
                              : path.rfind(p.state.configuration_file, 0) == 0 ? L"configuration"
                                                                               : path;
    if (order.empty() || order.back() != file) order.push_back(file);
  }
  EXPECT_EQ(order, (std::vector<std::wstring>{L"entries", L"configuration"}));
  EXPECT_EQ(p.SavedEntries()[0].Name, L"Changed in memory");
}

}  // namespace
}  // namespace kelvane
