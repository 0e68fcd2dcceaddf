/*
 * Prepares the folder of a data file before a save, turning a folder that cannot be created into
 * false and, unless silenced, a message box.
 */
#include "store/data_file_save.h"

#include "lang/messages.h"
#include "store/data_file.h"
#include "text/paths.h"

namespace kelvane {

bool EnsureDataFolder(const StoreServices& s, const std::wstring& path, bool create_folder,
                      bool dont_warn, WindowHandle owner) {
  if (!create_folder) return true;
  const std::wstring folder = FolderOf(path, kBackslash);
  if (folder.empty() || ForceDirectories(s.files, folder)) return true;
  if (!dont_warn) Tell(s.boxes, s.language, Msg::CantCreate, {folder}, owner);
  return false;
}

}  // namespace kelvane
