/*
 * Turns the version of the installed VirtualBox into the flags that choose the service waits and
 * how VMs are started.
 */
#include "vbox/version_probe.h"

#include "platform/file_system.h"
#include "platform/file_version.h"
#include "text/paths.h"

namespace kelvane {

VBoxVersionFlags ProbeVirtualBoxVersion(const FileSystem& files, const FileVersions& versions,
                                        const std::wstring& virtualbox_path) {
  // Both waits start off here, unlike the struct's defaults, so a missing file or an unreadable
  // version gives no waits.
  VBoxVersionFlags flags{false, false, std::nullopt};
  if (!files.FileExists(virtualbox_path)) return flags;
  flags.version = versions.Read(virtualbox_path);
  if (!flags.version) {
    flags.version = versions.Read(FolderWithSeparatorOf(virtualbox_path, kBackslashOrColon) + L"VirtualBox.dll");
  }
  if (!flags.version || flags.version->major != 4) return flags;
  // Example: 4.2.x takes the short wait, 4.3.5 takes both waits, and 4.3.11 or any other major
  // version takes none.
  if (flags.version->minor == 2) {
    flags.VBoxSvcWait = true;
  } else if (flags.version->minor == 3 && flags.version->build < 11) {
    flags.VBoxSvcWait = flags.VBoxSvcLongWait = true;
  }
  return flags;
}

bool ServiceKeepsSettings(const VBoxVersionFlags& flags) {
  return flags.version && flags.version->major >= 5;
}

bool StartsVmsWithRunner(const VBoxVersionFlags& flags) {
  return flags.version && flags.version->major >= 6;
}

}  // namespace kelvane
