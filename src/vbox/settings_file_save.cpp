#include "vbox/settings_file_save.h"

#include "platform/file_system.h"

namespace kelvane {
namespace {

AtomicSaveResult SaveKeepingPrevious(FileSystem& files, const std::wstring& path,
                                     std::span<const std::uint8_t> bytes, AtomicSaveOptions options) {
  const std::wstring previous = path + L"-prev";
  options.backup_path = previous;
  const FileAttributesResult old_backup = files.GetAttributes(previous);
  // A read-only backup could not be replaced.
  if (old_backup.ok() && (old_backup.attributes & kFileAttributeReadOnly) != 0) {
    files.SetAttributes(previous, old_backup.attributes & ~kFileAttributeReadOnly);
  }
  const AtomicSaveResult saved = SaveFileAtomically(files, path, bytes, options);
  if (old_backup.ok()) {
    // The backup, the new one or the old one kept by a failed save, has the old attributes.
    files.SetAttributes(previous, old_backup.attributes);
  } else if (saved.ok() && !saved.backup_kept_old) {
    const FileAttributesResult now = files.GetAttributes(previous);
    if (now.ok()) files.SetAttributes(previous, now.attributes | kFileAttributeReadOnly);
  }
  return saved;
}

}  // namespace

AtomicSaveResult SaveSettingsFile(FileSystem& files, const std::wstring& path,
                                  std::span<const std::uint8_t> bytes, bool keep_previous) {
  const AtomicSaveOptions options{.backup_path = std::nullopt, .write_through = true};
  // Windows does not replace a read-only file. The attribute is cleared before the previous
  // version is copied aside, so that the copy can be moved and removed like any other; the new
  // file is a new file, without it; a save that fails gives it back.
  const FileAttributesResult current = files.GetAttributes(path);
  const bool read_only = current.ok() && (current.attributes & kFileAttributeReadOnly) != 0;
  if (read_only) files.SetAttributes(path, current.attributes & ~kFileAttributeReadOnly);
  const AtomicSaveResult saved = keep_previous ? SaveKeepingPrevious(files, path, bytes, options)
                                               : SaveFileAtomically(files, path, bytes, options);
  if (read_only && !saved.ok()) files.SetAttributes(path, current.attributes);
  return saved;
}

}  // namespace kelvane
