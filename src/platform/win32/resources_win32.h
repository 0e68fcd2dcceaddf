#pragma once
#include "platform/resources.h"

namespace kelvane::win32 {

// Resources of the running executable (the module of GetModuleHandleW(nullptr)).
class Win32ProgramResources : public ProgramResources {
 public:
  std::vector<std::wstring> Names(const std::wstring& type) const override;
  std::optional<std::vector<std::uint8_t>> Load(const std::wstring& type,
                                                const std::wstring& name) const override;
};

}  // namespace kelvane::win32
