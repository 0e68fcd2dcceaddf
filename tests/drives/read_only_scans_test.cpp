// No scan of the host's drives may ever ask for a write right: the program only reads drives
// until Start hands one to a virtual machine.
#include <gtest/gtest.h>

#include "drive_room_fixture.h"
#include "drives/drive_lists.h"
#include "drives/drive_presence.h"
#include "drives/find_drive.h"
#include "drives/resolve_drives.h"
#include "drives/system_disks.h"
#include "fakes/fake_error_texts.h"
#include "fakes/fake_locale.h"
#include "fakes/fake_registry.h"
#include "fakes/scripted_user.h"

namespace kelvane {
namespace {

// The write bit of an open's access code; no open recorded by the scans may carry it.
constexpr std::uint32_t kGenericWrite = 0x40000000u;

// A system disk on C:, an internal disk on D:, a stick on E:, a stick without volume, and a card
// whose length cannot be read.
class ReadOnlyScansTest : public DriveRoomTest {
 protected:
  ReadOnlyScansTest() {
    room.AddDrive(0, Internal("System", 2'000'398'934'016));
    room.AddVolume('C', {DriveType::Fixed, 0u, ioctl::kBusTypeSata});
    room.AddDrive(1, Internal("Disk", 1'000'000'000'000));
    room.AddVolume('D', {DriveType::Fixed, 1u, ioctl::kBusTypeSata});
    room.AddDrive(2, Stick("Flash"));
    room.AddVolume('E', {DriveType::Removable, 2u});
    room.AddDrive(3, Stick("Bare"));
    fakes::FakeDrive unreadable = Stick("Card");
    unreadable.length = std::nullopt;
    room.AddDrive(4, unreadable);
  }
};

TEST_F(ReadOnlyScansTest, EveryScanOpensDrivesAndVolumesWithoutAWriteRight) {
  fakes::FakeMachineRegistry registry;
  registry.Set(kSetupKey, kSystemPartitionValue, {room.volume('C').nt_name});
  // The system disks come from the setup registry value naming C:'s NT device, as the assertion
  // below confirms.
  host.system_disks = DetermineSystemDisks(room, registry, L"C:");
  ASSERT_EQ(host.system_disks, SystemDisks::Of({0}));

  Settings settings;
  VMentry entry;
  entry.FirstDriveName = "Acme Flash, 14.9 GB";
  entry.SecondDriveName = "Acme Gone, 14.9 GB";
  EntryList entries{entry};
  DriveNameIndex index;
  // Every scan runs under both USB filter settings, so filtered and unfiltered paths are both
  // checked.
  for (const bool only_usb : {true, false}) {
    settings.ListOnlyUSBDrives = only_usb;
    settings.ShowSecondDriveOption = true;
    index.Build(entries, settings.ShowSecondDriveOption);
    MarkPresentDrives(host, entries, index, settings);
    EXPECT_EQ(FindDriveByName(host, entry.FirstDriveName, only_usb), DriveNumber(2));

    fakes::ScriptedUser user;
    Language language;
    fakes::FakeLocale locale;
    fakes::FakeErrorTexts error_texts;
    ResolveEntryDrives(host, entry, settings, user, language, locale, error_texts);  // asks about the second

    DriveListContext context{host, settings, language, user, error_texts, kNoWindow, {}};
    EditorDriveLists lists;
    for (int dropped : {2, 4}) {  // a readable drop, then one that cannot be read
      FillDriveLists(lists, DriveListChoice::Both, nullptr, dropped, context);
    }
  }

  // Only opens carry an access code; other recorded calls are skipped.
  int opens = 0;
  for (const fakes::DiskCall& call : room.calls()) {
    if (call.what != "open") continue;
    ++opens;
    EXPECT_EQ(call.code & kGenericWrite, 0u) << call.path;
  }
  // Requiring more than 50 opens guards against the scans silently touching no drive, which would
  // pass the check above vacuously.
  EXPECT_GT(opens, 50);
}

}  // namespace
}  // namespace kelvane
