#pragma once
#include <cstdint>
#include <string>

namespace kelvane {

// The system's own message text for a Windows error code (FormatMessage), as shown after
// "System message: ". The fake returns a recognisable text per code.
class ErrorTexts {
 public:
  virtual ~ErrorTexts() = default;
  virtual std::wstring Text(std::uint32_t code) const = 0;
};

}  // namespace kelvane
