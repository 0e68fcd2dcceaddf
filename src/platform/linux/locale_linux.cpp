/*
 * Maps the core's locale calls onto Linux: code-page text is UTF-8, case folds one wide character
 * at a time through towlower, and local time comes from localtime_r.
 */
#include "platform/linux/locale_linux.h"

#include <time.h>

#include <cwctype>

#include "text/utf.h"

namespace kelvane::linux_host {

std::wstring LinuxLocale::FromCodePage(std::string_view text) const { return FromUtf8(text); }

std::string LinuxLocale::ToCodePage(std::wstring_view text) const {
  return ToUtf8(text);
}

bool LinuxLocale::SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) const {
  // Strings of different lengths never match, since characters are compared position by position.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<std::wint_t>(a[i])) != std::towlower(static_cast<std::wint_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::wstring LinuxLocale::LowerCase(std::wstring text) const {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
  return text;
}

CalendarTime LinuxLocale::LocalTime(std::chrono::system_clock::time_point time) const {
  using namespace std::chrono;
  // Whole seconds go to localtime_r and the rest becomes milliseconds; floor rounds down, so
  // 12.345 s past a minute gives tm_sec 12 and 345 ms, even before 1970.
  const time_t seconds = system_clock::to_time_t(time_point_cast<system_clock::duration>(floor<std::chrono::seconds>(time)));
  tm local{};
  ::localtime_r(&seconds, &local);
  const auto ms = duration_cast<milliseconds>(time - floor<std::chrono::seconds>(time)).count();
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
          static_cast<int>(ms)};
}

}  // namespace kelvane::linux_host
