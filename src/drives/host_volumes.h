#pragma once
// The host's disk volumes as a Start sees them: every removable or fixed volume, with or without
// a drive letter, and the disks it lies on.
#include <optional>
#include <string>
#include <vector>

#include "drives/volume_disks.h"
#include "platform/disk.h"

namespace kelvane {

struct HostVolume {
  std::wstring volume_name;    // "\\?\Volume{…}\"
  std::optional<char> letter;  // its first drive letter, if it has one
  // What opens it: "\\.\E:" for a lettered volume, else its volume name.
  std::wstring device_path;
  // What messages call it: its letter ("E"), else the first folder it is mounted in, else its
  // volume name.
  std::wstring label;
  VolumeDisks disks;  // failed when its extents could not be read
};

struct HostVolumeList : DiskResult {
  std::vector<HostVolume> volumes;
};

// Every volume whose root is removable or fixed (not CD/DVD, network or RAM disk): the lettered
// ones first in the order of their letters, then the others in the order the system lists them.
// A volume that cannot be opened even without access rights is left out, as it always was.
// Critical-error dialogs are off meanwhile; nothing stays open.
HostVolumeList ListHostVolumes(DiskService& disks);

}  // namespace kelvane
