#pragma once
#include "platform/locale.h"

namespace kelvane::linux_host {

// A Linux system's "code page" is UTF-8: drive names and paths are UTF-8 bytes. Numbers use
// the decimal point (the command does not follow LC_NUMERIC, so its files read the same
// whatever the terminal's locale).
class LinuxLocale : public Locale {
 public:
  wchar_t DecimalSeparator() const override { return L'.'; }
  std::wstring FromCodePage(std::string_view text) const override;
  std::string ToCodePage(std::wstring_view text) const override;
  // Compares after towlower on each character.
  bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) const override;
  // towlower on each character.
  std::wstring LowerCase(std::wstring text) const override;
  // localtime_r.
  CalendarTime LocalTime(std::chrono::system_clock::time_point time) const override;
};

}  // namespace kelvane::linux_host
