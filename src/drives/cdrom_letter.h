#pragma once
#include <string>

#include "platform/cdrom_drives.h"

namespace kelvane {

// The drive letter ('A'..'Z') of the first CD/DVD device whose WMI caption is exactly `caption`
// (case-sensitive), or '0' when there is none or WMI fails. Devices are stored by caption, so
// a device whose letter changed between two starts is still found.
char FindCdromLetter(CdromDrives& wmi, const std::string& caption);

}  // namespace kelvane
