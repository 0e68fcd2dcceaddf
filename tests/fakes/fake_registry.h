#pragma once
#include <map>
#include <string>
#include <utility>

#include "platform/registry.h"

namespace kelvane::fakes {

// Values of HKEY_LOCAL_MACHINE as a test sets them; a value not set is missing
// (ERROR_FILE_NOT_FOUND), and any value can be made to fail with another code.
class FakeMachineRegistry : public MachineRegistry {
 public:
  static constexpr std::uint32_t kErrorFileNotFound = 2;

  void Set(const std::wstring& subkey, const std::wstring& value, std::vector<std::wstring> strings) {
    values_[{subkey, value}] = {0, std::move(strings)};
  }
  void Fail(const std::wstring& subkey, const std::wstring& value, std::uint32_t error) {
    values_[{subkey, value}] = {error, {}};
  }

  RegistryStrings Strings(const std::wstring& subkey, const std::wstring& value) override {
    const auto it = values_.find({subkey, value});
    if (it == values_.end()) return {kErrorFileNotFound, {}};
    return it->second;
  }

 private:
  std::map<std::pair<std::wstring, std::wstring>, RegistryStrings> values_;
};

}  // namespace kelvane::fakes
