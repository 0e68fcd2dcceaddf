#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kelvane {

// The strings of a registry value: one for REG_SZ, each of a REG_MULTI_SZ's. `error` is 0 or the
// Windows code of the read (ERROR_FILE_NOT_FOUND when the key or the value is missing).
struct RegistryStrings {
  std::uint32_t error = 0;
  std::vector<std::wstring> strings;
  bool ok() const { return error == 0; }
};

// Reads values of HKEY_LOCAL_MACHINE (RegGetValueW with RRF_RT_REG_SZ | RRF_RT_REG_MULTI_SZ; a
// value of another type gives ERROR_UNSUPPORTED_TYPE).
class MachineRegistry {
 public:
  virtual ~MachineRegistry() = default;
  virtual RegistryStrings Strings(const std::wstring& subkey, const std::wstring& value) = 0;
};

}  // namespace kelvane
