#pragma once
// The raw-disk descriptor files of an entry's drives in the VM's folder: written for each Start
// (reusing an earlier file whose content is still right, removing stale ones) and deleted after
// the VM has ended.
#include <array>
#include <string>
#include <vector>

#include "platform/disk.h"
#include "store/vm_entry.h"
#include "vbox/vbox_services.h"

namespace kelvane {

// One drive's descriptor.
struct DescriptorSlot {
  DriveNumber drive;        // NoDrive: the slot has none (every number from 128 counts as none)
  std::string cid;
  std::string image_uuid;   // without braces
  std::string text;         // the file's bytes
  std::wstring path;        // full path in the VM folder
  bool placed = false;      // a file with exactly this text is in place

  bool HasDrive() const { return drive.value() < 128; }
};

struct PreparedDescriptors {
  bool ok = false;
  std::wstring reason;  // the last failure's text when not ok
  std::array<DescriptorSlot, 2> slots;  // first drive, second drive
};

// Prepares both slots and leaves a descriptor file for each drive in `vm_folder` (a folder
// with its trailing separator). The CIDs and UUIDs come from and go to `last_used`; every
// chosen UUID is appended to `registered_uuids` so that no two disks share one.
PreparedDescriptors PrepareDescriptors(const VBoxServices& services, const std::wstring& vm_folder,
                                       DriveNumber first, DriveNumber second,
                                       LastUsedIds& last_used,
                                       std::vector<std::wstring>& registered_uuids);

// A descriptor registration taken out of the settings file.
struct RemovedDescriptor {
  std::wstring uuid;      // without braces
  std::wstring location;  // as the settings file had it
};

struct DescriptorDeletion {
  bool ok = true;
  std::wstring reason;  // the last failure's text
};

// Deletes the files of the removed registrations: a location with a folder part as it stands,
// a bare name in `vm_folder`.
DescriptorDeletion DeleteDescriptors(const VBoxServices& services,
                                     const std::vector<RemovedDescriptor>& removed,
                                     const std::wstring& vm_folder);

// "KELVDrive" + three upper-case hexadecimal digits + ".vmdk".
std::wstring DescriptorFileName(unsigned index);

}  // namespace kelvane
