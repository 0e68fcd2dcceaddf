#pragma once
#include "platform/error_text.h"

namespace kelvane::fakes {

// "System error <code>." for every code, so tests can see which code reached the text.
class FakeErrorTexts : public ErrorTexts {
 public:
  std::wstring Text(std::uint32_t code) const override {
    return L"System error " + std::to_wstring(code) + L".";
  }
};

}  // namespace kelvane::fakes
