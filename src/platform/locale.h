#pragma once
#include <string>
#include <string_view>

namespace kelvane {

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
};

}  // namespace kelvane
