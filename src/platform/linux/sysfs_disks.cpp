/*
 * Reads the host's block devices from sysfs and maps mounts and swap areas to the whole disks
 * under them. ReadWholeDisks lists the candidate drives. The holder lookups build a list of every
 * block device and its partitions, find the starting device by device number or by its /dev path,
 * then follow "slaves" folders down until a device has none, which counts as a whole disk. Folder
 * listings are sorted by length, then by name, so results come out stable. Unreadable files or
 * folders give empty, zero or absent values instead of errors.
 */
#include "platform/linux/sysfs_disks.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

namespace kelvane::linux_host {
namespace {

namespace fs = std::filesystem;

// Nested device mappers and RAIDs stop somewhere; a loop in a broken tree must not hang us.
constexpr int kMaxHolderDepth = 8;

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsSkippedKind(std::string_view name) {
  return StartsWith(name, "loop") || StartsWith(name, "ram") || StartsWith(name, "zram");
}

// symlink_status makes a dangling link still count as existing.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// A path component "usb" + digits: the root hub of a USB bus.
bool PassesThroughUsb(const fs::path& sysfs_root, const fs::path& device) {
  std::error_code error;
  // /sys/block entries are links into /sys/devices; only the resolved path shows the bus the
  // device hangs from.
  const fs::path resolved = fs::canonical(device, error);
  if (error) return false;
  const fs::path root = fs::canonical(sysfs_root, error);
  if (error) return false;
  const fs::path below = resolved.lexically_relative(root);
  for (const fs::path& part : below) {
    const std::string name = part.string();
    if (name.size() > 3 && StartsWith(name, "usb") &&
        std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return true;
    }
  }
  return false;
}

std::vector<std::string> SortedNames(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  // Sorting by length first puts "sdz" before "sdaa" and "sda2" before "sda10".
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return names;
}

std::vector<SysfsPartition> PartitionsOf(const fs::path& disk, const std::string& disk_name) {
  std::vector<SysfsPartition> partitions;
  for (const std::string& name : SortedNames(disk)) {
    // Partition folders sit inside the disk folder, carry its name as a prefix and hold a
    // "partition" file; other entries such as "queue" or "holders" are skipped.
    if (!StartsWith(name, disk_name) || !Exists(disk / name / "partition")) continue;
    unsigned number = 0;
    try {
      // A missing file counts as 0; an empty or non-numeric one throws and is caught as 0 too.
      number = static_cast<unsigned>(std::stoul(ReadSmallFile((disk / name / "partition").string()).value_or("0")));
    } catch (const std::exception&) {
      number = 0;
    }
    partitions.push_back({name, ReadSmallFile((disk / name / "dev").string()).value_or(""), number});
  }
  return partitions;
}

// Every block device with its partitions, by name, whatever its kind: the holders of "/"
// can be any of them.
struct BlockDevice {
  std::string name;
  std::string device_number;
  std::string disk;  // the whole device for a partition, else its own name
};

std::vector<BlockDevice> AllBlockDevices(const fs::path& block) {
  std::vector<BlockDevice> devices;
  for (const std::string& name : SortedNames(block)) {
    // The disk field of each entry names the top-level /sys/block folder, so a partition leads
    // back to its whole device.
    devices.push_back({name, ReadSmallFile((block / name / "dev").string()).value_or(""), name});
    for (const SysfsPartition& p : PartitionsOf(block / name, name)) {
      devices.push_back({p.name, p.device_number, name});
    }
  }
  return devices;
}

void CollectHolders(const fs::path& block, const std::vector<BlockDevice>& devices,
                    const std::string& name, int depth, std::set<std::string>& disks) {
  // Depth 0 is the starting device, so at most nine levels are followed.
  if (depth > kMaxHolderDepth) return;
  const auto device = std::find_if(devices.begin(), devices.end(),
                                   [&](const BlockDevice& d) { return d.name == name; });
  if (device == devices.end()) return;
  // The slaves of the whole device are read, so a partition is followed through its disk. For
  // example, dm-0 lists "sda2", whose disk sda has no slaves, so "sda" is collected.
  const std::vector<std::string> slaves = SortedNames(block / device->disk / "slaves");
  if (slaves.empty()) {
    disks.insert(device->disk);
    return;
  }
  for (const std::string& slave : slaves) CollectHolders(block, devices, slave, depth + 1, disks);
}

}  // namespace

std::map<std::string, std::string> FileSystemUuids(const std::string& dev_root) {
  std::map<std::string, std::string> uuids;
  const fs::path links = fs::path(dev_root) / "disk" / "by-uuid";
  std::error_code error;
  for (fs::directory_iterator it(links, error), end; !error && it != end; it.increment(error)) {
    std::error_code link_error;
    // A link "1234-ABCD" -> "../../sdb1" stores uuids["sdb1"] = "1234-ABCD"; when two links reach
    // one device, the one read last stays.
    const fs::path target = fs::read_symlink(it->path(), link_error);
    if (!link_error) uuids[target.filename().string()] = it->path().filename().string();
  }
  return uuids;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  // Only one final line feed is removed, so "8:16\n" reads as "8:16" while inner line feeds
  // remain.
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

std::vector<SysfsDisk> ReadWholeDisks(const std::string& sysfs_root) {
  const fs::path block = fs::path(sysfs_root) / "block";
  std::vector<SysfsDisk> disks;
  for (const std::string& name : SortedNames(block)) {
    const fs::path entry = block / name;
    if (IsSkippedKind(name) || Exists(entry / "partition") || !Exists(entry / "device")) continue;
    SysfsDisk disk;
    disk.name = name;
    disk.device_number = ReadSmallFile((entry / "dev").string()).value_or("");
    disk.vendor = ReadSmallFile((entry / "device" / "vendor").string());
    disk.model = ReadSmallFile((entry / "device" / "model").string());
    disk.usb = PassesThroughUsb(sysfs_root, entry);
    disk.removable = ReadSmallFile((entry / "removable").string()).value_or("0") == "1";
    const std::string sectors = ReadSmallFile((entry / "size").string()).value_or("0");
    try {
      // "1953525168" sectors become 1000204886016 bytes; a missing file gives 0, and an unparsable
      // one is caught as 0.
      disk.size = std::stoull(sectors) * 512;
    } catch (const std::exception&) {
      disk.size = 0;
    }
    disk.partitions = PartitionsOf(entry, name);
    disks.push_back(std::move(disk));
  }
  return disks;
}

namespace {

// The name of a device file below /dev, through links such as /dev/mapper/root -> ../dm-0.
std::string DeviceNameOf(const LinuxHostPaths& paths, const std::string& device) {
  if (!StartsWith(device, "/dev/")) return {};
  // "/dev/mapper/root" is looked up as <dev_root>/mapper/root, so a test tree resolves its own
  // links.
  const fs::path source = fs::path(paths.dev_root) / device.substr(5);
  std::error_code error;
  const fs::path resolved = fs::canonical(source, error);
  // When the link cannot be resolved, its own name is used ("root" in that example), which may
  // match no device.
  return (error ? source : resolved).filename().string();
}

std::vector<std::string> HoldersOf(const LinuxHostPaths& paths, const std::string& device_number,
                                   const std::string& source) {
  const fs::path block = fs::path(paths.sysfs_root) / "block";
  const std::vector<BlockDevice> devices = AllBlockDevices(block);
  std::string name;
  const auto by_number = std::find_if(devices.begin(), devices.end(), [&](const BlockDevice& d) {
    // An empty number matches nothing, so the lookup falls back to the source path.
    return !device_number.empty() && d.device_number == device_number;
  });
  // Btrfs and others report an anonymous device number; their source names the device.
  name = by_number != devices.end() ? by_number->name : DeviceNameOf(paths, source);
  std::set<std::string> holders;
  if (!name.empty()) CollectHolders(block, devices, name, 0, holders);
  return {holders.begin(), holders.end()};
}

// Whether `folder` is `path` or one of its folders.
bool Contains(const std::string& folder, const std::string& path) {
  // Appending "/" to the root would give "//"; otherwise "/home" holds "/home/x" but not
  // "/homework".
  if (folder == "/") return StartsWith(path, "/");
  return path == folder || StartsWith(path, folder + "/");
}

}  // namespace

std::vector<std::string> DisksHoldingMount(const LinuxHostPaths& paths,
                                           const std::vector<MountEntry>& mounts,
                                           const std::string& mount_point) {
  // Searching from the end finds the last mount on the point, the one that hides any earlier mount
  // there.
  const auto mount = std::find_if(mounts.rbegin(), mounts.rend(),
                                  [&](const MountEntry& m) { return m.mount_point == mount_point; });
  if (mount == mounts.rend()) return {};
  return HoldersOf(paths, mount->device_number, mount->source);
}

std::vector<std::string> DisksHoldingFile(const LinuxHostPaths& paths,
                                          const std::vector<MountEntry>& mounts,
                                          const std::string& file) {
  const MountEntry* holder = nullptr;
  for (const MountEntry& mount : mounts) {
    // The later of two mounts on one point hides the earlier.
    if (Contains(mount.mount_point, file) &&
        (!holder || mount.mount_point.size() >= holder->mount_point.size())) {
      // With mounts "/" and "/home", "/home/swapfile" picks "/home"; >= lets a later mount on the
      // same point replace an earlier one.
      holder = &mount;
    }
  }
  if (!holder) return {};
  return HoldersOf(paths, holder->device_number, holder->source);
}

std::vector<std::string> DisksHoldingDevice(const LinuxHostPaths& paths, const std::string& device) {
  // No device number is passed, so the device is found only through its path under dev_root.
  return HoldersOf(paths, {}, device);
}

std::vector<std::string> SystemDiskNames(const LinuxHostPaths& paths,
                                         const std::vector<MountEntry>& mounts,
                                         const std::vector<SwapArea>& swaps) {
  std::set<std::string> names;
  for (const char* point : {"/", "/boot", "/boot/efi", "/usr", "/var"}) {
    for (std::string& name : DisksHoldingMount(paths, mounts, point)) names.insert(std::move(name));
  }
  for (const SwapArea& swap : swaps) {
    // A swap partition is looked up by its device path, and a swap file by the mount it lies in.
    for (std::string& name : swap.partition ? DisksHoldingDevice(paths, swap.path)
                                            : DisksHoldingFile(paths, mounts, swap.path)) {
      names.insert(std::move(name));
    }
  }
  return {names.begin(), names.end()};
}

}  // namespace kelvane::linux_host
