/*
 * Tests FindDriveByName. It scans physical drive numbers from 0 to 15, identifies each drive that
 * is not a system disk and passes the USB filter, and returns the number of the first drive whose
 * display name equals the given name byte for byte. It returns NoDrive when nothing matches. The
 * fixture's system disk set is changed in some tests to move the exclusion.
 */
#include "drives/find_drive.h"

#include "drives/drive_display_name.h"

#include <gtest/gtest.h>

#include "drive_room_fixture.h"

namespace kelvane {
namespace {

using fakes::FakeDrive;

class FindDriveTest : public DriveRoomTest {
 protected:
  // Only USB drives are considered unless a test passes false.
  DriveNumber Find(const std::string& name, bool only_usb = true) {
    return FindDriveByName(host, name, only_usb);
  }
};

// The two sticks share a model and differ only in size, so the size part of the name decides.
TEST_F(FindDriveTest, FindsTheDriveCarryingTheName) {
  room.AddDrive(1, Stick("Flash"));
  room.AddDrive(4, Stick("Flash", k8GB));
  EXPECT_EQ(Find("Acme Flash, 7.45 GB"), DriveNumber(4));
  EXPECT_EQ(Find("Acme Flash, 14.9 GB"), DriveNumber(1));
  EXPECT_TRUE(AllCallsWithCriticalErrorsOff());
}

// Case, a trailing blank, a missing blank after the comma, a missing size, a bare model and an
// empty name all fail to match.
TEST_F(FindDriveTest, ComparesByteForByte) {
  room.AddDrive(1, Stick("Flash"));
  for (const char* name : {"acme flash, 14.9 GB", "Acme Flash, 14.9 GB ", "Acme Flash,14.9 GB",
                           "Acme Flash, 14.9", "Acme Flash", ""}) {
    EXPECT_EQ(Find(name), NoDrive) << name;
  }
}

// The model text of a drive without vendor begins with a blank; the entries file trims the name
// it reads back, so the name is made and found without it.
TEST_F(FindDriveTest, ADriveWithoutVendorIsFoundByItsNameAsTheEntriesFileKeepsIt) {
  FakeDrive drive = Stick("Flash");
  drive.vendor = std::nullopt;
  room.AddDrive(2, drive);
  auto device = room.OpenPhysicalDrive(DriveNumber(2), DiskAccess::Read).device;
  const auto name = GetDriveDisplayName(std::move(device), host).DisplayName();
  ASSERT_EQ(name, "Flash, 14.9 GB");
  EXPECT_EQ(Find(*name), DriveNumber(2));
  // The form with a leading blank, as the model text itself begins, is not found.
  EXPECT_EQ(Find(" Flash, 14.9 GB"), NoDrive);
}

// Whatever the order of adding, the scan goes upward and stops at 3.
TEST_F(FindDriveTest, TwoIdenticalSticksResolveToTheLowerNumber) {
  room.AddDrive(7, Stick("Flash"));
  room.AddDrive(3, Stick("Flash"));
  EXPECT_EQ(Find("Acme Flash, 14.9 GB"), DriveNumber(3));
}

TEST_F(FindDriveTest, NeverMatchesTheSystemDrive) {
  room.AddDrive(0, Stick("Flash"));
  room.AddDrive(2, Stick("Flash"));
  // A system disk is skipped even when it is a USB stick carrying the name.
  host.system_disks = SystemDisks::Of({2});
  EXPECT_EQ(Find("Acme Flash, 14.9 GB"), DriveNumber(0));
  host.system_disks = SystemDisks::Of({0});
  EXPECT_EQ(Find("Acme Flash, 14.9 GB"), DriveNumber(2));
  room.RemoveDrive(2);
  room.ClearCalls();
  EXPECT_EQ(Find("Acme Flash, 14.9 GB"), NoDrive);
  // The system drive is not even opened during the scan.
  for (const fakes::DiskCall& call : room.calls()) EXPECT_NE(call.path, "\\\\.\\PHYSICALDRIVE0");
}

TEST_F(FindDriveTest, UsbFilterDecidesWhetherInternalDisksMatch) {
  room.AddDrive(1, Internal("Disk", 1'000'000'000'000));
  EXPECT_EQ(Find("Disko Disk, 931 GB", true), NoDrive);
  EXPECT_EQ(Find("Disko Disk, 931 GB", false), DriveNumber(1));
}

// A drive that cannot be opened for reading, has no length, has a zero length or fails its
// descriptor query matches nothing. The scan still goes on to number 15.
TEST_F(FindDriveTest, SkipsDrivesThatCannotBeReadAndLooksFurther) {
  FakeDrive held = Stick("Flash");
  held.read_open_fails = true;
  room.AddDrive(1, held);
  FakeDrive no_length = Stick("Flash");
  no_length.length = std::nullopt;
  room.AddDrive(2, no_length);
  FakeDrive empty = Stick("Flash");
  empty.length = 0;
  room.AddDrive(3, empty);
  FakeDrive no_descriptor = Stick("Flash");
  no_descriptor.descriptor_fails = true;
  room.AddDrive(4, no_descriptor);
  EXPECT_EQ(Find("Acme Flash, 14.9 GB"), NoDrive);
  room.AddDrive(15, Stick("Flash"));
  EXPECT_EQ(Find("Acme Flash, 14.9 GB"), DriveNumber(15));
}

TEST_F(FindDriveTest, AsksNoLengthOfAnotherModel) {
  room.AddDrive(1, Stick("Card"));
  room.AddDrive(2, Stick("Flash Plus"));  // longer than the name's model: not a prefix
  room.AddDrive(3, Stick("Flash"));
  EXPECT_EQ(Find("Acme Flash, 14.9 GB"), DriveNumber(3));
  const std::vector<std::uint32_t> descriptor_only = {ioctl::kStorageQueryProperty,
                                                      ioctl::kStorageQueryProperty};
  // Drives whose model is not a prefix of the name get only descriptor queries; only the matching
  // drive is asked its length.
  EXPECT_EQ(room.ControlCodes("\\\\.\\PHYSICALDRIVE1"), descriptor_only);  // USB, then model
  EXPECT_EQ(room.ControlCodes("\\\\.\\PHYSICALDRIVE2"), descriptor_only);
  EXPECT_EQ(room.ControlCodes("\\\\.\\PHYSICALDRIVE3").back(), ioctl::kDiskGetLengthInfo);
}

TEST_F(FindDriveTest, DrivesAboveFifteenAreNeverLookedAt) {
  room.AddDrive(16, Stick("Flash"));
  room.AddDrive(20, Stick("Flash"));
  EXPECT_EQ(Find("Acme Flash, 14.9 GB"), NoDrive);
  // Numbers above 15 are never opened.
  EXPECT_EQ(room.opens(), 0);
}

}  // namespace
}  // namespace kelvane
