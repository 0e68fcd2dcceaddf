#pragma once
#include "platform/instance_mapping.h"
#include "platform/win32/unique_handle.h"

namespace kelvane::win32 {

class Win32InstanceMapping : public InstanceMapping {
 public:
  MappingOutcome Create(const std::string& name) override;

 private:
  UniqueHandleNull mapping_;  // held until the process ends: it is what other instances see
};

}  // namespace kelvane::win32
