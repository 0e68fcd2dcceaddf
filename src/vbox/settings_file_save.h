#pragma once
// Writing an edited VM settings file: in one step through the atomic save, optionally keeping
// the previous version as "<file>-prev".
#include <cstdint>
#include <span>
#include <string>

#include "store/atomic_save.h"

namespace kelvane {

class FileSystem;

// Saves `bytes` as the settings file, also over a read-only one; the saved file is a new file
// (not read-only). With `keep_previous`, the file's previous version becomes "<path>-prev":
// that backup keeps the attributes the older backup had, or, when there was none, has the
// file's own and is read-only. A failed save leaves the file and its backup as they were,
// their attributes included.
AtomicSaveResult SaveSettingsFile(FileSystem& files, const std::wstring& path,
                                  std::span<const std::uint8_t> bytes, bool keep_previous);

}  // namespace kelvane
