// The mount table: reading mountinfo, mounting an entry again as it was, and which mounts
// belong to which drive.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>

#include "linux/fake_linux_tree.h"
#include "platform/linux/disk_linux.h"
#include "platform/linux/mount_table.h"
#include "platform/linux/partition_mounts_linux.h"

namespace kelvane::linux_host {
namespace {

using testing::FakeBlockDisk;
using testing::FakeLinuxTree;
using testing::MountLine;

// Each line holds the IDs, device number, root, mount point and options, then optional fields up
// to a lone dash, then type, source and superblock options. Any number of optional fields is
// skipped, whether none, one or two. Octal escapes such as \040 and \134 are decoded. Short or
// empty lines are dropped, and a last line without a newline still counts.
TEST(MountInfoTest, FieldsOptionalFieldsAndEscapes) {
  const std::string text =
      "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n"
      "40 22 8:17 / /media/ann/MY\\040STICK rw,nosuid,nodev,relatime shared:1 propagate_from:2 - vfat "
      "/dev/sdb1 rw,fmask=0022,codepage=437,utf8\n"
      "41 22 8:18 / /media/ann/back\\134slash rw - exfat /dev/sdb2\n"
      "broken line\n"
      "\n"
      "42 22 0:50 / /run/user rw,nosuid - tmpfs tmpfs rw,size=100k";
  const std::vector<MountEntry> entries = ParseMountInfo(text);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], (MountEntry{"98:0", "/mnt1", "/mnt2", "rw,noatime", "ext3", "/dev/root",
                                    "rw,errors=continue"}));
  EXPECT_EQ(entries[1].mount_point, "/media/ann/MY STICK");
  EXPECT_EQ(entries[1].fs_type, "vfat");
  EXPECT_EQ(entries[1].source, "/dev/sdb1");
  EXPECT_EQ(entries[1].super_options, "rw,fmask=0022,codepage=437,utf8");
  EXPECT_EQ(entries[2].mount_point, "/media/ann/back\\slash");
  // A line that ends after its source gives empty superblock options rather than being dropped.
  EXPECT_EQ(entries[2].super_options, "");
  EXPECT_EQ(entries[3].mount_point, "/run/user");
}

TEST(MountInfoTest, OptionsBecomeFlagsOrTheFileSystemsData) {
  struct Case {
    const char* options;
    const char* fs_options;
    unsigned long flags;
    const char* data;
  };
  // Both option lists are read. rw adds no flag and ro adds MS_RDONLY; flag words from either list
  // become flags, and the remaining superblock words are joined in order as the data string. In
  // the last case, noatime comes from the mount options and sync and lazytime from the superblock,
  // leaving data=ordered.
  const Case cases[] = {
      {"rw,relatime", "rw", MS_RELATIME, ""},
      {"ro,nosuid,nodev,noexec,relatime", "ro,errors=remount-ro",
       MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC | MS_RELATIME, "errors=remount-ro"},
      {"rw,nosuid,nodev,relatime", "rw,fmask=0022,dmask=0022,codepage=437,iocharset=ascii,utf8",
       MS_NOSUID | MS_NODEV | MS_RELATIME, "fmask=0022,dmask=0022,codepage=437,iocharset=ascii,utf8"},
      {"rw,noatime", "rw,sync,lazytime,data=ordered", MS_NOATIME | MS_SYNCHRONOUS | MS_LAZYTIME,
       "data=ordered"},
  };
  for (const Case& c : cases) {
    MountEntry entry;
    entry.mount_options = c.options;
    entry.super_options = c.fs_options;
    EXPECT_EQ(MountRequestFor(entry), (MountRequest{c.flags, c.data})) << c.options << " " << c.fs_options;
  }
}

