/*
 * Locale services on Windows: number format, code-page conversion, case handling and local time.
 */
#pragma once
#include "platform/locale.h"

namespace kelvane::win32 {

class Win32Locale : public Locale {
 public:
  wchar_t DecimalSeparator() const override;
  std::wstring FromCodePage(std::string_view text) const override;
  std::string ToCodePage(std::wstring_view text) const override;
  bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) const override;
  std::wstring LowerCase(std::wstring text) const override;
  CalendarTime LocalTime(std::chrono::system_clock::time_point time) const override;
};

}  // namespace kelvane::win32
