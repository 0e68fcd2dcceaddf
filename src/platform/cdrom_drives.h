#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// The host's CD/DVD devices as WMI lists them (class Win32_CDROMDrive in root\CIMV2).
class CdromDrives {
 public:
  virtual ~CdromDrives() = default;
  // "SELECT <property> FROM Win32_CDROMDrive": the property of every returned object, in WMI's
  // order, as 8-bit text in the system code page. COM is initialised for the call and released
  // afterwards. Any failure ends the query: the values gathered so far come back (none when COM
  // or WMI is unavailable).
  virtual std::vector<std::string> Values(std::string_view property) = 0;
};

}  // namespace kelvane
