/*
 * Reads a string value under HKEY_LOCAL_MACHINE into a list of strings. A REG_SZ value gives one
 * string and a REG_MULTI_SZ value gives its split parts. A failing status is returned in `error`
 * with no strings.
 */
#include "platform/win32/registry_win32.h"

#include <windows.h>

#include "text/multi_string.h"

namespace kelvane::win32 {

RegistryStrings Win32MachineRegistry::Strings(const std::wstring& subkey, const std::wstring& value) {
  RegistryStrings result;
  // The first try has room for MAX_PATH characters; larger values are handled by the retry loop.
  std::vector<wchar_t> buffer(MAX_PATH, L'\0');
  // The value may grow between the two calls: ask again then.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    const LSTATUS status =
        ::RegGetValueW(HKEY_LOCAL_MACHINE, subkey.c_str(), value.c_str(),
                       RRF_RT_REG_SZ | RRF_RT_REG_MULTI_SZ, &type, buffer.data(), &bytes);
    if (status == ERROR_MORE_DATA) {
      // On ERROR_MORE_DATA, `bytes` holds the size needed, so 600 bytes gives 302 characters: the
      // value plus two spare characters.
      buffer.assign(bytes / sizeof(wchar_t) + 2, L'\0');
      continue;
    }
    if (status != ERROR_SUCCESS) {
      result.error = static_cast<std::uint32_t>(status);
      return result;
    }
    // `bytes` now counts what was written, including any terminating NULs.
    const std::size_t chars = bytes / sizeof(wchar_t);
    if (type == REG_SZ) {
      std::wstring text(buffer.data(), chars);
      // Cuts at the first NUL, so a terminator counted in `bytes` does not stay in the string.
      text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
      result.strings.push_back(std::move(text));
    } else {
      result.strings = SplitMultiString({buffer.data(), chars});
    }
    return result;
  }
  // Four ERROR_MORE_DATA answers in a row are reported as that error.
  result.error = ERROR_MORE_DATA;
  return result;
}

}  // namespace kelvane::win32
