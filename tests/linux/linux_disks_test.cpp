// The disk seam on a fake sysfs tree: which disks are drives, their names through the same
// scans as on Windows, and the disk that holds "/", which is never opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "drives/drive_display_name.h"
#include "drives/drive_presence.h"
#include "drives/drive_scan.h"
#include "drives/find_drive.h"
#include "drives/volume_disks.h"
#include "linux/fake_linux_tree.h"
#include "platform/disk_ioctl.h"
#include "platform/linux/disk_linux.h"
#include "store/drive_name_index.h"
#include "text/utf.h"

namespace kelvane::linux_host {
namespace {

using ::testing::ElementsAre;
using testing::FakeLinuxTree;
using testing::MountLine;
using testing::SwapLine;

// Records every drive the scans open, and passes the call on.
class RecordingDisks : public DiskService {
 public:
  // Holds the wrapped service by reference, so that service must outlive the wrapper.
  explicit RecordingDisks(DiskService& disks) : disks_(disks) {}
  DiskOpenResult OpenPhysicalDrive(DriveNumber number, DiskAccess access) override {
    // The number is recorded before forwarding, so a refused open is recorded too.
    opened.push_back(number.value());
    return disks_.OpenPhysicalDrive(number, access);
  }
  // Every other call is passed on unchanged.
  DiskOpenResult OpenVolume(char letter, DiskAccess access) override {
    return disks_.OpenVolume(letter, access);
  }
  DriveType RootDriveType(char letter) override { return disks_.RootDriveType(letter); }
  std::uint32_t SetErrorMode(std::uint32_t mode) override { return disks_.SetErrorMode(mode); }
  DiskOpenResult OpenVolumePath(const std::wstring& path, DiskAccess access) override {
    return disks_.OpenVolumePath(path, access);
  }
  VolumeNamesResult FindVolumes() override { return disks_.FindVolumes(); }
  VolumeNamesResult VolumePathNames(const std::wstring& name) override { return disks_.VolumePathNames(name); }
  VolumeNameResult VolumePathOf(const std::wstring& path) override { return disks_.VolumePathOf(path); }
  VolumeNameResult VolumeNameOf(const std::wstring& point) override { return disks_.VolumeNameOf(point); }
  DriveType VolumeRootType(const std::wstring& root) override { return disks_.VolumeRootType(root); }
  std::vector<int> opened;

 private:
  DiskService& disks_;
};

class LinuxDisksTest : public ::testing::Test {
 protected:
  // Each test starts from sda (the system disk, holding "/" on sda2), sdb, nvme0n1, loop0 and
  // zram0.
  void SetUp() override { tree.AddUsualHost(); }

  // The display name of drive `n` as every scan builds it.
  std::optional<std::string> NameOf(LinuxDisks& disks, int n) {
    // The host gets an empty system disk set, so any drive missing from the result was refused by
    // LinuxDisks itself.
    HostDrives host{disks, SystemDisks::Of({}), last_error};
    // When the open is refused there is no device, and the test then expects no name.
    auto drive = disks.OpenPhysicalDrive(DriveNumber(static_cast<std::uint8_t>(n)), DiskAccess::Read).device;
    return GetDriveDisplayName(std::move(drive), host).DisplayName();
  }

