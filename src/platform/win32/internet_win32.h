/*
 * Internet access on Windows: connection state, reading the start of a page, and opening an
 * address in the browser.
 */
#pragma once
#include "platform/internet.h"

namespace kelvane::win32 {

class Win32Internet : public Internet {
 public:
  bool IsConnected() const override;
  std::optional<std::size_t> ReadPageStart(const std::wstring& agent, const std::wstring& address,
                                           std::size_t limit) override;
  bool OpenInBrowser(WindowHandle owner, const std::wstring& address) override;
};

}  // namespace kelvane::win32
