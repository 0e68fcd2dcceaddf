#pragma once
// The disks Windows runs from: every disk that holds a part of the Windows volume, of the system
// (EFI or active) partition or of a volume with a page file, and, when Windows runs from a
// virtual disk, the disks that hold that virtual disk's file.
#include <string>

#include "platform/disk.h"
#include "platform/registry.h"

namespace kelvane {

// Where Windows keeps what the determination reads.
inline constexpr const wchar_t* kSetupKey = L"SYSTEM\\Setup";
inline constexpr const wchar_t* kSystemPartitionValue = L"SystemPartition";
inline constexpr const wchar_t* kMemoryManagementKey =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management";
inline constexpr const wchar_t* kExistingPageFilesValue = L"ExistingPageFiles";

// `system_drive` is the value of the "SystemDrive" variable ("C:"), whose upper-case letter names
// the Windows volume. The set is not known (nothing will be offered) when any of its parts cannot
// be found out: no usable "SystemDrive", a volume whose extents cannot be read, no system
// partition in the registry, a page file whose volume cannot be found, or a virtual disk whose
// host volumes cannot be told. Critical-error dialogs are off meanwhile; nothing stays open.
SystemDisks DetermineSystemDisks(DiskService& disks, MachineRegistry& registry,
                                 const std::wstring& system_drive);

}  // namespace kelvane
