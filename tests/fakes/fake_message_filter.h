#pragma once
#include <utility>
#include <vector>

#include "platform/message_filter.h"

namespace kelvane::fakes {

// Records every message a window was allowed to take from lower integrity levels.
struct FakeMessageFilter : WindowMessageFilter {
  std::vector<std::pair<WindowHandle, std::uint32_t>> allowed;
  bool Allow(WindowHandle window, std::uint32_t message) override {
    allowed.emplace_back(window, message);
    return true;
  }
  // The messages allowed on `window`, in order.
  std::vector<std::uint32_t> On(WindowHandle window) const {
    std::vector<std::uint32_t> messages;
    for (const auto& [w, m] : allowed) {
      if (w == window) messages.push_back(m);
    }
    return messages;
  }
};

}  // namespace kelvane::fakes
