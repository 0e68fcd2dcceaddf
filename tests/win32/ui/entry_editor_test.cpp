// The entry editor in process over the real windows, with a room of drives (Wine has no USB
// stick): Add, Edit and Cancel, a failing check, files dropped on the editor and on the main
// window, and a picture of the editor for each entry type.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "fakes/fake_disk_room.h"
#include "gui_test_kit.h"
#include "ui/entry_editor_form.h"
#include "ui/model/main_commands.h"
#include "ui_fixture.h"

namespace kelvane {
namespace {

using testing_ui::kStickItem;
using testing_ui::StickRoom;
using testing_ui::TenEntries;
using testing_ui::UiProgram;

// GetDlgItem takes an int, while the editor's control ids are UINT constants.
HWND Control(HWND editor, UINT id) { return ::GetDlgItem(editor, static_cast<int>(id)); }

std::wstring TextOf(HWND window) {
  // Zeroed, so a failed call returns an empty string; longer texts are cut to 1023 characters.
  wchar_t text[1024] = {};
  ::GetWindowTextW(window, text, 1024);
  return text;
}

// What a user's typing leaves: the text, and the edit's change notification.
void Type(HWND editor, UINT id, const std::wstring& text) {
  ::SetWindowTextW(Control(editor, id), text.c_str());
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the notification goes to the editor by hand to run its
// reaction as a user's choice would.
void Choose(HWND editor, UINT id, int item) {
  HWND combo = Control(editor, id);
  ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// BN_CLICKED goes straight to the editor with the button's handle in lParam, just as the button
// itself would send it.
void Click(HWND editor, UINT id) {
  ::SendMessageW(editor, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Control(editor, id)));
}

std::vector<std::wstring> Items(HWND combo) {
  std::vector<std::wstring> items;
  const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // CB_GETLBTEXT takes no buffer size, so every item read here must be shorter than 512
    // characters.
    wchar_t text[512] = {};
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

// CB_ERR (-1) when nothing is chosen.
int Selected(HWND combo) { return static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0)); }

// A drop as the shell makes it: DROPFILES and the wide paths, each ended by a zero, then one
// more zero. The receiver releases it (DragFinish).
HDROP MakeDrop(const std::vector<std::wstring>& paths) {
  // One for the final zero; each path adds its length plus its own zero, so one path of 8
  // characters gives 1 + 9 = 10.
  std::size_t chars = 1;
  for (const std::wstring& p : paths) chars += p.size() + 1;
  // GHND zeroes the block, so every terminating zero and the DROPFILES fields not set below are
  // already written; the copy only skips one slot after each path.
  HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
  // pFiles is the byte offset from the start of DROPFILES to the first path.
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* out = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES));
  for (const std::wstring& p : paths) {
    std::copy(p.begin(), p.end(), out);
    out += p.size() + 1;
  }
  ::GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

// Sent, not posted: the target's handler has run when Drop returns, and the handle now belongs to
// it.
void Drop(HWND target, const std::vector<std::wstring>& paths) {
  ::SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
}

// Escape pressed in a field: posted, so that the editor's own loop translates it.
void PostEscape(HWND field) {
  ::PostMessageW(field, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
  ::PostMessageW(field, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

// Runs the editor over a room of drives with a real, empty ISO file in the program's folder, so
// drops of that path find a file.
class EntryEditorWine : public ::testing::Test {
 protected:
  void SetUp() override {
    iso = p.folder + L"\\boot.iso";
    // CREATE_ALWAYS makes an empty file, or empties one left over from an earlier run.
    HANDLE file = ::CreateFileW(iso.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ::CloseHandle(file);
  }
  void TearDown() override { ::DeleteFileW(iso.c_str()); }

  // Members are built in declaration order, so the room must come before the program that takes
  // drives.room.
  StickRoom drives;
  UiProgram p{TenEntries(), drives.room};
  std::wstring iso;
};

TEST_F(EntryEditorWine, AddAQemuEntryThroughTheDialog) {
  // Cleared so that the count at the end covers only what this Add writes.
  p.files.created.clear();
  std::vector<std::wstring> vm_rows, qemu_rows;
  // The script runs inside the modal editor's loop, while SendCommand below has not yet returned.
  testkit::WindowWatcher script(kEntryEditorClass, [&](HWND editor) {
    EXPECT_EQ(TextOf(editor), L"Add");
    EXPECT_EQ(::GetWindow(editor, GW_OWNER), p.main());
    EXPECT_FALSE(::IsWindowEnabled(p.main())) << "modal";
    EXPECT_EQ(::GetFocus(), Control(editor, kEdName));
    EXPECT_EQ(TextOf(Control(editor, kEdName)), L"Kelvane test");
    EXPECT_EQ(Items(Control(editor, kEdFirstDrive)), (std::vector<std::wstring>{L"None", kStickItem}));
    EXPECT_TRUE(::IsWindowVisible(Control(editor, kEdVmName)));
    EXPECT_FALSE(::IsWindowVisible(Control(editor, kEdMemory)));
    Choose(editor, kEdFirstDrive, 1);  // VirtualBox: the first-free-port information comes first
    Choose(editor, kEdVmName, 0);
    EXPECT_TRUE(testkit::SaveWindowBitmap(editor, L"editor-virtualbox.bmp"));

    // Switching to QEMU swaps the rows: memory shows and the VirtualBox mode hides.
    Click(editor, kEdQemu);
    EXPECT_TRUE(::IsWindowVisible(Control(editor, kEdMemory)));
    EXPECT_FALSE(::IsWindowVisible(Control(editor, kEdMode)));
    EXPECT_EQ(TextOf(Control(editor, kEdExeParams)), L"-name \"Kelvane Test\" -boot c");
    Type(editor, kEdName, L"Rescue QEMU");
    Type(editor, kEdMemory, L"768");
    Choose(editor, kEdAudio, 3);
    Choose(editor, kEdFirmware, 1);
    // The list shows only the file's name, while the saved entry keeps the full path as a file.
    Drop(Control(editor, kEdCdrom), {iso});
    EXPECT_EQ(Items(Control(editor, kEdCdrom)).back(), L"boot.iso");
    ::SetFocus(Control(editor, kEdName));
    // Pending messages are handled before the picture is taken.
    testkit::PumpMessages(50);
    EXPECT_TRUE(testkit::SaveWindowBitmap(editor, L"editor-qemu.bmp"));
    Click(editor, IDOK);
  });
  // The information about the first free port, answered when the drive is chosen.
  testkit::WindowWatcher information(L"TfrmInfoMess", [](HWND info) { ::PostMessageW(info, WM_COMMAND, IDOK, 0); });
  // Returns only once the editor has closed, so the checks below see the result of OK.
  testkit::SendCommand(p.main(), kIdAdd);
  ASSERT_TRUE(script.done());
  EXPECT_TRUE(information.done());
  EXPECT_TRUE(::IsWindowEnabled(p.main()));

  const auto rows = testkit::ReadListRows(p.list());
  // Ten entries plus the new one at index 10, numbered "11".
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[10], (std::vector<std::wstring>{L"", L"11", L"Rescue QEMU", L"Kelvane Test", L"Acme Flash, 14.9 GB"}));
  EXPECT_EQ(ListView_GetNextItem(p.list(), -1, LVNI_SELECTED), 10);
  const EntryList saved = p.SavedEntries();
  ASSERT_EQ(saved.size(), 11u);
  const VMentry& e = saved[10];
  EXPECT_EQ(e.Name, L"Rescue QEMU");
  EXPECT_EQ(e.Type, VMType::Qemu);
  EXPECT_EQ(e.ExeParams, L"-name \"Kelvane Test\" -boot c");
  EXPECT_EQ(e.FirstDriveName, "Acme Flash, 14.9 GB");
  EXPECT_EQ(e.Memory, 768);
  EXPECT_EQ(e.Audio, AudioDevice::IntelHdAudio);
  EXPECT_EQ(e.CDDVDName, iso);
  EXPECT_EQ(e.CDDVDType, CdDvdType::File);
  EXPECT_EQ(e.Firmware, FirmwareType::Uefi);
  // Add saves the entries and the configuration (DriveMessageShowed changed).
  EXPECT_EQ(p.files.created.size(), 2u);
}

TEST_F(EntryEditorWine, EditAndCancelOrEscapeWritesNothing) {
  p.files.created.clear();
  const EntryList before = p.SavedEntries();
  // Row 2 is the QEMU entry "Rescue stick", which Edit opens.
  ListView_SetItemState(p.list(), 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  {
    // Each watcher lives in its own block and ends before the next editor opens, so no script runs
    // twice.
    testkit::WindowWatcher script(kEntryEditorClass, [&](HWND editor) {
      EXPECT_EQ(TextOf(editor), L"Edit");
      EXPECT_EQ(TextOf(Control(editor, kEdName)), L"Rescue stick");
      EXPECT_TRUE(::IsWindowVisible(Control(editor, kEdMemory))) << "the QEMU rows";
      Type(editor, kEdName, L"Changed");
      Type(editor, kEdMemory, L"64");
      Click(editor, IDCANCEL);
    });
    testkit::SendCommand(p.main(), kIdEdit);
    ASSERT_TRUE(script.done());
  }
  {
    testkit::WindowWatcher script(kEntryEditorClass, [&](HWND editor) {
      Type(editor, kEdName, L"Changed again");
      PostEscape(Control(editor, kEdName));
    });
    testkit::SendCommand(p.main(), kIdEdit);
    ASSERT_TRUE(script.done());
  }
  EXPECT_EQ(testkit::ReadListRows(p.list())[2][2], L"Rescue stick");
  EXPECT_EQ(p.data.entries()[2].Name, L"Rescue stick");
  EXPECT_TRUE(p.files.created.empty()) << "nothing was written";
  // Cancel and Escape both leave memory, the list and the saved file as before.
  EXPECT_EQ(p.SavedEntries(), before);
}

TEST_F(EntryEditorWine, AFailingCheckShowsItsMessageOnTheEditorAndFocusesTheField) {
  testkit::SeenBox seen;
  HWND name_field = nullptr;
  HWND focus_after = nullptr;
  testkit::WindowWatcher script(kEntryEditorClass, [&](HWND editor) {
    name_field = Control(editor, kEdName);
    // It differs only in case from the existing "Debian live", yet it is refused: the name check
    // ignores case.
    Type(editor, kEdName, L"debian LIVE");
    {
      // The answerer closes the box that OK brings up; its record is taken before the block ends.
      testkit::BoxAnswerer answer(IDOK);
      Click(editor, IDOK);
      seen = answer.box();
    }
    // Read after the box has closed: the editor puts the focus back on the field that failed.
    focus_after = ::GetFocus();
    EXPECT_TRUE(::IsWindow(editor)) << "the editor stays open";
    Click(editor, IDCANCEL);
  });
  testkit::SendCommand(p.main(), kIdAdd);
  ASSERT_TRUE(script.done());
  EXPECT_EQ(seen.caption, L"Warning");
  EXPECT_EQ(seen.text, L"An entry with this name already exists !");
  EXPECT_NE(seen.owner, p.main()) << "owned by the editor";
  EXPECT_EQ(focus_after, name_field);
  EXPECT_EQ(testkit::ReadListRows(p.list()).size(), 10u);
}

TEST_F(EntryEditorWine, DropsOnTheMainWindow) {
  // A folder: refused with the main window's message.
  testkit::SeenBox seen;
  {
    testkit::BoxAnswerer answer(IDOK);
    // A folder is not a volume, so the main window refuses it.
    Drop(p.main(), {p.folder});
    testkit::PumpMessages(50);
    ASSERT_TRUE(answer.answered());
    seen = answer.box();
  }
  EXPECT_EQ(seen.caption, L"Warning");
  EXPECT_EQ(seen.text, L"Not a volume or drive !");
  EXPECT_EQ(seen.owner, p.main());
  {
    testkit::BoxAnswerer answer(IDOK);
    Drop(p.main(), {L"C:\\"});
    testkit::PumpMessages(50);
    EXPECT_EQ(answer.box().text, L"This is not a USB drive !");  // the system disk is not on USB
  }

  // The stick's root: the editor opens for a new entry with the stick chosen.
  int first_drive = -1;
  testkit::WindowWatcher script(kEntryEditorClass, [&](HWND editor) {
    first_drive = Selected(Control(editor, kEdFirstDrive));
    Click(editor, IDCANCEL);
  });
  Drop(p.main(), {L"E:\\"});
  ASSERT_TRUE(script.done());
  // Item 1 is the stick, after "None".
  EXPECT_EQ(first_drive, 1);
  // Each handle the program opened on a drive while handling the drops has been closed again.
  EXPECT_EQ(drives.room.open_handles(), 0);
}

}  // namespace
}  // namespace kelvane
