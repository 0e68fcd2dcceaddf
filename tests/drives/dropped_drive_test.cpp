/*
 * Tests CheckDroppedDrive. It takes the items dropped on the main window or on an editor drive
 * list, and either returns the drive number behind a dropped volume root or shows exactly one
 * warning box. The fixture builds volumes that reach each refusal. MarkedLanguage makes every
 * warning text name its section and key, so a test can see which key was chosen. The system error
 * code is filled into the texts that carry %s. Every drop goes through the same DropCheckContext,
 * whose ScriptedUser records the boxes.
 */
#include "drives/dropped_drive.h"

#include <gtest/gtest.h>

#include "drive_room_fixture.h"
#include "fakes/fake_error_texts.h"
#include "fakes/marked_language.h"
#include "fakes/scripted_user.h"

namespace kelvane {
namespace {

using fakes::FakeVolume;

// The window handle every warning box must name as its owner.
constexpr WindowHandle kReceiver = 0x4321;

// The system disk (C:), a USB stick (E:), an internal disk (D:), a CD/DVD drive, a network
// drive, and volumes that fail: one cannot be opened, one gives no disks, one lies on a drive
// that cannot be opened, two lie on two disks.
class DroppedDriveTest : public DriveRoomTest {
 protected:
  DroppedDriveTest() {
    room.AddDrive(0, Internal("System", 500'000'000'000));
    room.AddVolume('C', {DriveType::Fixed, 0u, ioctl::kBusTypeSata});
    room.AddDrive(2, Stick("Flash"));
    room.AddVolume('E', {DriveType::Removable, 2u});
    room.AddDrive(1, Internal("Disk", 1'000'000'000'000));
    room.AddVolume('D', {DriveType::Fixed, 1u, ioctl::kBusTypeSata});
    room.AddVolume('Z', {DriveType::CdRom, 4u});
    room.AddVolume('N', {DriveType::Remote, std::nullopt});
    // G's volume itself cannot be opened.
    room.AddVolume('G', {.type = DriveType::Removable, .device_number = 3u, .open_fails = true});
    // H gives no device number.
    room.AddVolume('H', {DriveType::Removable, std::nullopt});
    // K points at drive 7, which is not in the room, so opening the drive fails.
    room.AddVolume('K', {DriveType::Removable, 7u});
    // Volumes on two disks: the stick and the internal disk, the stick and the system disk.
    room.AddVolume('S', {.device_number = 2u, .extents = std::vector<fakes::FakeExtent>{{2u}, {1u}}});
    // M touches the system disk, which decides its refusal ahead of the two-disk error.
    room.AddVolume('M', {.device_number = 2u, .extents = std::vector<fakes::FakeExtent>{{2u}, {0u}}});
  }

  // Passes the fixture's context, so settings changed in a test take effect on the next drop.
  std::optional<int> Drop(const std::vector<std::wstring>& items, DropReceiver receiver) {
    return CheckDroppedDrive(items, receiver, context);
  }

  // ListOnlyUSBDrives is set per case in the tests below.
  Settings settings;
  // Each refusal's text names its section and key.
  fakes::MarkedLanguage marked{{
      {"Main", "JustOneItem", "Main JustOneItem"},
      {"Main", "NotVolDrive", "Main NotVolDrive"},
      {"Main", "NotRemFixedLocalDrive", "Main NotRemFixedLocalDrive"},
      {"Main", "ErrorAccessVolDrive", "Main ErrorAccessVolDrive: %s"},
      {"Main", "NotUSBDrive", "Main NotUSBDrive"},
      {"Main", "ErrorGetDriveNr", "Main ErrorGetDriveNr: %s"},
      {"Main", "CantUseOSDrive", "Main CantUseOSDrive"},
      {"Main", "ErrorAccessDrive", "Main ErrorAccessDrive: %s"},
      {"AddEdit", "JustOneItem", "Editor JustOneItem"},
      {"AddEdit", "NotAVolOrDrive", "Editor NotAVolOrDrive"},
      {"AddEdit", "NotADrive", "Editor NotADrive"},
      {"AddEdit", "ErrorAccessVolume", "Editor ErrorAccessVolume: %s"},
      {"AddEdit", "NotUSB", "Editor NotUSB"},
      {"AddEdit", "ErrorDriveNumber", "Editor ErrorDriveNumber: %s"},
      {"AddEdit", "CantUseOSDrive", "Editor CantUseOSDrive"},
      {"AddEdit", "ErrorAccessDrive", "Editor ErrorAccessDrive: %s"},
  }};
  // Records every message box requested, so a test can count warnings and inspect the last one.
  fakes::ScriptedUser user;
  fakes::FakeErrorTexts error_texts;
  DropCheckContext context{host, settings, marked.language, user, error_texts, kReceiver};
};

TEST_F(DroppedDriveTest, EachDropGivesADriveOrExactlyOneWarning) {
  struct Case {
    const char* what;
    std::vector<std::wstring> items;
    bool only_usb;
    std::optional<int> drive;
    const wchar_t* main_text;    // the warning on the main window; null for none
    const wchar_t* editor_text;  // the warning on an editor drive list
    std::uint32_t last_error;    // LastSystemError afterwards
  };
  // Only an upper-case letter, colon and backslash count as a root. Lower case, a missing
  // backslash, files and folders are all refused as not a volume or drive. Two-disk volumes are
  // refused with code 1, unless one disk is the system disk.
  const Case cases[] = {
      {"root of a USB stick", {L"E:\\"}, true, 2, nullptr, nullptr, 0},
      {"root of an internal disk, all drives listed", {L"D:\\"}, false, 1, nullptr, nullptr, 0},
      {"root of an internal disk, USB only", {L"D:\\"}, true, std::nullopt, L"Main NotUSBDrive",
       L"Editor NotUSB", 0},
      {"root of the system drive", {L"C:\\"}, false, std::nullopt, L"Main CantUseOSDrive",
       L"Editor CantUseOSDrive", 0},
      {"root of a CD/DVD drive", {L"Z:\\"}, true, std::nullopt, L"Main NotRemFixedLocalDrive",
       L"Editor NotADrive", 0},
      {"root of a network drive", {L"N:\\"}, true, std::nullopt, L"Main NotRemFixedLocalDrive",
       L"Editor NotADrive", 0},
      {"two items", {L"E:\\", L"D:\\"}, true, std::nullopt, L"Main JustOneItem",
       L"Editor JustOneItem", 0},
      {"nothing", {}, true, std::nullopt, L"Main JustOneItem", L"Editor JustOneItem", 0},
      {"a file", {L"E:\\setup.exe"}, true, std::nullopt, L"Main NotVolDrive",
       L"Editor NotAVolOrDrive", 0},
      {"a folder that is not a root", {L"E:\\Data"}, true, std::nullopt, L"Main NotVolDrive",
       L"Editor NotAVolOrDrive", 0},
      {"a root written in lower case", {L"e:\\"}, true, std::nullopt, L"Main NotVolDrive",
       L"Editor NotAVolOrDrive", 0},
      {"a root without its backslash", {L"E:"}, true, std::nullopt, L"Main NotVolDrive",
       L"Editor NotAVolOrDrive", 0},
      {"a volume that cannot be opened", {L"G:\\"}, true, std::nullopt,
       L"Main ErrorAccessVolDrive: System error 2.", L"Editor ErrorAccessVolume: System error 2.", 2},
      {"a volume without a device number", {L"H:\\"}, true, std::nullopt,
       L"Main ErrorGetDriveNr: System error 1.", L"Editor ErrorDriveNumber: System error 1.", 1},
      {"a volume on a drive that cannot be opened", {L"K:\\"}, true, std::nullopt,
       L"Main ErrorAccessDrive: System error 2.", L"Editor ErrorAccessDrive: System error 2.", 2},
      {"a volume on two disks", {L"S:\\"}, false, std::nullopt, L"Main ErrorGetDriveNr: System error 1.",
       L"Editor ErrorDriveNumber: System error 1.", 1},
      {"a volume on a disk and the system disk", {L"M:\\"}, false, std::nullopt, L"Main CantUseOSDrive",
       L"Editor CantUseOSDrive", 0},
  };
  for (const Case& c : cases) {
    // Every case runs once per receiver; the two receivers use different keys from different
    // sections for the same refusal.
    for (const DropReceiver receiver : {DropReceiver::MainWindow, DropReceiver::EditorDriveList}) {
      const bool main = receiver == DropReceiver::MainWindow;
      SCOPED_TRACE(std::string(c.what) + (main ? " on the main window" : " on an editor list"));
      settings.ListOnlyUSBDrives = c.only_usb;
      // Reset so the expected code can only come from this drop.
      last_system_error = 0;
      // Warnings are counted from here, because boxes accumulate across cases.
      const std::size_t before = user.boxes().size();
      EXPECT_EQ(Drop(c.items, receiver), c.drive);
      EXPECT_EQ(last_system_error, c.last_error);
      const wchar_t* text = main ? c.main_text : c.editor_text;
      // An accepted drop must add no box at all.
      if (!text) {
        EXPECT_EQ(user.boxes().size(), before);
        continue;
      }
      ASSERT_EQ(user.boxes().size(), before + 1);
      // Every warning has the Warning caption, an Ok button, the warning icon, default button 1,
      // and the receiver as owner.
      EXPECT_EQ(user.boxes().back(), (MessageBoxRequest{text, L"Warning", MessageButtons::Ok,
                                                        MessageIcon::Warning, 1, kReceiver}));
      // A refusal must not leave any drive or volume handle open.
      EXPECT_EQ(room.open_handles(), 0);
    }
  }
}

TEST_F(DroppedDriveTest, TheDriveIsLookedAtWithCriticalErrorDialogsOffAndNothingStaysOpen) {
  EXPECT_EQ(Drop({L"E:\\"}, DropReceiver::MainWindow), 2);
  EXPECT_TRUE(AllCallsWithCriticalErrorsOff());
  // The last call opens the stick's physical drive with access code 0 while critical-error dialogs
  // are off.
  EXPECT_EQ(room.calls().back(), (fakes::DiskCall{"\\\\.\\PHYSICALDRIVE2", "open", 0, true}));
  // The items that are no drive root are refused before any drive is touched.
  room.ClearCalls();
  Drop({L"E:\\Data"}, DropReceiver::MainWindow);
  Drop({L"E:\\", L"F:\\"}, DropReceiver::MainWindow);
  // Neither drop reached the room: a non-root item and a two-item drop are both refused from the
  // items alone.
  EXPECT_TRUE(room.calls().empty());
}

}  // namespace
}  // namespace kelvane
