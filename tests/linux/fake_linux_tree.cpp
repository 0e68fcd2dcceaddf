/*
 * Builds a minimal Linux host in a fresh temporary folder: a sysfs tree under sys, empty device
 * files under dev, and the mountinfo and swaps tables. The folder is removed when the object is
 * destroyed. The constructor creates the folder and both tables empty. AddDisk and AddVirtual then
 * lay out block devices with the links sysfs uses, while SetMountInfo and SetSwaps replace the
 * tables, whose lines MountLine and SwapLine build. paths() hands the four locations to the Linux
 * host code, and AddUsualHost assembles the standard test host from the static disk builders.
 */
#include "linux/fake_linux_tree.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kelvane::testing {
namespace {

namespace fs = std::filesystem;

// Parent folders are created first. A failed open or write throws, so no test runs on a half-built
// tree.
void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

FakeLinuxTree::FakeLinuxTree() {
  std::string pattern = (fs::temp_directory_path() / "kelvane-host-XXXXXX").string();
  // mkdtemp creates the folder and rewrites the XXXXXX in the string's own buffer, so `pattern`
  // then holds the real folder name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directories(fs::path(root_) / "sys" / "block");
  fs::create_directories(fs::path(root_) / "dev");
  // Both files exist from the start: an empty mount table and a swaps file holding only its
  // header.
  SetMountInfo("");
  SetSwaps("");
}

FakeLinuxTree::~FakeLinuxTree() {
  std::error_code error;
  // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
  fs::remove_all(root_, error);
}

linux_host::LinuxHostPaths FakeLinuxTree::paths() const {
  // Sysfs root, device root, mount table and swaps file, in the field order of LinuxHostPaths.
  return {root_ + "/sys", root_ + "/dev", root_ + "/mountinfo", root_ + "/swaps"};
}

void FakeLinuxTree::WriteFile(const std::string& relative_path, const std::string& text) const {
  Write(fs::path(root_) / relative_path, text);
}

void FakeLinuxTree::AddDisk(const FakeBlockDisk& disk) {
  const fs::path sys = fs::path(root_) / "sys";
  const fs::path device = sys / "devices" / disk.device_dir;
  const fs::path block = device / "block" / disk.name;
  // A missing vendor or model leaves no file at all, as with the NVMe disk that has no vendor.
  if (disk.vendor) Write(device / "vendor", *disk.vendor + "\n");
  if (disk.model) Write(device / "model", *disk.model + "\n");
  Write(block / "dev", disk.device_number + "\n");
  Write(block / "size", std::to_string(disk.sectors) + "\n");
  Write(block / "removable", disk.removable ? "1\n" : "0\n");
  // The block folder's "device" link points two levels up, from devices/<dir>/block/<name> back to
  // devices/<dir>, where vendor and model live.
  fs::create_directory_symlink("../..", block / "device");
  for (const FakeBlockPartition& p : disk.partitions) {
    Write(block / p.name / "dev", p.device_number + "\n");
    // The partition number is the trailing digits of the name: "sdb2" gives "2", and "nvme0n1p1"
    // gives "1" (after the last non-digit 'p').
    Write(block / p.name / "partition", p.name.substr(p.name.find_last_not_of("0123456789") + 1) + "\n");
    Write(fs::path(root_) / "dev" / p.name, "");
  }
  // A relative link such as "../devices/<dir>/block/sda", laid out as sysfs lays out sys/block.
  fs::create_directory_symlink(fs::relative(block, sys / "block"), sys / "block" / disk.name);
  // An existing device file, such as an image a test wrote, is kept instead of being emptied.
  if (!fs::exists(fs::path(root_) / "dev" / disk.name)) Write(fs::path(root_) / "dev" / disk.name, "");
}

void FakeLinuxTree::AddVirtual(const std::string& name, const std::string& device_number,
                               const std::vector<std::string>& slaves) {
  const fs::path sys = fs::path(root_) / "sys";
  // Virtual devices get no "device" link, unlike those made by AddDisk.
  const fs::path block = sys / "devices" / "virtual" / "block" / name;
  Write(block / "dev", device_number + "\n");
  Write(block / "size", "2048\n");
  fs::create_directories(block / "slaves");
  // Each device it is built on appears as a folder under slaves holding an empty dev file.
  for (const std::string& slave : slaves) Write(block / "slaves" / slave / "dev", "");
  fs::create_directory_symlink(fs::relative(block, sys / "block"), sys / "block" / name);
  Write(fs::path(root_) / "dev" / name, "");
}

void FakeLinuxTree::SetMountInfo(const std::string& text) { WriteFile("mountinfo", text); }

void FakeLinuxTree::SetSwaps(const std::string& lines) {
  WriteFile("swaps", "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n" + lines);
}

FakeBlockDisk FakeLinuxTree::SataDisk() {
  FakeBlockDisk disk;
  disk.name = "sda";
  disk.device_number = "8:0";
  disk.device_dir = "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0";
  disk.vendor = "ATA     ";
  disk.model = "Disko System    ";
  // The size file counts 512-byte sectors. This disk is 465.8 GiB, which the scans show as "466
  // GB".
  disk.sectors = 976'773'168;  // 500,107,862,016 bytes
  disk.partitions = {{"sda1", "8:1"}, {"sda2", "8:2"}};
  return disk;
}

FakeBlockDisk FakeLinuxTree::UsbStick() {
  FakeBlockDisk disk;
  disk.name = "sdb";
  disk.device_number = "8:16";
  disk.device_dir = "pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host6/target6:0:0/6:0:0:0";
  disk.vendor = "Acme    ";
  disk.model = "Flash           ";
  // 16,008,609,792 bytes divided by 2^30 is 14.91, shown as "14.9 GB".
  disk.sectors = 31'266'816;  // 16,008,609,792 bytes
  disk.removable = true;
  disk.partitions = {{"sdb1", "8:17"}, {"sdb2", "8:18"}};
  return disk;
}

FakeBlockDisk FakeLinuxTree::NvmeDisk() {
  FakeBlockDisk disk;
  disk.name = "nvme0n1";
  disk.device_number = "259:0";
  disk.device_dir = "pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0";
  disk.model = "Samsung SSD 970                         ";
  disk.sectors = 976'773'168;
  disk.partitions = {{"nvme0n1p1", "259:1"}};
  return disk;
}

void FakeLinuxTree::AddUsualHost() {
  AddDisk(SataDisk());
  AddDisk(UsbStick());
  AddDisk(NvmeDisk());
  AddVirtual("loop0", "7:0");
  AddVirtual("zram0", "252:0");
  // "/" is mounted from sda2 (8:2), which makes sda the system disk. The /proc mount's 0:21
  // matches no block device.
  SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2", "rw,relatime", "rw,errors=remount-ro") +
               MountLine(22, "0:21", "/proc", "proc", "proc"));
}

std::string SwapLine(const std::string& path, const std::string& type) {
  // Pads the path to 40 columns, or adds one space when the path is 40 characters or longer. The
  // type then follows, with fixed size, used and priority fields.
  return path + std::string(path.size() < 40 ? 40 - path.size() : 1, ' ') + type + "\t8388604\t\t0\t\t-2\n";
}

std::string MountLine(int id, const std::string& device_number, const std::string& mount_point,
                      const std::string& type, const std::string& source, const std::string& options,
                      const std::string& fs_options) {
  // MountLine(21, "8:2", "/", "ext4", "/dev/sda2") gives "21 1 8:2 / / rw,relatime shared:21 -
  // ext4 /dev/sda2 rw\n". The parent id is always 1 and the root within the mount is always "/".
  return std::to_string(id) + " 1 " + device_number + " / " + mount_point + " " + options +
         " shared:" + std::to_string(id) + " - " + type + " " + source + " " + fs_options + "\n";
}

}  // namespace kelvane::testing
