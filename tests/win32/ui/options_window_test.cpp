// The main window's live drive marks, the options dialog and the relayout for another screen
// scaling, in process over the real Win32 services (the host's drives are the fake disk room).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <dbt.h>
#include <dlgs.h>
#include <shlobj.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "fakes/fake_disk_room.h"
#include "gui_test_kit.h"
#include "ui/main_list_view.h"
#include "ui/options_form.h"
#include "ui/speed_button.h"
#include "ui_fixture.h"

namespace kelvane {
namespace {

using testing_ui::ImageOf;
using testing_ui::UiProgram;

constexpr char kStick[] = "Acme Flash, 14.9 GB";

std::wstring TextOf(HWND w) {
  wchar_t buf[512] = {};
  ::GetWindowTextW(w, buf, 512);
  return buf;
}

VMentry Entry(const wchar_t* name, const char* drive) {
  VMentry e;
  e.Name = name;
  e.Type = VMType::Qemu;
  e.FirstDriveName = drive;
  return e;
}

// What every broadcast of a volume arrival or a disk removal carries.
LRESULT BroadcastVolumeArrival(char letter) {
  DEV_BROADCAST_VOLUME volume{};
  volume.dbcv_size = sizeof(volume);
  volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  volume.dbcv_unitmask = 1u << (letter - 'A');
  volume.dbcv_flags = 0;
  return ::SendMessageW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume));
}

LRESULT BroadcastDiskRemoval() {
  struct {
    DEV_BROADCAST_DEVICEINTERFACE_W header;
    wchar_t name[64];
  } disk{};
  disk.header.dbcc_size = sizeof(disk);
  disk.header.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  disk.header.dbcc_classguid = {0x53F56307, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};
  ::lstrcpyW(disk.header.dbcc_name, L"\\\\?\\USBSTOR#Disk&Ven_Acme&Prod_Flash#1");
  return ::SendMessageW(HWND_BROADCAST, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(&disk));
}

TEST(DriveNotifications, BroadcastArrivalsAndRemovalsMarkTheRowsAgain) {
  fakes::FakeDiskRoom room;
  // The system's volume C: on drive 0, its first volume, whose disks the start-up reads.
  fakes::FakeDrive system;
  system.product = "System";
  room.AddDrive(0, system);
  room.AddVolume('C', {DriveType::Fixed, 0u});
  UiProgram p({Entry(L"Stick", kStick), Entry(L"Elsewhere", "Acme Other, 7.45 GB")}, room);
  ASSERT_TRUE(::IsWindow(p.main()));
  // A hidden top-level window, not a message-only one: only those receive volume broadcasts.
  HWND component = p.form.notification_window();
  ASSERT_TRUE(::IsWindow(component));
  EXPECT_EQ(::GetAncestor(component, GA_PARENT), ::GetDesktopWindow());
  EXPECT_FALSE(::IsWindowVisible(component));
  const int drive_column = p.form.model().ColumnOfTag(kFirstDriveTag);
  ASSERT_GT(drive_column, 0);
  EXPECT_EQ(ImageOf(p.list(), 0, drive_column), kImageDriveAbsent);

  // The stick is plugged in: its volume arrives.
  room.AddDrive(3, fakes::FakeDrive{});
  room.AddVolume('E', {.device_number = 3});
  BroadcastVolumeArrival('E');
  EXPECT_EQ(ImageOf(p.list(), 0, drive_column), kImageDrivePresent);
  EXPECT_EQ(ImageOf(p.list(), 1, drive_column), kImageDriveAbsent);

  // And pulled out.
  room.RemoveDrive(3);
  BroadcastDiskRemoval();
  EXPECT_EQ(ImageOf(p.list(), 0, drive_column), kImageDriveAbsent);

  // While a Start hides the window, an arrival is only noted.
  room.AddDrive(3, fakes::FakeDrive{});
  ::ShowWindow(p.main(), SW_HIDE);
  BroadcastVolumeArrival('E');
  EXPECT_TRUE(p.data.device_change_noted());
  EXPECT_FALSE(p.data.entries()[0].FirstDrivePresent);
  EXPECT_EQ(ImageOf(p.list(), 0, drive_column), kImageDriveAbsent);
  ::ShowWindow(p.main(), SW_SHOW);
  EXPECT_EQ(room.open_handles(), 0);

  // Refresh recomputes the marks.
  p.data.device_change_noted() = false;
  testkit::SendCommand(p.main(), kMenuRefresh);
  EXPECT_EQ(ImageOf(p.list(), 0, drive_column), kImageDrivePresent);

  // Gone with the window.
  ::DestroyWindow(p.main());
  EXPECT_FALSE(::IsWindow(component));
}