  FakeLinuxTree tree;
  std::uint32_t last_error = 0;
};

TEST_F(LinuxDisksTest, WholeDisksOnlyInAStableOrderWithWhatSysfsSays) {
  // The three drives come in the order the other tests number them: 0, 1 and 2.
  const std::vector<SysfsDisk> disks = ReadWholeDisks(tree.paths().sysfs_root);
  ASSERT_EQ(disks.size(), 3u) << "loop and zram devices are no drives";
  EXPECT_EQ(disks[0].name, "sda");
  EXPECT_EQ(disks[1].name, "sdb");
  EXPECT_EQ(disks[2].name, "nvme0n1");

  EXPECT_FALSE(disks[0].usb);
  EXPECT_TRUE(disks[1].usb);
  EXPECT_FALSE(disks[2].usb);
  EXPECT_EQ(disks[1].vendor, "Acme    ");
  EXPECT_EQ(disks[2].vendor, std::nullopt);
  // 31,266,816 sectors of 512 bytes.
  EXPECT_EQ(disks[1].size, 16'008'609'792u);
  EXPECT_TRUE(disks[1].removable);
  ASSERT_EQ(disks[1].partitions.size(), 2u);
  EXPECT_EQ(disks[1].partitions[1].name, "sdb2");
  EXPECT_EQ(disks[1].partitions[1].device_number, "8:18");
}

TEST_F(LinuxDisksTest, NamesFollowTheWindowsRuleAndFormat) {
  LinuxDisks disks(tree.paths());
  // The SATA disk holds "/": it has no name because it is never opened.
  EXPECT_EQ(NameOf(disks, 0), std::nullopt);
  // The stick's padded vendor and model come out trimmed and joined by one space, followed by its
  // 14.9 GB size.
  EXPECT_EQ(NameOf(disks, 1), "Acme Flash, 14.9 GB");
  // NVMe disks have no vendor in sysfs: the name begins with the model, as it is read back.
  EXPECT_EQ(NameOf(disks, 2), "Samsung SSD 970, 466 GB");
  // There are only three drives, so number 3 has no name.
  EXPECT_EQ(NameOf(disks, 3), std::nullopt);
}

TEST_F(LinuxDisksTest, TheDescriptorCarriesTheUsbBusAndTheStringsAsSysfsHasThem) {
  // Drive 1's sysfs data packed into the byte layout read through the ioctl offsets.
  const std::vector<std::uint8_t> descriptor = DescriptorOf(ReadWholeDisks(tree.paths().sysfs_root)[1]);
  namespace desc = ioctl::device_descriptor;
  EXPECT_EQ(ioctl::ReadU32(descriptor, desc::kBusType), ioctl::kBusTypeUsb);
  EXPECT_EQ(descriptor[desc::kRemovableMedia], 1);
  // The vendor and product fields are offsets into the same buffer. Each points at a
  // NUL-terminated string, which is why reading them as C strings stops at the right place.
  const std::uint32_t vendor = ioctl::ReadU32(descriptor, desc::kVendorIdOffset);
  const std::uint32_t product = ioctl::ReadU32(descriptor, desc::kProductIdOffset);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(descriptor.data() + vendor)), "Acme    ");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(descriptor.data() + product)), "Flash           ");
  // The descriptor's own size field matches the length of its buffer.
  EXPECT_EQ(ioctl::ReadU32(descriptor, desc::kSize), descriptor.size());
}

TEST_F(LinuxDisksTest, LookupAndPresenceFindTheStickAndNeverOpenTheSystemDisk) {
  LinuxDisks linux_disks(tree.paths());
  RecordingDisks disks(linux_disks);
  // The set is {0} because "/" lies on sda2.
  ASSERT_EQ(linux_disks.SystemDiskSet(), SystemDisks::Of({0}));
  // Unlike NameOf, this host carries the real system disk set.
  HostDrives host{disks, linux_disks.SystemDiskSet(), last_error};

  EXPECT_EQ(FindDriveByName(host, "Acme Flash, 14.9 GB", true), DriveNumber(1));
  // The last argument limits the search to USB drives, so the NVMe disk is found only when it is
  // false.
  EXPECT_EQ(FindDriveByName(host, "Samsung SSD 970, 466 GB", true), NoDrive) << "not USB";
  EXPECT_EQ(FindDriveByName(host, "Samsung SSD 970, 466 GB", false), DriveNumber(2));
  // The system disk is not found even by its exact name.
  EXPECT_EQ(FindDriveByName(host, "ATA Disko System, 466 GB", false), NoDrive);

  EntryList entries(3);
  entries[0].FirstDriveName = "Acme Flash, 14.9 GB";
  entries[1].FirstDriveName = "ATA Disko System, 466 GB";
  // The same vendor and model with another size is a different name, so that entry is not present.
  entries[2].FirstDriveName = "Acme Flash, 7.45 GB";
  DriveNameIndex index;
  index.Build(entries, false);
  Settings settings;
  // With ListOnlyUSBDrives false, every drive except the system disk is taken into account.
  settings.ListOnlyUSBDrives = false;
  MarkPresentDrives(host, entries, index, settings);
  EXPECT_TRUE(entries[0].FirstDrivePresent);
  EXPECT_FALSE(entries[1].FirstDrivePresent);
  EXPECT_FALSE(entries[2].FirstDrivePresent);

  // Every open passes through the wrapper, so this shows that no scan ever reached drive 0.
  for (int n : disks.opened) EXPECT_NE(n, 0) << "the scans opened the system disk";
  // Asked directly, the service refuses it too.
  EXPECT_EQ(linux_disks.OpenPhysicalDrive(DriveNumber(0), DiskAccess::Read).error, 5u);
}

