#pragma once
// The two steps that both data files take when they save, with their error boxes.
#include <string>
#include <string_view>

#include "platform/window_handle.h"
#include "store/store_services.h"

namespace kelvane {

// With `create_folder`, creates the folder of `path` and its missing parents. False when the
// folder is still missing afterwards; CantCreate has then been shown unless `dont_warn`.
bool EnsureDataFolder(const StoreServices& s, const std::wstring& path, bool create_folder,
                      bool dont_warn, WindowHandle owner);

// Writes `text` as the whole file. False on failure; CantCreateOrOpen or CantWrite has then
// been shown unless `dont_warn`.
bool WriteDataFileWarning(const StoreServices& s, const std::wstring& path,
                          std::wstring_view text, bool dont_warn, WindowHandle owner);

}  // namespace kelvane
