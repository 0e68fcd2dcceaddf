#include "drives/system_disks.h"

#include <gtest/gtest.h>

#include <functional>

#include "drives/drive_lists.h"
#include "drives/drive_presence.h"
#include "drives/dropped_drive.h"
#include "drives/find_drive.h"
#include "drives/host_drives.h"
#include "fakes/fake_disk_room.h"
#include "fakes/fake_error_texts.h"
#include "fakes/fake_registry.h"
#include "fakes/scripted_user.h"

namespace kelvane {
namespace {

using fakes::FakeVolume;

// Windows on disk 0 (C:), booted from an EFI partition without letter on disk 1, with a page file
// on disk 2 (P:) and one in a volume mounted at C:\Swap\ on disk 5; a USB stick on disk 3 (E:).
// Every disk is a stick as far as the scans can tell, so only the system set keeps them out.
struct WindowsHost {
  WindowsHost() {
    for (const std::uint8_t n : {0, 1, 2, 3, 4, 5}) room.AddDrive(n, Stick());
    room.drive(0).bus_type = ioctl::kBusTypeSata;
    room.AddVolume('C', {.type = DriveType::Fixed, .device_number = 0u});
    FakeVolume& efi = room.AddUnletteredVolume({.type = DriveType::Fixed, .device_number = 1u});
    room.AddVolume('P', {.type = DriveType::Fixed, .device_number = 2u});
    room.AddUnletteredVolume({.type = DriveType::Fixed, .device_number = 5u, .folders = {L"C:\\Swap\\"}});
    room.AddVolume('E', {.device_number = 3u});
    registry.Set(kSetupKey, kSystemPartitionValue, {efi.nt_name});
    registry.Set(kMemoryManagementKey, kExistingPageFilesValue,
                 {L"\\??\\P:\\pagefile.sys", L"\\??\\C:\\Swap\\pagefile.sys"});
  }

  SystemDisks Determine(const std::wstring& system_drive = L"C:") {
    return DetermineSystemDisks(room, registry, system_drive);
  }

  static fakes::FakeDrive Stick() {
    fakes::FakeDrive drive;
    drive.product = "Flash";
    return drive;
  }

  fakes::FakeDiskRoom room;
  fakes::FakeMachineRegistry registry;
};

class SystemDisksTest : public ::testing::Test, public WindowsHost {
 protected:
  void TearDown() override {
    EXPECT_EQ(room.open_handles(), 0) << "a drive or volume was left open";
    EXPECT_EQ(room.error_mode(), 0u) << "critical-error dialogs were not restored";
  }

