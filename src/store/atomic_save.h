#pragma once
// The one way the program writes a file that holds the user's data (entries, configuration,
// VM settings, descriptors): the new contents go to a temporary file in the same folder, are
// flushed, and then take the file's name in one step. At every moment the folder holds the old
// or the new complete file, never neither and never a part of one.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/file_system.h"

namespace kelvane {

// The step of a save that failed.
enum class SaveStep {
  None,
  CreateTemporary,  // the temporary file could not be created (the folder is missing, say)
  Write,            // writing or flushing the new contents failed (a full disk, say)
  CopyBackup,       // the current file could not be copied aside for the backup
  Replace,          // the new file could not take the current file's name
};

struct AtomicSaveOptions {
  // With a value: the previous version of the file is kept under this name (replacing an
  // older one) once the new version is in place. Nothing happens to it when there is no
  // current file or the current file is empty (0 bytes, as a crash or a full disk may have
  // left it), so an old backup is never replaced by nothing.
  std::optional<std::wstring> backup_path;
  // Creates the temporary file with FILE_FLAG_WRITE_THROUGH.
  bool write_through = false;
};

struct AtomicSaveResult {
  SaveStep failed_step = SaveStep::None;
  std::uint32_t error = 0;  // the Windows error code of the failed call
  // The new file is in place but the previous version could not be moved over the backup
  // (the backup is then as it was before the save).
  bool backup_kept_old = false;
  bool ok() const { return failed_step == SaveStep::None; }
};

// Saves `bytes` as the whole file `path`. On failure every temporary file is removed again and
// the file and its backup are exactly as they were.
AtomicSaveResult SaveFileAtomically(FileSystem& files, const std::wstring& path,
                                    std::span<const std::uint8_t> bytes,
                                    const AtomicSaveOptions& options = {});

}  // namespace kelvane
