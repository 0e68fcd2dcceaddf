#pragma once
#include <string>

#include "platform/locale.h"

namespace kelvane::fakes {

// A system whose code page is Latin-1 (characters above U+00FF become '?') and whose decimal
// separator is chosen by the test ('.' unless set), in the time zone UTC. Case is ignored for ASCII and Latin-1
// letters, and so is lower-casing.
class FakeLocale : public Locale {
 public:
  void SetDecimalSeparator(wchar_t separator) { separator_ = separator; }

  wchar_t DecimalSeparator() const override { return separator_; }
  std::wstring FromCodePage(std::string_view text) const override;
  std::string ToCodePage(std::wstring_view text) const override;
  bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) const override;
  std::wstring LowerCase(std::wstring text) const override;
  CalendarTime LocalTime(std::chrono::system_clock::time_point time) const override;

 private:
  wchar_t separator_ = L'.';
};

}  // namespace kelvane::fakes
