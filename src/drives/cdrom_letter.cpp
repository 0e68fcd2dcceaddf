#include "drives/cdrom_letter.h"

namespace kelvane {

char FindCdromLetter(CdromDrives& wmi, const std::string& caption) {
  // WMI gives each property in a query of its own; the two lists match by position.
  const std::vector<std::string> captions = wmi.Values("Caption");
  std::size_t position = 0;
  while (position < captions.size() && captions[position] != caption) ++position;
  if (position == captions.size()) return '0';
  const std::vector<std::string> drives = wmi.Values("Drive");
  if (position >= drives.size()) return '0';
  const std::string& drive = drives[position];
  if (drive.size() == 2 && drive[1] == ':' && drive[0] >= 'A' && drive[0] <= 'Z') return drive[0];
  return '0';
}

}  // namespace kelvane
