#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// The resources built into the program's own executable, by type and name (both compared
// without regard to ASCII case, as Windows does; names come back upper-cased as stored).
class ProgramResources {
 public:
  virtual ~ProgramResources() = default;
  // Names of every resource of `type`, in resource order (EnumResourceNamesW). A numbered
  // resource is named "#" followed by its number.
  virtual std::vector<std::wstring> Names(const std::wstring& type) const = 0;
  // The bytes of one resource (FindResourceW, LoadResource, LockResource), or nothing when it
  // does not exist or cannot be loaded.
  virtual std::optional<std::vector<std::uint8_t>> Load(const std::wstring& type,
                                                        const std::wstring& name) const = 0;
};

}  // namespace kelvane
