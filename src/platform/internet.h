#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "platform/window_handle.h"

namespace kelvane {

// Web pages: the connectivity check, a probe of a page's first bytes and the browser.
class Internet {
 public:
  virtual ~Internet() = default;
  // InternetGetConnectedState.
  virtual bool IsConnected() const = 0;
  // InternetOpenW (agent, the system's proxy configuration), InternetOpenUrlW with a forced
  // reload, then InternetReadFile until `limit` bytes or the end of the page; both handles are
  // closed. The number of bytes read; nothing when a handle could not be opened.
  virtual std::optional<std::size_t> ReadPageStart(const std::wstring& agent,
                                                   const std::wstring& address,
                                                   std::size_t limit) = 0;
  // ShellExecuteW(owner, "open", address, SW_SHOWNORMAL); true when it reports success (> 32).
  virtual bool OpenInBrowser(WindowHandle owner, const std::wstring& address) = 0;
};

}  // namespace kelvane
