/*
 * Tests MarkPresentDrives, which sets each entry's FirstDrivePresent and SecondDrivePresent flags
 * from the drives attached in the fake room. Entry builds an entry from one or two stored display
 * names. Mark rebuilds the name index from the current entries and then marks them. Flags reads
 * the two flags back in entry order, so each test compares the whole result at once.
 */
#include "drives/drive_presence.h"

#include <gtest/gtest.h>

#include "drive_room_fixture.h"

namespace kelvane {
namespace {

class DrivePresenceTest : public DriveRoomTest {
 protected:
  VMentry Entry(const std::string& first, const std::string& second = "") {
    VMentry entry;
    entry.FirstDriveName = first;
    entry.SecondDriveName = second;
    return entry;
  }

  void Mark() {
    // The index is rebuilt before every marking, so it always follows the entries and the
    // second-drive option as they stand at this call.
    index.Build(entries, settings.ShowSecondDriveOption);
    MarkPresentDrives(host, entries, index, settings);
  }

  std::vector<std::pair<bool, bool>> Flags() const {
    std::vector<std::pair<bool, bool>> flags;
    for (const VMentry& e : entries) flags.emplace_back(e.FirstDrivePresent, e.SecondDrivePresent);
    return flags;
  }

  EntryList entries;
  DriveNameIndex index;
  Settings settings;
};

TEST_F(DrivePresenceTest, MarksTheEntriesNamingAttachedDrives) {
  room.AddDrive(1, Stick("Flash"));
  room.AddDrive(2, Stick("Card", k8GB));
  settings.ShowSecondDriveOption = true;
  // Entry 2's first drive is absent but its second names the attached stick. Entry 3 has an empty
  // name, so its stale flag set below must end false.
  entries = {Entry("Acme Flash, 14.9 GB", "Acme Card, 7.45 GB"), Entry("Acme Card, 7.45 GB"),
             Entry("Acme Gone, 1.00 GB", "Acme Flash, 14.9 GB"), Entry("")};
  entries[3].FirstDrivePresent = true;  // stale marks are cleared
  Mark();
  EXPECT_EQ(Flags(), (std::vector<std::pair<bool, bool>>{
                         {true, true}, {true, false}, {false, true}, {false, false}}));
  // Only passes if the marking reached the room at least once and every one of those calls ran
  // with critical-error dialogs off.
  EXPECT_TRUE(AllCallsWithCriticalErrorsOff());
}

TEST_F(DrivePresenceTest, SecondDrivesAreNotMarkedWhileTheOptionIsOff) {
  room.AddDrive(1, Stick("Flash"));
  settings.ShowSecondDriveOption = false;
  entries = {Entry("Acme Gone, 1.00 GB", "Acme Flash, 14.9 GB")};
  // A stale second mark is cleared even though the option now hides second drives.
  entries[0].SecondDrivePresent = true;
  Mark();
  EXPECT_EQ(Flags(), (std::vector<std::pair<bool, bool>>{{false, false}}));
}

// Both sticks carry the same display name. Removing one must leave the entry marked through the
// other, not unmark it.
TEST_F(DrivePresenceTest, TwoIdenticalSticksMarkTheirEntriesOnce) {
  room.AddDrive(4, Stick("Flash"));
  room.AddDrive(9, Stick("Flash"));
  entries = {Entry("Acme Flash, 14.9 GB")};
  Mark();
  EXPECT_TRUE(entries[0].FirstDrivePresent);
  room.RemoveDrive(4);
  Mark();
  EXPECT_TRUE(entries[0].FirstDrivePresent);
}

// Drive 0 is the system disk in the fixture, the internal disk is filtered while only USB drives
// are listed, one drive has no length, one fails its descriptor query, and number 16 lies outside
// the scanned range.
TEST_F(DrivePresenceTest, LeavesOutTheSystemDriveFilteredAndUnreadableDrives) {
  room.AddDrive(0, Stick("System"));
  room.AddDrive(1, Internal("Disk", 1'000'000'000'000));
  fakes::FakeDrive no_length = Stick("NoLength");
  no_length.length = std::nullopt;
  room.AddDrive(2, no_length);
  fakes::FakeDrive no_model = Stick("NoModel");
  no_model.descriptor_fails = true;
  room.AddDrive(3, no_model);
  room.AddDrive(16, Stick("Sixteen"));
  entries = {Entry("Acme System, 14.9 GB"), Entry("Disko Disk, 931 GB"),
             Entry("Acme NoLength, 14.9 GB"), Entry(", 14.9 GB"), Entry("Acme Sixteen, 14.9 GB")};
  Mark();
  EXPECT_EQ(Flags(), (std::vector<std::pair<bool, bool>>(5, {false, false})));
  // With the USB filter off, only the internal disk gains a mark; the system drive stays unmarked.
  settings.ListOnlyUSBDrives = false;
  Mark();
  EXPECT_TRUE(entries[1].FirstDrivePresent);  // internal disks count without the USB filter
  EXPECT_FALSE(entries[0].FirstDrivePresent);
}

TEST_F(DrivePresenceTest, DoesNothingWithoutEntries) {
  room.AddDrive(1, Stick("Flash"));
  Mark();
  // With an empty entry list, no drive is opened at all.
  EXPECT_EQ(room.opens(), 0);
}

}  // namespace
}  // namespace kelvane