// A mount table that cannot be read (no /proc in a chroot) hides which disk holds "/": then
// no disk is offered or opened, rather than the system's own disk among them.
TEST_F(LinuxDisksTest, WithoutTheMountTableNoDiskIsOpened) {
  std::filesystem::remove(tree.paths().mountinfo);
  LinuxDisks linux_disks(tree.paths());
  // With the mount table gone, the set of system disks is unknown rather than empty.
  EXPECT_FALSE(linux_disks.MountTableRead());
  RecordingDisks disks(linux_disks);
  HostDrives host{disks, linux_disks.SystemDiskSet(), last_error};
  EXPECT_FALSE(host.system_disks.known());
  EXPECT_EQ(FindDriveByName(host, "ATA Disko System, 466 GB", false), NoDrive);
  EXPECT_EQ(FindDriveByName(host, "Acme Flash, 14.9 GB", false), NoDrive);
  // Every disk is refused with the same code as the system disk in the test above.
  for (int n = 0; n < 3; ++n) {
    EXPECT_EQ(linux_disks.OpenPhysicalDrive(DriveNumber(static_cast<std::uint8_t>(n)), DiskAccess::Read).error, 5u)
        << "disk " << n;
  }
  // A fresh tree has an empty mountinfo file, which is read without error. Only a missing file
  // makes the set unknown.
  EXPECT_TRUE(LinuxDisks(FakeLinuxTree().paths()).MountTableRead()) << "an empty table is read";
}

TEST_F(LinuxDisksTest, ADiskWithoutDeviceFileOrNumberIsRefused) {
  // sysfs still lists sdb, but its device file is gone.
  std::filesystem::remove(tree.DevPath("sdb"));
  LinuxDisks disks(tree.paths());
  // Drive 3 does not exist and yields the same code as the stick without a device file; NoDrive
  // yields a different one.
  EXPECT_EQ(disks.OpenPhysicalDrive(DriveNumber(1), DiskAccess::Read).error, 2u);
  EXPECT_EQ(disks.OpenPhysicalDrive(DriveNumber(3), DiskAccess::Read).error, 2u);
  EXPECT_EQ(disks.OpenPhysicalDrive(NoDrive, DiskAccess::Read).error, 87u);
  // There are no drive letters on Linux: OpenVolume fails and the root of 'C' reports NoRootDir.
  EXPECT_FALSE(disks.OpenVolume('E', DiskAccess::None).ok());
  EXPECT_EQ(disks.RootDriveType('C'), DriveType::NoRootDir);
}

