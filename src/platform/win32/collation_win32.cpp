/*
 * Case-insensitive comparison of wide strings under the user's default locale.
 */
#include "platform/win32/collation_win32.h"

#include <windows.h>

namespace kelvane::win32 {

std::optional<int> Win32Collation::CompareIgnoringCase(std::wstring_view a, std::wstring_view b) const {
  const int result = ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                                      static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  if (result == 0) return std::nullopt;
  // CSTR_LESS_THAN, CSTR_EQUAL and CSTR_GREATER_THAN are 1, 2 and 3, so subtracting CSTR_EQUAL
  // yields -1, 0 or 1.
  return result - CSTR_EQUAL;
}

}  // namespace kelvane::win32