  std::uint32_t last_system_error = 0;
};

TEST_F(SystemDisksTest, HoldTheWindowsVolumeTheBootPartitionAndThePageFiles) {
  const SystemDisks set = Determine();
  EXPECT_EQ(set, SystemDisks::Of({0, 1, 2, 5}));
  for (const fakes::DiskCall& call : room.calls()) EXPECT_TRUE(call.critical_errors_off) << call.path;
  EXPECT_EQ(room.calls().front(), (fakes::DiskCall{"\\\\.\\C:", "open", 0x80000000u, true}));
  for (const fakes::DiskCall& call : room.calls()) EXPECT_NE(call.what, "dependency") << "not a virtual disk";

  // None of them is matched; the stick is.
  HostDrives host{room, set, last_system_error};
  EXPECT_EQ(FindDriveByName(host, "Acme Flash, 14.9 GB", true), DriveNumber(3));
  // Without page files there are fewer system disks.
  registry.Fail(kMemoryManagementKey, kExistingPageFilesValue, fakes::FakeMachineRegistry::kErrorFileNotFound);
  EXPECT_EQ(Determine(), SystemDisks::Of({0, 1}));
}

// Windows booted from a VHD: the disk it runs from is a virtual one, whose file lies on a volume
// of another disk; that disk holds the system too.
TEST_F(SystemDisksTest, ThoseOfAVirtualDisksFileWhenWindowsRunsFromOne) {
  room.drive(0).bus_type = ioctl::kBusTypeFileBackedVirtual;
  const FakeVolume& host_volume = room.AddUnletteredVolume({.type = DriveType::Fixed, .device_number = 4u});
  room.volume('C').host_volumes = {host_volume.name};
  EXPECT_EQ(Determine(), SystemDisks::Of({0, 1, 2, 4, 5}));
  room.volume('C').host_volumes_error = 1;
  EXPECT_EQ(Determine(), SystemDisks::Unknown(1));
}

// What cannot be found out makes the whole set unknown, with the code of the step that failed.
TEST_F(SystemDisksTest, IsUnknownWhenAnyPartCannotBeFoundOut) {
  struct Case {
    const char* what;
    std::wstring system_drive;
    std::function<void(WindowsHost&)> break_it;
    std::uint32_t error;
  };
  const Case cases[] = {
      {"no SystemDrive", L"", [](WindowsHost&) {}, 203},
      {"a lower-case letter", L"c:", [](WindowsHost&) {}, 15},
      {"no letter", L"1:", [](WindowsHost&) {}, 15},
      {"no such volume", L"W:", [](WindowsHost&) {}, 2},
      {"the Windows volume's extents", L"C:", [](WindowsHost& t) { t.room.volume('C').extents_error = 50; }, 50},
      {"the Windows disk's descriptor", L"C:", [](WindowsHost& t) { t.room.drive(0).descriptor_fails = true; },
       1},
      {"no system partition", L"C:",
       [](WindowsHost& t) { t.registry.Fail(kSetupKey, kSystemPartitionValue, 2); }, 2},
      {"a system partition that is gone", L"C:",
       [](WindowsHost& t) { t.registry.Set(kSetupKey, kSystemPartitionValue, {L"\\Device\\HarddiskVolume99"}); },
       2},
      {"the page files unreadable", L"C:",
       [](WindowsHost& t) { t.registry.Fail(kMemoryManagementKey, kExistingPageFilesValue, 5); }, 5},
      {"a page file's volume", L"C:", [](WindowsHost& t) { t.room.volume('P').extents_error = 21; }, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowsHost broken;
    c.break_it(broken);
    EXPECT_EQ(broken.Determine(c.system_drive), SystemDisks::Unknown(c.error));
    EXPECT_EQ(broken.room.open_handles(), 0);
  }
}

// Fail closed: while the set is unknown no drive is offered, matched, marked or taken from a drop.
TEST_F(SystemDisksTest, WhenUnknownNothingIsOffered) {
  HostDrives host{room, SystemDisks::Unknown(2), last_system_error};
  Settings settings;
  settings.ListOnlyUSBDrives = false;
  EXPECT_EQ(FindDriveByName(host, "Acme Flash, 14.9 GB", false), NoDrive);

  EntryList entries(1);
  entries[0].FirstDriveName = "Acme Flash, 14.9 GB";
  DriveNameIndex index;
  index.Build(entries, false);
  MarkPresentDrives(host, entries, index, settings);
  EXPECT_FALSE(entries[0].FirstDrivePresent);

  Language language;
  fakes::ScriptedUser user;
  fakes::FakeErrorTexts error_texts;
  DriveListContext lists_context{host, settings, language, user, error_texts, kNoWindow, {}};
  EditorDriveLists lists;
  int dropped = 3;
  FillDriveLists(lists, DriveListChoice::Both, nullptr, dropped, lists_context);
  EXPECT_TRUE(lists.first.drives.empty());
  EXPECT_EQ(lists.drive_letters.size(), 1u) << "the None item only";

  DropCheckContext drop_context{host, settings, language, user, error_texts, kNoWindow};
  EXPECT_EQ(CheckDroppedDrive({L"E:\\"}, DropReceiver::MainWindow, drop_context), std::nullopt);
  EXPECT_EQ(user.BoxTexts().back(), L"This is the OS drive, can't use !");
  for (const fakes::DiskCall& call : room.calls()) {
    EXPECT_TRUE(call.what != "open" || !call.path.starts_with("\\\\.\\PHYSICALDRIVE")) << call.path;
  }
}

}  // namespace
}  // namespace kelvane