TEST_F(LinuxDisksTest, TheLengthAndDeviceNumberQueriesAnswerInWindowsLayout) {
  LinuxDisks disks(tree.paths());
  auto stick = disks.OpenPhysicalDrive(DriveNumber(1), DiskAccess::Read).device;
  ASSERT_TRUE(stick);
  std::uint8_t length[ioctl::kLengthInfoSize] = {};
  EXPECT_TRUE(stick->Control(ioctl::kDiskGetLengthInfo, nullptr, 0, length, sizeof length).ok());
  // The length is 31,266,816 sectors times 512.
  EXPECT_EQ(ioctl::ReadI64(length, 0), 16'008'609'792);
  std::uint8_t number[ioctl::device_number::kSize] = {};
  EXPECT_TRUE(stick->Control(ioctl::kStorageGetDeviceNumber, nullptr, 0, number, sizeof number).ok());
  // The reported number is the drive's place in the scan, 1 for sdb.
  EXPECT_EQ(ioctl::ReadU32(number, ioctl::device_number::kDeviceNumber), 1u);
  EXPECT_FALSE(stick->Control(ioctl::kLockVolume, nullptr, 0, nullptr, 0).ok());
  // Re-reading the partitions of an image (no block device) has nothing to do.
  EXPECT_TRUE(stick->Control(ioctl::kDiskUpdateProperties, nullptr, 0, nullptr, 0).ok());
}

// "/" is found through a device-mapper device (LVM, encryption) or through its source when its
// device number is anonymous (btrfs).
TEST_F(LinuxDisksTest, TheSystemDiskIsFoundThroughHoldersAndSources) {
  struct Case {
    const char* what;
    std::string mountinfo;
    std::vector<std::string> holders;
  };
  // dm-0 is built on nvme0n1p1 and reachable through the relative link /dev/mapper/root.
  tree.AddVirtual("dm-0", "254:0", {"nvme0n1p1"});
  std::filesystem::create_directories(tree.root() + "/dev/mapper");
  std::filesystem::create_symlink("../dm-0", tree.root() + "/dev/mapper/root");
  // 0:33 and 0:40 match no block device, so those cases have only the source path to go by.
  const Case cases[] = {
      {"partition by number", MountLine(1, "8:2", "/", "ext4", "/dev/sda2"), {"sda"}},
      {"device mapper by number", MountLine(1, "254:0", "/", "ext4", "/dev/mapper/root"), {"nvme0n1"}},
      {"device mapper by source", MountLine(1, "0:33", "/", "btrfs", "/dev/mapper/root"), {"nvme0n1"}},
      {"partition by source", MountLine(1, "0:33", "/", "btrfs", "/dev/nvme0n1p1"), {"nvme0n1"}},
      {"the last mount on / counts",
       MountLine(1, "8:2", "/", "ext4", "/dev/sda2") + MountLine(2, "8:17", "/", "vfat", "/dev/sdb1"),
       {"sdb"}},
      {"a container's overlay", MountLine(1, "0:40", "/", "overlay", "overlay"), {}},
      {"no / at all", MountLine(1, "8:2", "/boot", "ext4", "/dev/sda2"), {}},
  };
  for (const Case& c : cases) {
    // The file is rewritten, but DisksHoldingRoot is given the parsed text directly; the paths
    // serve for sys and dev.
    tree.SetMountInfo(c.mountinfo);
    const LinuxHostPaths paths = tree.paths();
    EXPECT_EQ(DisksHoldingRoot(paths, ParseMountInfo(c.mountinfo)), c.holders) << c.what;
  }
  tree.SetMountInfo(MountLine(1, "0:40", "/", "overlay", "overlay"));
  // With an overlay root no disk holds "/", and the set is empty.
  EXPECT_EQ(LinuxDisks(tree.paths()).SystemDiskSet(), SystemDisks::Of({}));
}

// Besides the disk of "/", the system needs the disks of its boot files, of /usr and /var, and of
// every swap area: none of them may be handed to a virtual machine.
TEST_F(LinuxDisksTest, TheSystemDisksHoldRootBootUsrVarAndSwap) {
  struct Case {
    const char* what;
    std::string mounts;  // besides "/" on sda2
    std::string swaps;
    std::optional<std::vector<std::uint32_t>> system;  // nothing: not known
  };
  // Every case mounts "/" from sda2, so disk 0 is always a system disk.
  const std::string root = MountLine(21, "8:2", "/", "ext4", "/dev/sda2");
  // "\\040" is the octal escape for a space used in these tables; the swap file lies on /data, the
  // NVMe partition. A mount outside /boot, /usr and /var does not count.
  const Case cases[] = {
      {"only /", "", "", std::vector<std::uint32_t>{0}},
      {"/boot/efi on the NVMe disk", MountLine(30, "259:1", "/boot/efi", "vfat", "/dev/nvme0n1p1"), "",
       std::vector<std::uint32_t>{0, 2}},
      {"a swap partition on the stick", "", SwapLine("/dev/sdb2", "partition"), std::vector<std::uint32_t>{0, 1}},
      {"/boot/efi and swap on the second disk", MountLine(30, "8:17", "/boot/efi", "vfat", "/dev/sdb1"),
       SwapLine("/dev/sdb2", "partition"), std::vector<std::uint32_t>{0, 1}},
      {"a swap file on a file system of the NVMe disk", MountLine(30, "259:1", "/data", "ext4", "/dev/nvme0n1p1"),
       SwapLine("/data/swap\\040file", "file"), std::vector<std::uint32_t>{0, 2}},
      {"a swap file on /", MountLine(30, "259:1", "/data", "ext4", "/dev/nvme0n1p1"), SwapLine("/swapfile", "file"),
       std::vector<std::uint32_t>{0}},
      {"/boot, /usr and /var", MountLine(30, "8:17", "/boot", "ext4", "/dev/sdb1") +
       MountLine(31, "259:1", "/usr", "ext4", "/dev/nvme0n1p1") + MountLine(32, "8:18", "/var", "ext4", "/dev/sdb2"),
       "", std::vector<std::uint32_t>{0, 1, 2}},
      {"swap on zram is no drive's", "", SwapLine("/dev/zram0", "partition"), std::vector<std::uint32_t>{0}},
      {"a mount elsewhere is not the system's", MountLine(30, "8:17", "/media/ann/STICK", "vfat", "/dev/sdb1"), "",
       std::vector<std::uint32_t>{0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree.SetMountInfo(root + c.mounts);
    tree.SetSwaps(c.swaps);
    const LinuxDisks disks(tree.paths());
    EXPECT_EQ(disks.SystemDiskSet(), SystemDisks::Of(*c.system));
    for (std::uint8_t n = 0; n < 3; ++n) {
      // Disk n is a system disk exactly when its number is listed in the case.
      const bool system = std::find(c.system->begin(), c.system->end(), n) != c.system->end();
      EXPECT_EQ(disks.IsSystemDisk(DriveNumber(n)), system) << "disk " << int{n};
    }
  }
  // Without the swap areas any disk may hold swap: none is offered.
  std::filesystem::remove(tree.paths().swaps);
  // Without the swaps file the set is unknown, and even the stick is refused.
  EXPECT_FALSE(LinuxDisks(tree.paths()).SystemDiskSet().known());
  EXPECT_EQ(LinuxDisks(tree.paths()).OpenPhysicalDrive(DriveNumber(1), DiskAccess::Read).error, 5u);
}

// The core asks which disks a path lies on through the same calls as on Windows: the mount
// that holds the path stands in for its volume.
TEST_F(LinuxDisksTest, APathLiesOnTheDisksOfTheMountHoldingIt) {
  // The tmpfs on /tmp has the anonymous number 0:40 and lies on no disk.
  tree.SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2") +
                    MountLine(30, "8:17", "/media/ann/STICK", "vfat", "/dev/sdb1") +
                    MountLine(31, "0:40", "/tmp", "tmpfs", "tmpfs"));
  LinuxDisks disks(tree.paths());
  // "STICKY" does not fall under the stick's mount point, so it falls back to "/". Backslashes
  // count as separators, and a path on tmpfs lies on no disk but is still ok.
  const std::pair<std::wstring, std::vector<std::uint32_t>> cases[] = {
      {L"/media/ann/STICK/images/setup.iso", {1}},
      {L"\\media\\ann\\STICK\\setup.iso", {1}},  // joined by the core with backslashes
      {L"/media/ann/STICKY/setup.iso", {0}},
      {L"/home/ann/setup.iso", {0}},
      {L"/tmp/setup.iso", {}},
  };
  for (const auto& [path, on] : cases) {
    const VolumeDisks found = DisksOf(disks, path);
    EXPECT_TRUE(found.ok()) << ToUtf8(path);
    EXPECT_EQ(found.disks, on) << ToUtf8(path);
  }
  // FindVolumes returns no names.
  EXPECT_TRUE(disks.FindVolumes().names.empty()) << "no volume is prepared on Linux";
}

}  // namespace
}  // namespace kelvane::linux_host
