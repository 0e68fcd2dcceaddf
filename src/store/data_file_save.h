#pragma once
// The folder step that both data files take when they save, with its error box.
#include <string>

#include "platform/window_handle.h"
#include "store/store_services.h"

namespace kelvane {

// With `create_folder`, creates the folder of `path` and its missing parents. False when the
// folder is still missing afterwards; CantCreate has then been shown unless `dont_warn`.
bool EnsureDataFolder(const StoreServices& s, const std::wstring& path, bool create_folder,
                      bool dont_warn, WindowHandle owner);

}  // namespace kelvane
