#include "platform/win32/environment_win32.h"

#include <windows.h>

namespace kelvane::win32 {

std::wstring Win32Environment::Get(const std::wstring& name) const {
  // Ask the length first so that a value of any length is read whole.
  const DWORD size = ::GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD n = ::GetEnvironmentVariableW(name.c_str(), value.data(), size);
  if (n == 0 || n >= size) return {};
  value.resize(n);
  return value;
}

}  // namespace kelvane::win32
