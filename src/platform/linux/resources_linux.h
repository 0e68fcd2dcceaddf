#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources.h"

namespace kelvane::linux_host {

// One resource compiled into the program; its bytes live as long as the program.
struct EmbeddedResource {
  std::wstring type;
  std::wstring name;
  std::span<const std::uint8_t> bytes;
};

// The resources a Linux program carries: the ones it is given (the command gives the built-in
// English document, type "Languages", name "ENGLISH"). Types and names match without regard to
// ASCII case, as Windows matches them.
class LinuxResources : public ProgramResources {
 public:
  explicit LinuxResources(std::vector<EmbeddedResource> resources) : resources_(std::move(resources)) {}

  std::vector<std::wstring> Names(const std::wstring& type) const override;
  std::optional<std::vector<std::uint8_t>> Load(const std::wstring& type,
                                                const std::wstring& name) const override;

 private:
  std::vector<EmbeddedResource> resources_;
};

}  // namespace kelvane::linux_host
