#include "vbox/version_probe.h"

#include "platform/file_system.h"
#include "platform/file_version.h"
#include "vbox/path_text.h"

namespace kelvane {

VBoxVersionFlags ProbeVirtualBoxVersion(const FileSystem& files, const FileVersions& versions,
                                        const std::wstring& virtualbox_path) {
  constexpr VBoxVersionFlags kNoWait{false, false};
  if (!files.FileExists(virtualbox_path)) return kNoWait;
  std::optional<FileVersion> version = versions.Read(virtualbox_path);
  if (!version) version = versions.Read(FolderOf(virtualbox_path) + L"VirtualBox.dll");
  if (!version || version->major != 4) return kNoWait;
  if (version->minor == 2) return {true, false};
  if (version->minor == 3 && version->build < 11) return {true, true};
  return kNoWait;
}

}  // namespace kelvane
