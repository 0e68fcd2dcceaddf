/*
 * Reads machine-wide registry strings through the Win32 registry API.
 */
#pragma once
#include "platform/registry.h"

namespace kelvane::win32 {

class Win32MachineRegistry : public MachineRegistry {
 public:
  RegistryStrings Strings(const std::wstring& subkey, const std::wstring& value) override;
};

}  // namespace kelvane::win32
