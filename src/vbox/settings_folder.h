#pragma once
#include <string>
#include <string_view>

#include "text/paths.h"

namespace kelvane {

// The folder that holds a VM's settings file, with its separator. A "/" separates too, so that a
// path written with forward slashes keeps the descriptors beside the settings file instead of in
// the drive's current folder.
inline std::wstring SettingsFolderOf(std::wstring_view path) { return FolderWithSeparatorOf(path, kSlashesOrColon); }

}  // namespace kelvane
