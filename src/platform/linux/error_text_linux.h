#pragma once
#include "platform/error_text.h"

namespace kelvane::linux_host {

// The system's text for the errno a code stands for (strerror); "Error <code>" for a code
// that stands for none.
class LinuxErrorTexts : public ErrorTexts {
 public:
  std::wstring Text(std::uint32_t code) const override;
};

}  // namespace kelvane::linux_host