// The options dialog over a program whose languages folder holds the shipped translation.
struct OptionsProgram : UiProgram {
  OptionsProgram() : UiProgram(testing_ui::TenEntries()) { PutGermanTranslation(); }
  // Opens the dialog with the Options button; `act` runs on it while it is shown.
  void Options(std::function<void(HWND)> act) {
    testkit::WindowWatcher watcher(kOptionsClass, std::move(act));
    testkit::SendCommand(main(), kIdOptions);
    EXPECT_TRUE(watcher.done());
  }
};

HWND Control(HWND dialog, OptionsControl c) { return ::GetDlgItem(dialog, OptionsForm::ControlId(c)); }

int LanguageItem(HWND dialog, const wchar_t* start) {
  HWND list = Control(dialog, kOptLanguageList);
  for (int i = 0; i < ::SendMessageW(list, CB_GETCOUNT, 0, 0); ++i) {
    wchar_t text[256] = {};
    ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    if (std::wstring(text).starts_with(start)) return i;
  }
  return -1;
}

// The caption of a side button fits beside its glyph.
void ExpectWholeCaption(HWND button, int dpi) {
  HDC dc = ::GetDC(button);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)));
  SIZE text{};
  const std::wstring caption = TextOf(button);
  ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
  ::SelectObject(dc, old);
  ::ReleaseDC(button, dc);
  RECT rc{};
  ::GetClientRect(button, &rc);
  // At least the smaller of the two documents' margins (English 11, German 8).
  EXPECT_GE(rc.right, ScaleForDpi(8, dpi) + ArtworkSize(dpi) + SpeedButton::CaptionGap(dpi) + text.cx +
                          SpeedButton::RightPad(dpi))
      << caption;
}


// The Windows path of a file that the build made (Wine maps the Unix root to drive Z:).
std::wstring WindowsPath(const char* unix_path) {
  std::wstring path = L"Z:";
  for (const char* c = unix_path; *c; ++c) path += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  return path;
}

// Files dropped from the shell onto `target`, as Explorer hands them over (the receiver frees them).
void DropFiles(HWND target, const std::vector<std::wstring>& paths) {
  std::wstring list;
  for (const std::wstring& path : paths) list += path + L'\0';
  list += L'\0';
  HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
  ::GlobalUnlock(memory);
  ::SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
}

// The drive and VM name columns keep their header marks when their captions change.
void ExpectHeaderMarks(UiProgram& p) {
  HWND header = ListView_GetHeader(p.list());
  const struct {
    int tag;
    int image;
  } marks[] = {{kVMNameTag, kImageVMNameHeader}, {kFirstDriveTag, kImageDriveHeader}, {kSecondDriveTag, kImageDriveHeader}};
  for (const auto& mark : marks) {
    const int column = p.form.model().ColumnOfTag(mark.tag);
    if (column < 0) continue;
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_IMAGE;
    ASSERT_TRUE(Header_GetItem(header, column, &item));
    EXPECT_TRUE(item.fmt & HDF_IMAGE) << "column " << column << " fmt " << std::hex << item.fmt;
    EXPECT_EQ(item.iImage, mark.image) << "column " << column;
  }
}

