#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace kelvane::fakes {

// Resources held in memory, in the order they were added. Types and names compare without
// regard to ASCII case and names are reported upper-cased, as Windows stores them.
class FakeResources : public ProgramResources {
 public:
  void Add(const std::wstring& type, const std::wstring& name, std::vector<std::uint8_t> bytes);
  // A resource that is listed but whose loading fails.
  void AddUnloadable(const std::wstring& type, const std::wstring& name);

  // Calls of Load, as "type/name".
  const std::vector<std::wstring>& loads() const { return loads_; }

  std::vector<std::wstring> Names(const std::wstring& type) const override;
  std::optional<std::vector<std::uint8_t>> Load(const std::wstring& type,
                                                const std::wstring& name) const override;

 private:
  struct Resource {
    std::wstring type;  // upper-cased
    std::wstring name;  // upper-cased
    std::optional<std::vector<std::uint8_t>> bytes;
  };
  std::vector<Resource> resources_;
  mutable std::vector<std::wstring> loads_;
};

}  // namespace kelvane::fakes
