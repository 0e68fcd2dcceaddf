/*
 * Tests the per-drive queries against fake drives opened through OpenPhysicalDrive. GetDriveModel
 * builds model text from the descriptor's vendor and product strings. IsUsbDrive reads the
 * descriptor's bus type. GetDiskLength returns the length and records the system error code.
 * GetDriveDisplayName combines these under a ModelFilter that can skip the length query. The
 * fixture's teardown also checks that no handle stays open.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "drive_room_fixture.h"
#include "drives/drive_display_name.h"
#include "drives/drive_queries.h"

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
    // Each case puts its drive at number 1 again and opens it fresh.
    room.AddDrive(1, drive);
    auto device = room.OpenPhysicalDrive(DriveNumber(1), DiskAccess::Read).device;
    ASSERT_TRUE(device);
    EXPECT_EQ(GetDriveModel(*device), c.model);
  }
}

// With every query failing, the model is empty, the drive is not USB, the length is -1, and the
// length query's error code, 50, is stored.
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
  // The earlier code must be overwritten with 0 when the length query succeeds.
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

// The one identification every scan uses: what it reads, whether it asks the length, what it
// records, and that the drive is closed afterwards (the fixture checks no handle stays open).
TEST_F(DriveQueriesTest, IdentifyingADriveReadsModelThenLengthAndCloses) {
  FakeDrive no_descriptor = Stick("Flash");
  no_descriptor.descriptor_fails = true;
  FakeDrive no_length = Stick("Flash");
  no_length.length = std::nullopt;
  no_length.length_error = 21;
  const std::string stored = "Acme Flash, 14.9 GB";
  struct Case {
    const char* name;
    FakeDrive drive;
    ModelFilter filter;
    std::string model;
    std::optional<std::string> size;
    // Whether the length control code was sent to the drive.
    bool length_asked;
    // last_system_error afterwards; 1234 is the value set before each case, so it means the length
    // was never asked.
    std::uint32_t error;
  };
  const Case cases[] = {
      {"readable", Stick("Flash"), ModelFilter::Any(), "Acme Flash", "14.9 GB", true, 0},
      {"no size", Stick("Card", 0), ModelFilter::Any(), "Acme Card", std::nullopt, true, 0},
      {"length query fails", no_length, ModelFilter::Any(), "Acme Flash", std::nullopt, true, 21},
      {"no model, any model wanted", no_descriptor, ModelFilter::Any(), "", "14.9 GB", true, 0},
      {"no model, a model needed", no_descriptor, ModelFilter::NotEmpty(), "", std::nullopt, false,
       1234},
      {"readable, a model needed", Stick("Flash"), ModelFilter::NotEmpty(), "Acme Flash",
       "14.9 GB", true, 0},
      {"the model begins the name", Stick("Flash"), ModelFilter::BeginningOf(stored),
       "Acme Flash", "14.9 GB", true, 0},
      {"another model", Stick("Card"), ModelFilter::BeginningOf(stored), "Acme Card",
       std::nullopt, false, 1234},
      {"a model longer than the name", Stick("Flash, 14.9 GB and more"),
       ModelFilter::BeginningOf(stored), "Acme Flash, 14.9 GB and more", std::nullopt, false,
       1234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    room.AddDrive(1, c.drive);
    // Clearing the calls lets ControlCodes count only this case's queries.
    room.ClearCalls();
    last_system_error = 1234;
    const DriveIdentity identity = GetDriveDisplayName(
        room.OpenPhysicalDrive(DriveNumber(1), DiskAccess::Read).device, host, c.filter);
    EXPECT_EQ(identity.model, c.model);
    EXPECT_EQ(identity.size, c.size);
    EXPECT_EQ(identity.DisplayName(),
              c.size ? std::optional<std::string>(c.model + ", " + *c.size) : std::nullopt);
    const std::vector<std::uint32_t> codes = room.ControlCodes("\\\\.\\PHYSICALDRIVE1");
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ioctl::kDiskGetLengthInfo),
              c.length_asked ? 1 : 0);
    EXPECT_EQ(last_system_error, c.error);
    // The identity carries the length error only when the length was asked; otherwise it stays 0
    // even though last_system_error keeps 1234.
    EXPECT_EQ(identity.length_error, c.length_asked ? c.error : 0u);
    EXPECT_EQ(room.open_handles(), 0);
  }
  // A null device yields no display name, with the filter left at its default.
  EXPECT_EQ(GetDriveDisplayName(nullptr, host).DisplayName(), std::nullopt);
}

// The service must never turn "no drive" into a device path.
TEST_F(DriveQueriesTest, NoDriveIsNeverOpened) {
  // Even with a drive present at 255, neither NoDrive nor a default-constructed DriveNumber may
  // lead to an open.
  room.AddDrive(255, Stick("Flash"));
  EXPECT_EQ(room.OpenPhysicalDrive(NoDrive, DiskAccess::Read).device, nullptr);
  EXPECT_EQ(room.OpenPhysicalDrive(DriveNumber{}, DiskAccess::Read).device, nullptr);
  EXPECT_EQ(room.opens(), 0);
}

}  // namespace
}  // namespace kelvane
