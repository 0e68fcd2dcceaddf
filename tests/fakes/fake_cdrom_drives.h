#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/cdrom_drives.h"

namespace kelvane::fakes {

// WMI's Win32_CDROMDrive as property columns: `values["Caption"][i]` is the caption of the i-th
// device. A column may be shorter than another (a query that stopped early).
class FakeCdromDrives : public CdromDrives {
 public:
  std::vector<std::string> Values(std::string_view property) override {
    queries.emplace_back(property);
    const auto it = values.find(std::string(property));
    return it == values.end() ? std::vector<std::string>() : it->second;
  }

  // A device with its Drive and Caption values.
  void Add(const std::string& drive, const std::string& caption) {
    values["Drive"].push_back(drive);
    values["Caption"].push_back(caption);
  }

  std::map<std::string, std::vector<std::string>> values;
  std::vector<std::string> queries;
};

}  // namespace kelvane::fakes
