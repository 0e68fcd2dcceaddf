/*
 * Declares the Windows collation comparing wide strings ignoring case.
 */
#pragma once
#include "platform/collation.h"

namespace kelvane::win32 {

class Win32Collation : public Collation {
 public:
  std::optional<int> CompareIgnoringCase(std::wstring_view a, std::wstring_view b) const override;
};

}  // namespace kelvane::win32
