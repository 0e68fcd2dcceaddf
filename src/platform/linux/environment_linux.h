#pragma once
#include "platform/environment.h"

namespace kelvane::linux_host {

// getenv, its UTF-8 value as UTF-16.
class LinuxEnvironment : public Environment {
 public:
  std::wstring Get(const std::wstring& name) const override;
};

}  // namespace kelvane::linux_host
