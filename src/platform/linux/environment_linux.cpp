/*
 * Reads variables through getenv, with the name in UTF-8 and the value converted back. An unset
 * variable reads as empty.
 */
#include "platform/linux/environment_linux.h"

#include <cstdlib>

#include "text/utf.h"

namespace kelvane::linux_host {

std::wstring LinuxEnvironment::Get(const std::wstring& name) const {
  const char* value = std::getenv(ToUtf8(name).c_str());
  return value ? FromUtf8(value) : std::wstring();
}

}  // namespace kelvane::linux_host
