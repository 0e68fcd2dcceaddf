#pragma once
#include <string>
#include <vector>

#include "lang/language.h"
#include "platform/internet.h"
#include "platform/message_box.h"

namespace kelvane {

// A page counts as reachable only when its first read brings this many bytes.
inline constexpr std::size_t kPageProbeBytes = 1024;

// Opens the first reachable address of `addresses` in the browser. Without a connection, or
// when no address could be opened, a warning (NoInternet, NoHelp) owned by `owner` says so.
// True when a page was opened.
bool OpenWebPage(WindowHandle owner, const std::vector<std::wstring>& addresses,
                 Internet& internet, MessageBoxes& boxes, const Language& language);

}  // namespace kelvane
