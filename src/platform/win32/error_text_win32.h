/*
 * Declares the Windows lookup of system error message texts.
 */
#pragma once
#include "platform/error_text.h"

namespace kelvane::win32 {

class Win32ErrorTexts : public ErrorTexts {
 public:
  std::wstring Text(std::uint32_t code) const override;
};

}  // namespace kelvane::win32
