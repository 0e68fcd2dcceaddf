#pragma once
// Which waits for the VirtualBox service the start sequence performs, from the version of the
// installed VirtualBox, and how that generation starts a VM.
#include <optional>
#include <string>

#include "platform/file_version.h"

namespace kelvane {

class FileSystem;
class FileVersions;

struct VBoxVersionFlags {
  bool VBoxSvcWait = true;      // 4.2.x and 4.3.0 to 4.3.10: wait for VBoxSVC.exe
  bool VBoxSvcLongWait = true;  // 4.3.0 to 4.3.10: the longer of the two waits
  std::optional<FileVersion> version;  // the version read; nullopt when none could be read
  friend bool operator==(const VBoxVersionFlags&, const VBoxVersionFlags&) = default;
};

// The flags for the VirtualBox program at `virtualbox_path` (the version resource of that file,
// or of VirtualBox.dll beside it when the program has none); both false when it cannot be read.
VBoxVersionFlags ProbeVirtualBoxVersion(const FileSystem& files, const FileVersions& versions,
                                        const std::wstring& virtualbox_path);

// From 5.0 on the service keeps a VM's settings in memory for some seconds after its last
// client ended: an edit of the file meanwhile is not seen, and can be overwritten.
bool ServiceKeepsSettings(const VBoxVersionFlags& flags);

// From 6.0 on VirtualBox.exe is only the Manager; VMs are started by VirtualBoxVM.exe.
bool StartsVmsWithRunner(const VBoxVersionFlags& flags);

}  // namespace kelvane
