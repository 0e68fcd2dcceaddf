/*
 * Tests how device-change notifications update the first and second "drive present" marks of the
 * VM entries. ParseDeviceBroadcast reads the size, type, unit mask and flags from a raw broadcast
 * header and refuses short ones. HandleDeviceChange, given a target that holds the fake host, the
 * entries, a DriveNameIndex, the settings and a noted flag, marks the entries naming an arriving
 * volume's drive, recounts every mark from the drives, only notes the change while the main window
 * is hidden, or ignores the message. Each Notify rebuilds the index first, so setting changes
 * between calls take effect.
 */
#include "drives/device_change.h"

#include <gtest/gtest.h>

#include <vector>

#include "drive_room_fixture.h"
#include "platform/disk_ioctl.h"

namespace kelvane {
namespace {

// DEV_BROADCAST_VOLUME as Windows lays it out.
std::vector<std::uint8_t> VolumeHeader(std::uint32_t unit_mask, std::uint16_t flags = 0) {
  // Size at offset 0, device type at 4, unit mask at 12 and a 16-bit flags field at 16, low byte
  // first; bytes 8 to 11 stay zero.
  std::vector<std::uint8_t> b(kDevBroadcastVolumeSize);
  ioctl::WriteU32(b, 0, static_cast<std::uint32_t>(b.size()));
  ioctl::WriteU32(b, 4, kDbtDevtypVolume);
  ioctl::WriteU32(b, 12, unit_mask);
  b[16] = static_cast<std::uint8_t>(flags);
  b[17] = static_cast<std::uint8_t>(flags >> 8);
  return b;
}

// DEV_BROADCAST_DEVICEINTERFACE_W of the disk interface class, with a device path.
std::vector<std::uint8_t> InterfaceHeader(std::uint32_t device_type = kDbtDevtypDeviceInterface) {
  // A 12-byte header, a 16-byte class GUID and room for 40 UTF-16 characters; only the GUID's
  // first 32-bit field is written.
  std::vector<std::uint8_t> b(12 + 16 + 2 * 40);
  ioctl::WriteU32(b, 0, static_cast<std::uint32_t>(b.size()));
  ioctl::WriteU32(b, 4, device_type);
  ioctl::WriteU32(b, 12, 0x53F56307u);  // GUID_DEVINTERFACE_DISK
  const char path[] = "\\\\?\\USBSTOR#Disk";
  // Each ASCII character becomes a UTF-16 unit with a zero high byte; the zero-filled rest of the
  // buffer ends the path.
  for (std::size_t i = 0; path[i]; ++i) b[28 + 2 * i] = static_cast<std::uint8_t>(path[i]);
  return b;
}

// Bit n of a unit mask stands for letter 'A' + n, so bit 4 is E and bit 5 is F.
constexpr std::uint32_t kE = 1u << 4;
constexpr std::uint32_t kF = 1u << 5;

TEST(DeviceBroadcastTest, ReadsTheHeaderAndTheVolumeFieldsAndRefusesShortOnes) {
  EXPECT_EQ(ParseDeviceBroadcast(VolumeHeader(kE | kF, 1)), (DeviceBroadcast{kDbtDevtypVolume, kE | kF, 1}));
  EXPECT_EQ(ParseDeviceBroadcast(InterfaceHeader()), (DeviceBroadcast{kDbtDevtypDeviceInterface, 0, 0}));
  // The window passes no more than a volume's fields of a longer header.
  const std::vector<std::uint8_t> disk = InterfaceHeader();
  // Only kDevBroadcastVolumeSize bytes are given, yet the type read from them still yields an
  // interface with no mask or flags.
  EXPECT_EQ(ParseDeviceBroadcast(std::span(disk).first(kDevBroadcastVolumeSize)),
            (DeviceBroadcast{kDbtDevtypDeviceInterface, 0, 0}));
  std::vector<std::uint8_t> short_volume = VolumeHeader(kE);
  // A declared size of 16, too small to hold the unit mask and flags, is refused even though the
  // buffer holds them.
  ioctl::WriteU32(short_volume, 0, 16);
  EXPECT_EQ(ParseDeviceBroadcast(short_volume), std::nullopt);
  const std::vector<std::uint8_t> volume = VolumeHeader(kE);
  // The converse: a correct size field over only 16 bytes.
  EXPECT_EQ(ParseDeviceBroadcast(std::span(volume).first(16)), std::nullopt);
  std::vector<std::uint8_t> no_size = VolumeHeader(kE);
  ioctl::WriteU32(no_size, 0, 0);
  EXPECT_EQ(ParseDeviceBroadcast(no_size), std::nullopt);
  EXPECT_EQ(ParseDeviceBroadcast(std::vector<std::uint8_t>(8)), std::nullopt);
}

class DeviceChangeTest : public DriveRoomTest {
 protected:
  DeviceChangeTest() {
    room.AddDrive(0, Internal("System", 500'107'862'016));
    room.AddVolume('C', {.type = DriveType::Fixed, .device_number = 0, .bus_type = ioctl::kBusTypeSata});
    // Entries 0 and 1 name the same two sticks in opposite slots, entry 2 an internal disk and
    // entry 3 no drive, so Marks shows which slot each drive lands in.
    entries = {Entry("Acme Flash, 14.9 GB", "Acme Card, 7.45 GB"), Entry("Acme Card, 7.45 GB", "Acme Flash, 14.9 GB"),
               Entry("Disko Inside, 7.45 GB"), Entry("")};
  }

  static VMentry Entry(const std::string& first, const std::string& second = "") {
    VMentry e;
    e.FirstDriveName = first;
    e.SecondDriveName = second;
    return e;
  }

  // showing is false while the main window is hidden; handled notifications then only set noted.
  DeviceChangeOutcome Notify(std::uint32_t event, const std::vector<std::uint8_t>& header, bool showing = true) {
    index.Build(entries, settings.ShowSecondDriveOption);
    DeviceChangeTarget target{host, entries, index, settings, noted};
    return HandleDeviceChange(target, showing, event, header);
  }

  std::string Marks() const {
    std::string marks;
    // Two digits per entry, first slot then second, each entry followed by a blank.
    for (const VMentry& e : entries) marks += std::string(e.FirstDrivePresent ? "1" : "0") + (e.SecondDrivePresent ? "1" : "0") + " ";
    return marks;
  }

  EntryList entries;
  DriveNameIndex index;
  Settings settings;
  bool noted = false;
};

TEST_F(DeviceChangeTest, EachNotificationAsTheMarksShowIt) {
  struct Case {
    const char* what;
    std::uint32_t event;
    std::vector<std::uint8_t> header;
    bool only_usb;
    bool second_drives;
    DeviceChangeOutcome outcome;
    const char* marks;  // first and second mark of each entry, after stale marks on entry 3
  };
  const std::vector<Case> cases = {
      {"volume arrival marks its drive's entries", kDbtDeviceArrival, VolumeHeader(kE), true, true,
       DeviceChangeOutcome::Marked, "10 01 00 11 "},
      {"second drives only while the option is on", kDbtDeviceArrival, VolumeHeader(kE), true, false,
       DeviceChangeOutcome::Marked, "10 00 00 11 "},
      {"only the first letter is looked at (F: is the card)", kDbtDeviceArrival, VolumeHeader(kE | kF), true, true,
       DeviceChangeOutcome::Marked, "10 01 00 11 "},
      {"a card's volume", kDbtDeviceArrival, VolumeHeader(kF), true, true, DeviceChangeOutcome::Marked,
       "01 10 00 11 "},
      {"disk removal recomputes every mark", kDbtDeviceRemoveComplete, InterfaceHeader(), true, true,
       DeviceChangeOutcome::Marked, "11 11 00 00 "},
      {"no letter recomputes every mark", kDbtDeviceArrival, VolumeHeader(1u << 27), true, true,
       DeviceChangeOutcome::Marked, "11 11 00 00 "},
      {"a letter without a volume recomputes every mark", kDbtDeviceArrival, VolumeHeader(1u << 7), true, true,
       DeviceChangeOutcome::Marked, "11 11 00 00 "},
      {"a non-USB volume while only USB drives count", kDbtDeviceArrival, VolumeHeader(1u << 8), true, true,
       DeviceChangeOutcome::Unchanged, "00 00 00 11 "},
      {"a non-USB volume while every drive counts", kDbtDeviceArrival, VolumeHeader(1u << 8), false, true,
       DeviceChangeOutcome::Marked, "00 00 10 11 "},
      {"the system drive's volume", kDbtDeviceArrival, VolumeHeader(1u << 2), false, true,
       DeviceChangeOutcome::Unchanged, "00 00 00 11 "},
      {"media arriving in a drive is not a new volume", kDbtDeviceArrival, VolumeHeader(kE, 1), true, true,
       DeviceChangeOutcome::Ignored, "00 00 00 11 "},
      {"a network volume", kDbtDeviceArrival, VolumeHeader(kE, 2), true, true, DeviceChangeOutcome::Ignored,
       "00 00 00 11 "},
      {"a volume's removal", kDbtDeviceRemoveComplete, VolumeHeader(kE), true, true,
       DeviceChangeOutcome::Ignored, "00 00 00 11 "},
      {"an interface's arrival", kDbtDeviceArrival, InterfaceHeader(), true, true, DeviceChangeOutcome::Ignored,
       "00 00 00 11 "},
      {"a port's removal", kDbtDeviceRemoveComplete, InterfaceHeader(3), true, true,
       DeviceChangeOutcome::Ignored, "00 00 00 11 "},
      {"query remove", 0x8001, InterfaceHeader(), true, true, DeviceChangeOutcome::Ignored, "00 00 00 11 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drives and volumes are added again for every case: drive 3 (E) is the Flash stick, 5 (F) the
    // card and 6 (I) a SATA disk.
    room.AddDrive(3, Stick("Flash"));
    room.AddDrive(5, Stick("Card", k8GB));
    room.AddDrive(6, Internal("Inside", k8GB));
    room.AddVolume('E', {.device_number = 3});
    room.AddVolume('F', {.device_number = 5});
    room.AddVolume('I', {.type = DriveType::Fixed, .device_number = 6, .bus_type = ioctl::kBusTypeSata});
    settings.ListOnlyUSBDrives = c.only_usb;
    settings.ShowSecondDriveOption = c.second_drives;
    // Marks are cleared before each case so only this case's notification shows.
    for (VMentry& e : entries) e.FirstDrivePresent = e.SecondDrivePresent = false;
    entries[3].FirstDrivePresent = entries[3].SecondDrivePresent = true;  // stale: only a recount clears them
    EXPECT_EQ(Notify(c.event, c.header), c.outcome);
    // Example: the E arrival reads drive 3's name "Acme Flash, 14.9 GB", sets entry 0's first mark
    // and entry 1's second, and leaves entry 3's "11"; a recount gives "11 11 00 00", with the
    // SATA disk not counted while only USB drives count.
    EXPECT_EQ(Marks(), c.marks);
    EXPECT_FALSE(noted);
    // No case leaves a volume or drive handle open.
    EXPECT_EQ(room.open_handles(), 0);
  }
}

TEST_F(DeviceChangeTest, ArrivalOnlyAddsMarksAndReadsOneDrive) {
  room.AddDrive(3, Stick("Flash"));
  room.AddDrive(5, Stick("Card", k8GB));
  room.AddVolume('E', {.device_number = 3});
  entries[1].FirstDrivePresent = true;  // attached earlier, not looked at now
  room.ClearCalls();
  // Entry 1's earlier mark stays, and the E arrival adds entry 0's first mark.
  EXPECT_EQ(Notify(kDbtDeviceArrival, VolumeHeader(kE)), DeviceChangeOutcome::Marked);
  EXPECT_EQ(Marks(), "10 10 00 00 ");
  // One volume and one drive, not a scan of all sixteen.
  EXPECT_EQ(room.opens(), 2);
  // Each call into the room was made with critical-error boxes turned off.
  EXPECT_TRUE(AllCallsWithCriticalErrorsOff());
}

TEST_F(DeviceChangeTest, WhileTheMainWindowIsHiddenHandledNotificationsOnlyNoteTheChange) {
  room.AddDrive(3, Stick("Flash"));
  room.AddVolume('E', {.device_number = 3});
  room.ClearCalls();
  // The flagged arrival is ignored whatever the window's state, so nothing is noted.
  EXPECT_EQ(Notify(kDbtDeviceArrival, VolumeHeader(kE, 1), false), DeviceChangeOutcome::Ignored);
  EXPECT_FALSE(noted);
  EXPECT_EQ(Notify(kDbtDeviceArrival, VolumeHeader(kE), false), DeviceChangeOutcome::Noted);
  EXPECT_TRUE(noted);
  noted = false;
  EXPECT_EQ(Notify(kDbtDeviceRemoveComplete, InterfaceHeader(), false), DeviceChangeOutcome::Noted);
  EXPECT_TRUE(noted);
  EXPECT_EQ(Marks(), "00 00 00 00 ");
  // No volume or drive was queried while the window was hidden.
  EXPECT_TRUE(room.calls().empty());
}

TEST_F(DeviceChangeTest, FailedQueriesRecountOrEndWithoutTouchingTheMarks) {
  room.AddDrive(3, Stick("Flash"));
  room.AddVolume('E', {.device_number = 3});
  // The volume's disks cannot be read: every mark is recomputed.
  room.FailControl(ioctl::kVolumeGetVolumeDiskExtents);
  // Entry 2's mark is set by hand to show the recount clears it: drive 6 is not in this room, so
  // only the Flash entries end up marked.
  entries[2].FirstDrivePresent = true;
  EXPECT_EQ(Notify(kDbtDeviceArrival, VolumeHeader(kE)), DeviceChangeOutcome::Marked);
  EXPECT_EQ(Marks(), "10 00 00 00 ");  // the recount reads the drives themselves
  room.ClearFailures();
  // A volume on two disks names no one drive: the same.
  room.volume('E').extents = std::vector<fakes::FakeExtent>{{3}, {5}};
  entries[2].FirstDrivePresent = true;
  EXPECT_EQ(Notify(kDbtDeviceArrival, VolumeHeader(kE)), DeviceChangeOutcome::Marked);
  EXPECT_EQ(Marks(), "10 00 00 00 ");
  room.volume('E').extents = std::nullopt;

  // Each failure below ends an arrival as Unchanged: the marks of the last recount, plus entry 2's
  // hand-set mark, stay as they are and no handle is left open.
  const auto unchanged = [&](const char* what) {
    SCOPED_TRACE(what);
    entries[2].FirstDrivePresent = true;
    EXPECT_EQ(Notify(kDbtDeviceArrival, VolumeHeader(kE)), DeviceChangeOutcome::Unchanged);
    EXPECT_EQ(Marks(), "10 00 10 00 ");  // the marks from the recount above stay
    EXPECT_EQ(room.open_handles(), 0);
  };
  room.drive(3).read_open_fails = true;
  unchanged("the drive does not open for reading");
  room.drive(3).read_open_fails = false;
  room.drive(3).length = std::nullopt;
  unchanged("the drive reports no length");
  room.drive(3).length = k16GB;
  room.drive(3).descriptor_fails = true;
  unchanged("the drive's model cannot be read");
  // Re-adding E points it at drive 20, beyond the drive numbers the handler reads.
  room.AddVolume('E', {.device_number = 20});
  unchanged("a drive number beyond the scanned ones");
}

TEST_F(DeviceChangeTest, AnEmptyListChangesNothing) {
  entries.clear();
  room.AddDrive(3, Stick("Flash"));
  room.AddVolume('E', {.device_number = 3});
  // With no entries, both an arrival and a recount report Marked and leave the list empty.
  EXPECT_EQ(Notify(kDbtDeviceArrival, VolumeHeader(kE)), DeviceChangeOutcome::Marked);
  EXPECT_EQ(Notify(kDbtDeviceRemoveComplete, InterfaceHeader()), DeviceChangeOutcome::Marked);
  EXPECT_TRUE(entries.empty());
}

}  // namespace
}  // namespace kelvane
