#pragma once
// The kernel's mount table as /proc/self/mountinfo lists it.
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::linux_host {

struct MountEntry {
  std::string device_number;  // "8:17", the mounted device's major:minor
  std::string root;           // the directory of the file system that is mounted ("/")
  std::string mount_point;
  std::string mount_options;  // the mount's own ("rw,nosuid,nodev,relatime")
  std::string fs_type;
  std::string source;         // "/dev/sdb1"
  std::string super_options;  // the file system's ("rw,fmask=0022,errors=remount-ro")
  friend bool operator==(const MountEntry&, const MountEntry&) = default;
};

// A path as the kernel's tables write it, where blank, tab, line feed and backslash are "\" and
// three octal digits.
std::string Unescape(std::string_view text);

// The entries of a mountinfo text in its order; a line that does not have the fields of the
// format is skipped. Octal escapes ("\040" for a blank) are decoded.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// What mount(2) takes to mount an entry again as it was.
struct MountRequest {
  unsigned long flags = 0;  // MS_RDONLY, MS_NOSUID, ...
  std::string data;         // the file system's own options, "ro"/"rw" taken out
  friend bool operator==(const MountRequest&, const MountRequest&) = default;
};

MountRequest MountRequestFor(const MountEntry& entry);

}  // namespace kelvane::linux_host
