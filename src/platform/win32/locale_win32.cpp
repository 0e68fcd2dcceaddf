/*
 * Answers locale questions with the user's default locale and the ANSI code page. Each text
 * conversion first asks for the needed length, then fills a string of exactly that length.
 */
#include "platform/win32/locale_win32.h"

#include <windows.h>

#include <cstdint>

namespace kelvane::win32 {

wchar_t Win32Locale::DecimalSeparator() const {
  wchar_t buffer[8] = {};
  // A result below 2 means the call failed or gave only the terminator, so "." is used instead.
  if (::GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8) < 2) return L'.';
  return buffer[0];
}

std::wstring Win32Locale::FromCodePage(std::string_view text) const {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  // Because the length is given explicitly, the count excludes any terminator. A failed conversion
  // gives empty text.
  const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), n);
  return wide;
}

std::string Win32Locale::ToCodePage(std::wstring_view text) const {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int n = ::WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string narrow(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.data(), size, narrow.data(), n, nullptr, nullptr);
  return narrow;
}

bool Win32Locale::SameTextIgnoringCase(const std::wstring& a, const std::wstring& b) const {
  return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                          static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::wstring Win32Locale::LowerCase(std::wstring text) const {
  if (!text.empty()) ::CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

CalendarTime Win32Locale::LocalTime(std::chrono::system_clock::time_point time) const {
  // FILETIME counts 100 ns steps from 1601; the system clock counts from 1970.
  constexpr std::int64_t kFrom1601 = 116'444'736'000'000'000;
  const std::int64_t steps =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
          time.time_since_epoch()).count() + kFrom1601;
  // FILETIME holds the 64-bit count as low and high 32-bit halves.
  FILETIME file{static_cast<DWORD>(steps & 0xFFFFFFFF), static_cast<DWORD>(steps >> 32)};
  SYSTEMTIME utc{}, local{};
  if (!::FileTimeToSystemTime(&file, &utc) || !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    // If either conversion fails, the UTC fields are returned instead; they are all zero if the
    // first conversion failed.
    local = utc;
  }
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
}

}  // namespace kelvane::win32
