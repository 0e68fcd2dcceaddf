/*
 * Lists screen font names on Windows.
 */
#pragma once
#include "platform/fonts.h"

namespace kelvane::win32 {

class Win32Fonts : public Fonts {
 public:
  std::vector<std::wstring> ScreenFontNames() const override;
};

}  // namespace kelvane::win32
