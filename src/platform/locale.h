#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace kelvane {

// A date and time as a calendar and a clock on the wall show it.
struct CalendarTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
};

// The user's regional settings and the system code page (the ANSI code page).
class Locale {
 public:
  virtual ~Locale() = default;
  // The decimal separator of the user's number format (GetLocaleInfoW LOCALE_SDECIMAL).
  virtual wchar_t DecimalSeparator() const = 0;
  // 8-bit text in the system code page to wide (MultiByteToWideChar CP_ACP).
  virtual std::wstring FromCodePage(std::string_view text) const = 0;
  // Wide text to the system code page (WideCharToMultiByte CP_ACP, the system's default
  // character for what the code page lacks).
  virtual std::string ToCodePage(std::wstring_view text) const = 0;
  // The two texts are equal without regard to case, by the user's locale
  // (CompareStringW NORM_IGNORECASE).
  virtual bool SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) const = 0;
  // The text with every character lower-cased by the system (CharLowerBuffW).
  virtual std::wstring LowerCase(std::wstring text) const = 0;
  // `time` in the user's time zone (SystemTimeToTzSpecificLocalTime).
  virtual CalendarTime LocalTime(std::chrono::system_clock::time_point time) const = 0;
};

}  // namespace kelvane
