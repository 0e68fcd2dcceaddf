#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "drives/host_drives.h"
#include "platform/disk.h"

namespace kelvane {

// The text an entry stores to find its drive again: model text + ", " + size text + unit
// ("Acme Flash, 14.9 GB"). Compared byte for byte, so it must come out the same on every run.
// nullopt when the length is not positive.
std::optional<std::string> DriveDisplayName(const std::string& model, std::int64_t length);

// The display name of an open drive (opened with read access). Closes the drive; records the
// length query's error code in LastSystemError.
std::optional<std::string> GetDriveDisplayName(std::unique_ptr<DiskDevice> drive,
                                               HostDrives& host);

}  // namespace kelvane
