/*
 * Makes a GUID with CoCreateGuid and copies its fields into the platform-neutral Guid; gives
 * nullopt on failure.
 */
#include "platform/win32/guid_win32.h"

#include <objbase.h>

#include <algorithm>

namespace kelvane::win32 {

std::optional<Guid> Win32GuidGenerator::NewGuid() {
  GUID g{};
  if (FAILED(::CoCreateGuid(&g))) return std::nullopt;
  Guid result{g.Data1, g.Data2, g.Data3, {}};
  std::copy(std::begin(g.Data4), std::end(g.Data4), result.data4.begin());
  return result;
}

}  // namespace kelvane::win32