TEST(LinuxPartitionMountsTest, MountsOfTheDrivesOnlyNeverOfTheSystemDisk) {
  FakeLinuxTree tree;
  tree.AddUsualHost();
  // The system disk's mounts (/ and /boot) and proc are left out. The result follows the table's
  // order, and the nvme mount gets drive 2.
  tree.SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2") +
                    MountLine(22, "8:1", "/boot", "ext4", "/dev/sda1") +
                    MountLine(23, "8:17", "/media/ann/STICK", "vfat", "/dev/sdb1", "rw,nosuid", "rw,utf8") +
                    MountLine(24, "0:21", "/proc", "proc", "proc") +
                    MountLine(25, "259:1", "/data", "ext4", "/dev/nvme0n1p1") +
                    // btrfs reports an anonymous device number; its source names the partition
                    MountLine(26, "0:45", "/media/ann/STICK/inner", "btrfs", "/dev/sdb2"));
  // udev's links name the file systems by UUID; the second partition has none.
  std::filesystem::create_directories(tree.DevPath("disk/by-uuid"));
  // The by-uuid link resolves to sdb1, which is how the first partition gets its UUID while sdb2
  // has none.
  std::filesystem::create_symlink("../../sdb1", tree.DevPath("disk/by-uuid/1234-ABCD"));
  const LinuxDisks disks(tree.paths());
  LinuxPartitionMounts mounts(disks);
  const std::vector<MountedPartition> mounted = mounts.Mounted();
  ASSERT_EQ(mounted.size(), 3u);
  EXPECT_EQ(mounted[0], (MountedPartition{DriveNumber(1), "/dev/sdb1", "/media/ann/STICK", "vfat",
                                          "rw,nosuid", "rw,utf8", 1, "1234-ABCD"}));
  EXPECT_EQ(mounted[1].drive, DriveNumber(2));
  EXPECT_EQ(mounted[1].mount_point, "/data");
  // The btrfs mount is matched through its source /dev/sdb2, since its device number 0:45 belongs
  // to no disk.
  EXPECT_EQ(mounted[2].drive, DriveNumber(1));
  EXPECT_EQ(mounted[2].device, "/dev/sdb2");
  EXPECT_EQ(mounted[2].partition, 2u);
  EXPECT_EQ(mounted[2].uuid, "");
  // The stick's partitions, mounted or not, to find one again after its device has moved.
  EXPECT_EQ(mounts.Partitions(DriveNumber(1)),
            (std::vector<DrivePartition>{{tree.DevPath("sdb1"), 1, "1234-ABCD"}, {tree.DevPath("sdb2"), 2, ""}}));
  EXPECT_TRUE(mounts.Partitions(DriveNumber(0)).empty()) << "never the system disk's";
}

// The test's file lies on the machine's own file system: the fake tree's devices get numbers no
// real device has (major 999), and one of them the file's.
TEST(LinuxPartitionMountsTest, AFilesDriveIsTheDiskOfItsFileSystemsDevice) {
  FakeLinuxTree tree;
  tree.WriteFile("media/boot.iso", "iso");
  const std::string file = tree.root() + "/media/boot.iso";
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The file's device is written as major:minor, the form the mount table and the fake devices
  // use, so each case can assign it to a partition or a mount.
  const std::string device = std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
  const std::wstring path(file.begin(), file.end());

  struct Case {
    const char* name;
    std::string stick_partition;  // sdb2's device number
    std::string mount;            // a line of the mount table besides "/"
    DriveNumber drive;
  };
  // In the first case the number belongs to sdb2 itself. In the second it belongs only to a mount
  // whose source is sdb2, which still leads to the stick. With a tmpfs source, no disk owns the
  // number.
  const Case cases[] = {
      {"on the stick's partition", device, "", DriveNumber(1)},
      {"on a file system with a number of its own, mounted from the stick", "999:18",
       MountLine(23, device, "/media/x", "btrfs", "/dev/sdb2"), DriveNumber(1)},
      {"elsewhere", "999:18", MountLine(23, device, "/media/x", "tmpfs", "tmpfs"), NoDrive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeLinuxTree host;
    FakeBlockDisk system = FakeLinuxTree::SataDisk();
    system.device_number = "999:0";
    system.partitions = {{"sda1", "999:1"}, {"sda2", "999:2"}};
    FakeBlockDisk stick = FakeLinuxTree::UsbStick();
    stick.device_number = "999:16";
    stick.partitions = {{"sdb1", "999:17"}, {"sdb2", c.stick_partition}};
    host.AddDisk(system);
    host.AddDisk(stick);
    host.SetMountInfo(MountLine(21, "999:2", "/", "ext4", "/dev/sda2") + c.mount);
    const LinuxDisks disks(host.paths());
    LinuxPartitionMounts mounts(disks);
    EXPECT_EQ(mounts.DriveHoldingFile(path), c.drive);
    // A file that does not exist has no drive.
    EXPECT_EQ(mounts.DriveHoldingFile(path + L".gone"), NoDrive);
  }
}

}  // namespace
}  // namespace kelvane::linux_host
