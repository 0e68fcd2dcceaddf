#pragma once
#include <cstdint>

#include "platform/window_handle.h"

namespace kelvane {

// Which messages a window takes from programs of a lower integrity level. Run as administrator,
// the program gets no files dropped from Explorer (not elevated) on a window unless the window
// allows the drop's messages.
class WindowMessageFilter {
 public:
  virtual ~WindowMessageFilter() = default;
  // ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW). False when the call failed or
  // the system has no such filter (before Windows 7).
  virtual bool Allow(WindowHandle window, std::uint32_t message) = 0;
};

}  // namespace kelvane
