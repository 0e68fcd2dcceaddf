#pragma once
#include <string>

namespace kelvane {

class Environment;
class FileSystem;

struct ExecutablePaths {
  std::wstring virtualbox;  // full path of VirtualBox.exe, or empty
  std::wstring qemu;        // full path of the QEMU executable, or empty
};

// Finds the hypervisors where their installers put them. Folders from the environment are joined
// to file names without inserting a separator, as the installers' values end with one.
ExecutablePaths DiscoverExecutables(const Environment& environment, const FileSystem& files);

}  // namespace kelvane
