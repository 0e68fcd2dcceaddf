#pragma once
#include <string>

namespace kelvane {

// Process environment variables (GetEnvironmentVariableW). Unset and empty both read as "".
class Environment {
 public:
  virtual ~Environment() = default;
  virtual std::wstring Get(const std::wstring& name) const = 0;
};

}  // namespace kelvane
