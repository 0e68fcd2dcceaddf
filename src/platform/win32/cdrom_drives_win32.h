#pragma once
#include "platform/cdrom_drives.h"

namespace kelvane::win32 {

// Win32_CDROMDrive through WMI's COM client (IWbemLocator, ExecQuery with WQL).
class Win32CdromDrives : public CdromDrives {
 public:
  std::vector<std::string> Values(std::string_view property) override;
};

}  // namespace kelvane::win32