// In the font dialog of the options: `act` runs on it, then OK closes both dialogs.
void WithFontDialog(OptionsProgram& p, const std::function<void(HWND)>& act) {
  p.Options([&](HWND dialog) {
    testkit::WindowWatcher fonts(L"#32770", [&](HWND font_dialog) {
      act(font_dialog);
      ::SendMessageW(::GetDlgItem(font_dialog, IDOK), BM_CLICK, 0, 0);
    });
    ::SendMessageW(Control(dialog, kOptChooseFont), BM_CLICK, 0, 0);
    EXPECT_TRUE(fonts.done());
    ::SendMessageW(Control(dialog, kOptOk), BM_CLICK, 0, 0);
  });
}

std::wstring ListFontName(HWND list) {
  LOGFONTW font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfFaceName;
}

// A font chosen in the font dialog reaches the settings in the system code page and the list,
// and the dialog shows it again the next time: the three use the one conversion.
TEST(OptionsDialog, AFontChosenInTheFontDialogReachesTheListAndComesBackToTheDialog) {
  OptionsProgram p;
  p.data.settings().AutomaticFont = false;
  std::wstring chosen;
  WithFontDialog(p, [&](HWND font_dialog) {
    // The last face the dialog offers, as a user picks it.
    HWND faces = ::GetDlgItem(font_dialog, cmb1);
    const int last = static_cast<int>(::SendMessageW(faces, CB_GETCOUNT, 0, 0)) - 1;
    ASSERT_GE(last, 0);
    wchar_t face[LF_FACESIZE] = {};
    ::SendMessageW(faces, CB_GETLBTEXT, last, reinterpret_cast<LPARAM>(face));
    chosen = face;
    ::SendMessageW(faces, CB_SETCURSEL, last, 0);
    ::SendMessageW(font_dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(faces));
  });
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(p.data.settings().FontName, p.os.locale.ToCodePage(chosen));
  EXPECT_EQ(ListFontName(p.list()), chosen);
  std::wstring shown;
  WithFontDialog(p, [&](HWND font_dialog) { shown = TextOf(::GetDlgItem(font_dialog, cmb1)); });
  EXPECT_EQ(shown, chosen);
  EXPECT_EQ(p.data.settings().FontName, p.os.locale.ToCodePage(chosen));
}

