/*
 * Lets a chosen message through Windows' message filter to a window.
 */
#pragma once
#include "platform/message_filter.h"

namespace kelvane::win32 {

class Win32MessageFilter : public WindowMessageFilter {
 public:
  bool Allow(WindowHandle window, std::uint32_t message) override;
};

}  // namespace kelvane::win32
