#pragma once
#include "platform/resources.h"

namespace kelvane::linux_host {

// The resources a Linux program carries: the built-in English document (type "Languages",
// name "ENGLISH"), compiled in from src/lang/English.xml.
class LinuxResources : public ProgramResources {
 public:
  std::vector<std::wstring> Names(const std::wstring& type) const override;
  std::optional<std::vector<std::uint8_t>> Load(const std::wstring& type,
                                                const std::wstring& name) const override;
};

}  // namespace kelvane::linux_host
