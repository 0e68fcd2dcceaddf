#pragma once
// Volume preparation where volumes are mounted partitions (Linux): the mounts on the drives
// handed to a virtual machine are synced and unmounted before it starts, and mounted back at
// the same place with the same file system and options when the Start ends, whatever happened.
#include <string>
#include <vector>

#include "drives/volumes.h"
#include "platform/mounts.h"
#include "store/settings.h"

namespace kelvane {

struct MountedVolume {
  MountedPartition mount;
  std::string drive_name;  // FirstDriveName or SecondDriveName, for the messages
  bool unmounted = false;  // set once this Start took it off; MountPartitionsBack clears it
};
using MountedVolumeList = std::vector<MountedVolume>;

// Appends the mounts on the first or the second drive (NoDrive matches nothing), in the order
// of the mount table.
void CollectMountedPartitions(PartitionMounts& mounts, DriveNumber first, DriveNumber second,
                              const std::string& first_name, const std::string& second_name,
                              MountedVolumeList& volumes);

// Last mount first, so that a mount inside another comes off before it: sync, wait
// WaitTimeToFlush, unmount. With LockTheVolumes an unmount that fails (a program uses the file
// system) is tried again behind the progress dialog for about ten seconds. A mount that stays
// asks UnableDismVolume, as a volume that cannot be dismounted does on Windows. False when the
// user chose to stop; what was unmounted so far is marked for MountPartitionsBack.
bool UnmountPartitions(VolumeServices& services, PartitionMounts& mounts,
                       const Settings& settings, MountedVolumeList& volumes);

// Mounts every partition this Start unmounted back, in the order of the mount table; a failure
// is told (warning, OK only) and the others are still mounted.
void MountPartitionsBack(VolumeServices& services, PartitionMounts& mounts,
                         MountedVolumeList& volumes);

}  // namespace kelvane