TEST(OptionsDialog, TheShippedTranslationChangesTheMainWindowAtOnceAndIsSaved) {
  OptionsProgram p;
  ASSERT_TRUE(::IsWindow(p.main()));
  EXPECT_EQ(TextOf(p.form.button(kIdOptions)), L"Options");
  p.state.virtualbox_versions = {false, false, std::nullopt};
  const std::wstring virtualbox = WindowsPath(VIRTUALBOX_VERSION_STANDIN);
  bool checked = false;
  p.Options([&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), L"Options");
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), p.main());
    EXPECT_FALSE(::IsWindowEnabled(p.main()));
    // Centred on the main window.
    RECT d{}, m{};
    ::GetWindowRect(dialog, &d);
    ::GetWindowRect(p.main(), &m);
    EXPECT_NEAR((d.left + d.right) / 2, (m.left + m.right) / 2, 1);
    const int german = LanguageItem(dialog, L"Deutsch, translated by");
    ASSERT_GE(german, 0);
    EXPECT_EQ(::SendMessageW(Control(dialog, kOptLanguageList), CB_GETCURSEL, 0, 0), LanguageItem(dialog, L"English"));
    testkit::PumpMessages(100);
    testkit::SaveWindowBitmap(dialog, L"options-dialog.bmp");
    ::SendMessageW(Control(dialog, kOptLanguageList), CB_SETCURSEL, german, 0);
    // Dropped from the shell: another VirtualBox installation.
    DropFiles(Control(dialog, kOptVBoxExeEdit), {virtualbox});
    EXPECT_EQ(TextOf(Control(dialog, kOptVBoxExeEdit)), virtualbox);
    EXPECT_EQ(::GetFocus(), Control(dialog, kOptVBoxExeEdit));
    ::SendMessageW(Control(dialog, kOptOk), BM_CLICK, 0, 0);
    checked = true;
  });
  ASSERT_TRUE(checked);
  EXPECT_TRUE(::IsWindowEnabled(p.main()));
  EXPECT_EQ(TextOf(p.form.button(kIdStart)), L"Starten");
  EXPECT_EQ(TextOf(p.form.button(kIdOptions)), L"Optionen");
  EXPECT_EQ(TextOf(p.form.button(kIdAdd)), L"Hinzufügen");
  ExpectHeaderMarks(p);
  // The document's wider buttons, and never narrower than a caption.
  RECT add{};
  ::GetWindowRect(p.form.button(kIdAdd), &add);
  EXPECT_GE(add.right - add.left, 90);
  for (MainCommand id : {kIdStart, kIdAdd, kIdEdit, kIdDelete, kIdOptions, kIdExit}) {
    ExpectWholeCaption(p.form.button(id), p.form.dpi());
  }
  EXPECT_EQ(p.data.settings().CurrLanguageFile, L"Deutsch.lng");
  // The service waits follow the version of the new VirtualBox (4.3.6 waits, and long).
  EXPECT_EQ(p.data.settings().VirtualBoxPath, virtualbox);
  EXPECT_EQ(p.state.virtualbox_versions, (VBoxVersionFlags{true, true, FileVersion{4, 3, 6, 0}}));
  // Saved: the configuration file, read back by the program's own reader.
  ProgramData reader{p.os.data, p.state};
  EXPECT_TRUE(reader.LoadConfiguration({0, 0, 1280, 1024}, "Tahoma", kNoWindow));
  EXPECT_EQ(reader.settings().CurrLanguageFile, L"Deutsch.lng");

  // The dialog opens in the new language.
  p.Options([&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), L"Optionen");
    EXPECT_EQ(TextOf(Control(dialog, kOptCancel)), L"Abbrechen");
    EXPECT_EQ(TextOf(Control(dialog, kOptLogs)), L"Sta&rt-Protokolle");
    // Every check box shows its whole caption beside its box (the dialog grows for a longer
    // translation).
    for (OptionsControl c : {kOptLock, kOptDontWarn, kOptAutodetect, kOptCpuVirtualization}) {
      HWND box = Control(dialog, c);
      HDC dc = ::GetDC(box);
      HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(box, WM_GETFONT, 0, 0)));
      const std::wstring caption = TextOf(box);
      SIZE text{};
      ::GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
      ::SelectObject(dc, old);
      ::ReleaseDC(box, dc);
      RECT rc{};
      ::GetClientRect(box, &rc);
      EXPECT_GE(rc.right, text.cx + 13) << caption;
    }
    ::SendMessageW(Control(dialog, kOptCancel), BM_CLICK, 0, 0);
  });
}

