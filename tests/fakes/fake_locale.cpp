/*
 * Treats the code page as Latin-1, mapping each byte to the character of the same number and back,
 * and folds case only for ASCII and Latin-1 letters, one character at a time.
 */
#include "fakes/fake_locale.h"

namespace kelvane::fakes {
namespace {

wchar_t Upper(wchar_t c) {
  // Latin-1 small letters from 0xE0 to 0xFE sit 32 above their capitals; 0xF7 is left out as it is
  // no letter, and 0xFF is left alone.
  if ((c >= L'a' && c <= L'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
    return static_cast<wchar_t>(c - 32);
  }
  return c;
}

wchar_t Lower(wchar_t c) {
  if ((c >= L'A' && c <= L'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
    return static_cast<wchar_t>(c + 32);
  }
  return c;
}

}  // namespace

std::wstring FakeLocale::FromCodePage(std::string_view text) const {
  std::wstring wide(text.size(), L'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
  }
  return wide;
}

std::string FakeLocale::ToCodePage(std::wstring_view text) const {
  std::string narrow(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Anything above 0xFF has no byte here, so it becomes '?' and the length stays the same.
    narrow[i] = static_cast<char>(text[i] <= 0xFF ? text[i] : L'?');
  }
  return narrow;
}

bool FakeLocale::SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) const {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Comparing through Upper makes 0xE9 and 0xC9 match; strings of different length never match.
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

std::wstring FakeLocale::LowerCase(std::wstring text) const {
  for (wchar_t& c : text) c = Lower(c);
  return text;
}

CalendarTime FakeLocale::LocalTime(std::chrono::system_clock::time_point time) const {
  using namespace std::chrono;
  // The time is taken as UTC: whole days give the date, and the rest of the day, cut to
  // milliseconds, gives the clock fields.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{duration_cast<milliseconds>(time - day)};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
          static_cast<int>(clock.subseconds().count())};
}

}  // namespace kelvane::fakes
