#include <gtest/gtest.h>

#include "drive_room_fixture.h"
#include "drives/drive_display_name.h"
#include "drives/drive_queries.h"
#include "drives/system_drive.h"

namespace kelvane {
namespace {

using fakes::FakeDrive;

class DriveQueriesTest : public DriveRoomTest {};

TEST_F(DriveQueriesTest, ModelTextJoinsVendorAndProductWithOneBlank) {
  struct Case { std::optional<std::string> vendor, product; std::string model; };
  const Case cases[] = {
      {"Acme    ", "Flash Drive     ", "Acme Flash Drive"},
      {std::nullopt, "Flash", " Flash"},  // no vendor string: the blank stays in front
      {"", "Flash", " Flash"},
      {"Acme", std::nullopt, "Acme "},
      {std::nullopt, std::nullopt, " "},
      {"41636d65", "466c617368", "Acme Flash"},  // hex-encoded by a USB bridge
  };
  for (const Case& c : cases) {
    FakeDrive drive;
    drive.vendor = c.vendor;
    drive.product = c.product;
    room.AddDrive(1, drive);
    auto device = room.OpenPhysicalDrive(DriveNumber(1), DiskAccess::Read).device;
    ASSERT_TRUE(device);
    EXPECT_EQ(GetDriveModel(*device), c.model);
  }
}

TEST_F(DriveQueriesTest, FailedQueriesGiveTheNegativeOutcome) {
  FakeDrive drive;
  drive.descriptor_fails = true;
  drive.length = std::nullopt;
  drive.length_error = 50;
  room.AddDrive(1, drive);
  auto device = room.OpenPhysicalDrive(DriveNumber(1), DiskAccess::Read).device;
  EXPECT_EQ(GetDriveModel(*device), "");
  EXPECT_FALSE(IsUsbDrive(*device));
  EXPECT_EQ(GetDiskLength(*device, last_system_error), -1);
  EXPECT_EQ(last_system_error, 50u);
}

TEST_F(DriveQueriesTest, LengthQueryRecordsTheErrorCodeOnSuccessToo) {
  room.AddDrive(1, Stick("Flash"));
  auto device = room.OpenPhysicalDrive(DriveNumber(1), DiskAccess::Read).device;
  last_system_error = 1234;
  EXPECT_EQ(GetDiskLength(*device, last_system_error), k16GB);
  EXPECT_EQ(last_system_error, 0u);
}

TEST_F(DriveQueriesTest, UsbIsTheBusTypeOfTheDescriptor) {
  room.AddDrive(1, Stick("Flash"));
  room.AddDrive(2, Internal("Disk", k16GB));
  EXPECT_TRUE(IsUsbDrive(*room.OpenPhysicalDrive(DriveNumber(1), DiskAccess::None).device));
  EXPECT_FALSE(IsUsbDrive(*room.OpenPhysicalDrive(DriveNumber(2), DiskAccess::None).device));
}

TEST_F(DriveQueriesTest, DisplayNameClosesTheDrive) {
  room.AddDrive(1, Stick("Flash"));
  FakeDrive unreadable = Stick("Card");
  unreadable.length = 0;
  room.AddDrive(2, unreadable);
  EXPECT_EQ(
      GetDriveDisplayName(room.OpenPhysicalDrive(DriveNumber(1), DiskAccess::Read).device, host),
      "Acme Flash, 14.9 GB");
  EXPECT_EQ(room.open_handles(), 0);
  EXPECT_EQ(
      GetDriveDisplayName(room.OpenPhysicalDrive(DriveNumber(2), DiskAccess::Read).device, host),
      std::nullopt);
  EXPECT_EQ(GetDriveDisplayName(nullptr, host), std::nullopt);
}

// The service must never turn "no drive" into a device path.
TEST_F(DriveQueriesTest, NoDriveIsNeverOpened) {
  room.AddDrive(255, Stick("Flash"));
  EXPECT_EQ(room.OpenPhysicalDrive(NoDrive, DiskAccess::Read).device, nullptr);
  EXPECT_EQ(room.OpenPhysicalDrive(DriveNumber{}, DiskAccess::Read).device, nullptr);
  EXPECT_EQ(room.opens(), 0);
}

class SystemDriveTest : public DriveRoomTest {};

TEST_F(SystemDriveTest, IsTheDeviceNumberOfTheSystemVolume) {
  room.AddVolume('D', {DriveType::Fixed, 3u});
  EXPECT_EQ(DetermineSystemDriveNumber(room, L"D:"), DriveNumber(3));
  EXPECT_EQ(room.calls().front(), (fakes::DiskCall{"\\\\.\\D:", "open", 0, true}));
  EXPECT_TRUE(AllCallsWithCriticalErrorsOff());
  EXPECT_EQ(room.error_mode_changes(), 2);
}

TEST_F(SystemDriveTest, IsZeroWhenItCannotBeDetermined) {
  room.AddVolume('C', {DriveType::Fixed, std::nullopt});  // device number query fails
  room.AddVolume('c', {DriveType::Fixed, 5u});
  for (const wchar_t* value : {L"", L"c:", L"C:", L"E:", L"1:", L"\u00C4:"}) {
    EXPECT_EQ(DetermineSystemDriveNumber(room, value), DriveNumber(0)) << value;
  }
  // Neither an empty value nor a lower-case letter opens anything.
  EXPECT_EQ(room.opens(), 1);
}

TEST_F(SystemDriveTest, KeepsTheLowByteOfTheDeviceNumber) {
  room.AddVolume('C', {DriveType::Fixed, 0x102u});
  EXPECT_EQ(DetermineSystemDriveNumber(room, L"C:\\"), DriveNumber(2));
}

}  // namespace
}  // namespace kelvane