TEST(OptionsDialog, AFailedCheckKeepsTheDialogOpenWithTheFocusInTheFieldAndCancelChangesNothing) {
  OptionsProgram p;
  const Settings before = p.data.settings();
  const std::size_t writes = p.files.created.size();
  testkit::SeenBox seen;
  HWND focus = nullptr;
  HWND wait_field = nullptr;
  HWND shown = nullptr;
  p.Options([&](HWND dialog) {
    shown = dialog;
    wait_field = Control(dialog, kOptWaitEdit);
    ::SetWindowTextW(wait_field, L"20001");
    ::SendMessageW(Control(dialog, kOptLock), BM_CLICK, 0, 0);
    ::SendMessageW(Control(dialog, kOptSecondDrive), BM_CLICK, 0, 0);
    ::SendMessageW(Control(dialog, kOptQemuButton), BM_CLICK, 0, 0);
    {
      testkit::BoxAnswerer answer(IDOK);
      ::SendMessageW(Control(dialog, kOptOk), BM_CLICK, 0, 0);
      ASSERT_TRUE(answer.answered());
      seen = answer.box();
    }
    EXPECT_TRUE(::IsWindowVisible(dialog));
    focus = ::GetFocus();
    // Unchecking the checked method box moves the choice; exactly one stays checked.
    HWND autodetect = Control(dialog, kOptAutodetect);
    EXPECT_EQ(::SendMessageW(autodetect, BM_GETCHECK, 0, 0), BST_CHECKED);
    ::SendMessageW(autodetect, BM_CLICK, 0, 0);
    EXPECT_EQ(::SendMessageW(autodetect, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(::SendMessageW(Control(dialog, kOptUseVBoxManage), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(Control(dialog, kOptDirectly), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Drops: one item, and a file.
    HWND qemu = Control(dialog, kOptQemuExeEdit);
    const std::wstring before_drop = TextOf(qemu);
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring exe = WindowsPath(VIRTUALBOX_VERSION_STANDIN);
    for (const auto& [items, message] :
         {std::pair{std::vector<std::wstring>{exe, exe}, L"Just one item at a time !"},
          std::pair{std::vector<std::wstring>{temp}, L"This is not a file !"}}) {
      testkit::BoxAnswerer refusal(IDOK);
      DropFiles(qemu, items);
      ASSERT_TRUE(refusal.answered());
      EXPECT_EQ(refusal.box().text, message);
      EXPECT_EQ(refusal.box().owner, dialog);
      EXPECT_EQ(TextOf(qemu), before_drop);
    }
    // "Choose font" only while the font is not automatic.
    EXPECT_FALSE(::IsWindowEnabled(Control(dialog, kOptChooseFont)));
    ::SendMessageW(Control(dialog, kOptAutomaticFont), BM_CLICK, 0, 0);
    EXPECT_TRUE(::IsWindowEnabled(Control(dialog, kOptChooseFont)));
    ::SendMessageW(Control(dialog, kOptCancel), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(seen.caption, L"Warning");
  EXPECT_EQ(seen.text, L"Please set a proper value for the wait time (0..20000) !");
  EXPECT_EQ(seen.owner, shown);
  EXPECT_EQ(focus, wait_field);
  EXPECT_EQ(p.data.settings(), before);
  EXPECT_EQ(p.files.created.size(), writes) << "Cancel saves nothing";

  // Esc closes it the same way.
  p.Options([&](HWND dialog) {
    ::SendMessageW(Control(dialog, kOptBackup), BM_CLICK, 0, 0);
    // The key goes through the dialog's own message loop, as a user's would.
    ::SetFocus(Control(dialog, kOptWaitEdit));
    ::PostMessageW(Control(dialog, kOptWaitEdit), WM_KEYDOWN, VK_ESCAPE, 1);
  });
  EXPECT_FALSE(::FindWindowW(kOptionsClass, nullptr));
  EXPECT_EQ(p.data.settings(), before);
  EXPECT_EQ(p.files.created.size(), writes);
}

TEST(OptionsDialog, SwitchingTheSecondDriveOffRemovesTheColumnAndTheEntriesSecondDrives) {
  EntryList entries = testing_ui::TenEntries();
  entries[0].SecondDriveName = "Acme Card, 7.45 GB";
  UiProgram p(entries);
  p.data.settings().ShowSecondDriveOption = true;
  p.data.headers()[kSecondDriveTag].Checked = true;
  p.data.index().Build(p.data.entries(), true);
  p.form.ShowSecondDrive(true);
  ASSERT_GT(p.form.model().ColumnOfTag(kSecondDriveTag), 0);
  HWND header = ListView_GetHeader(p.list());
  const int columns = Header_GetItemCount(header);
  p.form.SaveConfiguration();
  ExpectHeaderMarks(p);
  // The column now reads "First drive".
  wchar_t caption[64] = {};
  HDITEMW item{};
  item.mask = HDI_TEXT;
  item.pszText = caption;
  item.cchTextMax = 64;
  Header_GetItem(header, p.form.model().ColumnOfTag(kFirstDriveTag), &item);
  EXPECT_STREQ(caption, L"First drive");

  testkit::WindowWatcher watcher(kOptionsClass, [&](HWND dialog) {
    EXPECT_EQ(::SendMessageW(Control(dialog, kOptSecondDrive), BM_GETCHECK, 0, 0), BST_CHECKED);
    ::SendMessageW(Control(dialog, kOptSecondDrive), BM_CLICK, 0, 0);
    ::SendMessageW(Control(dialog, kOptOk), BM_CLICK, 0, 0);
  });
  testkit::SendCommand(p.main(), kIdOptions);
  ASSERT_TRUE(watcher.done());
  EXPECT_EQ(Header_GetItemCount(header), columns - 1);
  EXPECT_EQ(p.form.model().ColumnOfTag(kSecondDriveTag), -1);
  Header_GetItem(header, p.form.model().ColumnOfTag(kFirstDriveTag), &item);
  EXPECT_STREQ(caption, L"Drive");
  ExpectHeaderMarks(p);
  for (const VMentry& e : p.SavedEntries()) EXPECT_EQ(e.SecondDriveName, "") << std::string(e.Name.begin(), e.Name.end());
  EXPECT_FALSE(p.data.settings().ShowSecondDriveOption);

  // On again while an entry names a second drive (a file of another version): the column shows
  // without marks until the drives are looked at again.
  p.data.entries()[1].SecondDriveName = "Acme Card, 7.45 GB";
  testkit::WindowWatcher on(kOptionsClass, [&](HWND dialog) {
    ::SendMessageW(Control(dialog, kOptSecondDrive), BM_CLICK, 0, 0);
    ::SendMessageW(Control(dialog, kOptOk), BM_CLICK, 0, 0);
  });
  testkit::SendCommand(p.main(), kIdOptions);
  ASSERT_TRUE(on.done());
  const int second = p.form.model().ColumnOfTag(kSecondDriveTag);
  ASSERT_GT(second, 0);
  EXPECT_EQ(testkit::ReadListRows(p.list())[1][second], L"Acme Card, 7.45 GB");
  for (int row = 0; row < 10; ++row) EXPECT_EQ(ImageOf(p.list(), row, second), I_IMAGENONE) << row;
  EXPECT_FALSE(p.data.entries()[1].SecondDrivePresent);
}

// On a monitor at 150 % (the system at 100 %) the font dialog still counts points at the
// system's DPI: confirmed without a change, the size stays.
// A TrueType face of this system (Wine has no Tahoma; the font dialog would offer another face).
std::string ScalableFace() {
  std::wstring face;
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  HDC dc = ::GetDC(nullptr);
  ::EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM found) -> int {
        if (!(type & TRUETYPE_FONTTYPE) || font->lfFaceName[0] == L'@') return 1;
        *reinterpret_cast<std::wstring*>(found) = font->lfFaceName;
        return 0;
      },
      reinterpret_cast<LPARAM>(&face), 0);
  ::ReleaseDC(nullptr, dc);
  return std::string(face.begin(), face.end());
}

TEST(OptionsDialog, ChooseFontAndOkWithoutAChangeKeepTheSizeOnAMonitorOfAnotherScaling) {
  UiProgram p(testing_ui::TenEntries());
  p.data.settings().AutomaticFont = false;
  p.data.settings().FontName = ScalableFace();
  ASSERT_FALSE(p.data.settings().FontName.empty());
  p.data.settings().FontSize = 9;
  const int other = p.form.dpi() * 3 / 2;
  bool font_dialog = false;
  testkit::WindowScript script(
      kOptionsClass,
      {
          [&](HWND dialog) {
            RECT r{};
            ::GetWindowRect(dialog, &r);
            ::SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&r));
            ::PostMessageW(Control(dialog, kOptChooseFont), BM_CLICK, 0, 0);
            return true;
          },
          [&](HWND) {
            HWND fonts = testkit::FindThreadDialog();
            if (!fonts) return false;
            font_dialog = true;
            ::PostMessageW(fonts, WM_COMMAND, IDOK, 0);
            return true;
          },
          [](HWND dialog) {
            if (testkit::FindThreadDialog()) return false;
            ::PostMessageW(Control(dialog, kOptOk), BM_CLICK, 0, 0);
            return true;
          },
      });
  testkit::SendCommand(p.main(), kIdOptions);
  ASSERT_TRUE(script.done());
  EXPECT_TRUE(font_dialog);
  EXPECT_EQ(p.data.settings().FontSize, 9);
  EXPECT_EQ(p.data.settings().FontName, ScalableFace());
}

// A window moved to a monitor of another scaling (150 %), and back; Wine never sends the message.
TEST(HighDpi, WmDpiChangedLaysTheMainWindowAndTheOptionsDialogOutAgain) {
  UiProgram p(testing_ui::TenEntries());
  const int dpi = p.form.dpi();
  const int other = dpi * 3 / 2;
  const auto scaled = [&](int design) { return ScaleForDpi(design, other); };
  RECT before{}, start_before{};
  ::GetWindowRect(p.main(), &before);
  ::GetWindowRect(p.form.button(kIdStart), &start_before);
  const int icon_column_before = ListView_GetColumnWidth(p.list(), 0);

  RECT larger{before.left, before.top, before.left + (before.right - before.left) * 3 / 2,
              before.top + (before.bottom - before.top) * 3 / 2};
  ::SendMessageW(p.main(), WM_DPICHANGED, MAKEWPARAM(other, other), reinterpret_cast<LPARAM>(&larger));
  testkit::PumpMessages(50);
  EXPECT_EQ(p.form.dpi(), other);
  RECT after{}, start_after{};
  ::GetWindowRect(p.main(), &after);
  ::GetWindowRect(p.form.button(kIdStart), &start_after);
  EXPECT_EQ(after.right - after.left, larger.right - larger.left);
  EXPECT_EQ(start_after.bottom - start_after.top, scaled(25));
  EXPECT_GE(start_after.right - start_after.left, scaled(75));
  LOGFONTW list_font{};
  ::GetObjectW(reinterpret_cast<HFONT>(::SendMessageW(p.list(), WM_GETFONT, 0, 0)), sizeof(list_font), &list_font);
  EXPECT_EQ(list_font.lfHeight, -scaled(13));
  EXPECT_EQ(ListView_GetColumnWidth(p.list(), 0), scaled(22));
  for (MainCommand id : {kIdStart, kIdAdd, kIdEdit, kIdDelete, kIdOptions, kIdExit}) {
    ExpectWholeCaption(p.form.button(id), p.form.dpi());
  }

  // The options dialog opens at the new scaling, and follows a move back to the first one.
  RECT large{}, small{};
  HWND large_ok = nullptr;
  int large_ok_height = 0;
  testkit::WindowWatcher watcher(kOptionsClass, [&](HWND dialog) {
    ::GetWindowRect(dialog, &large);
    large_ok = Control(dialog, kOptOk);
    RECT ok{};
    ::GetWindowRect(large_ok, &ok);
    large_ok_height = ok.bottom - ok.top;
    RECT suggested{large.left, large.top, large.left + (large.right - large.left) * 2 / 3,
                   large.top + (large.bottom - large.top) * 2 / 3};
    ::SendMessageW(dialog, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ::GetWindowRect(dialog, &small);
    EXPECT_EQ(small.left, large.left);
    ::GetWindowRect(large_ok, &ok);
    EXPECT_EQ(ok.bottom - ok.top, ScaleForDpi(25, dpi));
    ::SendMessageW(Control(dialog, kOptCancel), BM_CLICK, 0, 0);
  });
  testkit::SendCommand(p.main(), kIdOptions);
  ASSERT_TRUE(watcher.done());
  EXPECT_EQ(large_ok_height, scaled(25));
  EXPECT_EQ(large.right - large.left, scaled(590));
  EXPECT_EQ(small.right - small.left, ScaleForDpi(590, dpi));

  ::SendMessageW(p.main(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&before));
  ::GetWindowRect(p.form.button(kIdStart), &start_after);
  EXPECT_EQ(start_after.bottom - start_after.top, start_before.bottom - start_before.top);
  EXPECT_EQ(start_after.right - start_after.left, start_before.right - start_before.left);
  EXPECT_EQ(ListView_GetColumnWidth(p.list(), 0), icon_column_before);
}

}  // namespace
}  // namespace kelvane
