#include "vbox/settings_file_save.h"

#include "platform/file_system.h"

namespace kelvane {

AtomicSaveResult SaveSettingsFile(FileSystem& files, const std::wstring& path,
                                  std::span<const std::uint8_t> bytes, bool keep_previous) {
  AtomicSaveOptions options{.backup_path = std::nullopt, .write_through = true};
  if (!keep_previous) return SaveFileAtomically(files, path, bytes, options);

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

}  // namespace kelvane
