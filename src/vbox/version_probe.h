#pragma once
// Which waits for the VirtualBox service the start sequence performs, from the version of the
// installed VirtualBox.
#include <string>

namespace kelvane {

class FileSystem;
class FileVersions;

struct VBoxVersionFlags {
  bool VBoxSvcWait = true;      // 4.2.x and 4.3.0 to 4.3.10: wait for VBoxSVC.exe
  bool VBoxSvcLongWait = true;  // 4.3.0 to 4.3.10: the longer of the two waits
  friend bool operator==(const VBoxVersionFlags&, const VBoxVersionFlags&) = default;
};

// The flags for the VirtualBox program at `virtualbox_path` (the version resource of that file,
// or of VirtualBox.dll beside it when the program has none); both false when it cannot be read.
VBoxVersionFlags ProbeVirtualBoxVersion(const FileSystem& files, const FileVersions& versions,
                                        const std::wstring& virtualbox_path);

}  // namespace kelvane
