#include "drives/volume_disks.h"

#include <gtest/gtest.h>

#include "drive_room_fixture.h"
#include "text/utf.h"

namespace kelvane {
namespace {

using fakes::FakeExtent;
using fakes::FakeVolume;

class VolumeDisksTest : public DriveRoomTest {};

// Every extent counts: a volume is on each disk one of its extents is on, whatever the number of
// extents (the answer's buffer grows until they fit).
TEST_F(VolumeDisksTest, EveryExtentsDiskOnceInTheOrderOfTheExtents) {
  struct Case {
    const char* what;
    std::vector<FakeExtent> extents;
    std::vector<std::uint32_t> disks;
    int queries;  // how often the volume was asked
  };
  const Case cases[] = {
      {"a partition", {{2u}}, {2}, 1},
      {"two stretches of one disk", {{2u, 1 << 20}, {2u, 1 << 30}}, {2}, 2},
      {"a volume striped over three disks", {{5u}, {2u}, {9u}, {2u}, {5u}}, {5, 2, 9}, 2},
      {"a volume on no disk (a RAM disk; every volume under Wine)", {}, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeVolume& volume = room.AddUnletteredVolume({.extents = c.extents});
    room.ClearCalls();
    const VolumeDisks found = DisksOf(room, volume.name);
    EXPECT_TRUE(found.ok());
    EXPECT_EQ(found.disks, c.disks);
    EXPECT_EQ(room.ControlCodes(ToUtf8(volume.name)),
              std::vector<std::uint32_t>(static_cast<std::size_t>(c.queries), ioctl::kVolumeGetVolumeDiskExtents));
    EXPECT_EQ(room.open_handles(), 0);
  }
  FakeVolume& broken = room.AddUnletteredVolume({.device_number = 2u, .extents_error = 1});
  EXPECT_EQ(DisksOf(room, broken.name).error, 1u);
}

// A path is on the disks of the volume that holds it: through its mount point, a letter's root or
// a folder, and the volume name behind it.
TEST_F(VolumeDisksTest, APathLiesOnTheDisksOfTheVolumeHoldingIt) {
  room.AddVolume('C', {.type = DriveType::Fixed, .device_number = 0u});
  FakeVolume& in_folder = room.AddUnletteredVolume({.device_number = 3u, .folders = {L"C:\\Mount\\Stick\\"}});
  room.AddVolume('E', {.extents = std::vector<FakeExtent>{{2u}, {4u}}});
  const std::pair<std::wstring, std::vector<std::uint32_t>> cases[] = {
      {L"C:\\pagefile.sys", {0}},
      {L"c:\\Images\\setup.iso", {0}},
      {L"C:\\Mount\\Stick\\setup.iso", {3}},
      {L"C:\\Mount\\Sticky\\setup.iso", {0}},
      {L"E:\\", {2, 4}},
      {L"\\\\.\\E:", {2, 4}},
      {in_folder.name, {3}},
      {L"\\\\?\\GLOBALROOT" + in_folder.nt_name, {3}},
  };
  for (const auto& [path, disks] : cases) {
    const VolumeDisks found = DisksOf(room, path);
    EXPECT_TRUE(found.ok()) << ToUtf8(path);
    EXPECT_EQ(found.disks, disks) << ToUtf8(path);
  }
  EXPECT_EQ(DisksOf(room, L"Q:\\nowhere.iso").error, fakes::kErrorFileNotFound);
  EXPECT_EQ(DisksOf(room, L"\\\\?\\Volume{gone}\\").error, fakes::kErrorFileNotFound);
}

}  // namespace
}  // namespace kelvane
