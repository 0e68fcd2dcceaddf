/*
 * Serves resources from a list given at construction. Names collects every matching name of a type
 * in list order, duplicates kept, and Load returns a copy of the bytes of the first entry matching
 * both type and name.
 */
#include "platform/linux/resources_linux.h"

#include <cwctype>

namespace kelvane::linux_host {
namespace {

bool SameIgnoringAsciiCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Each character is compared through towupper, so "languages" matches "Languages".
    if (std::towupper(static_cast<std::wint_t>(a[i])) != std::towupper(static_cast<std::wint_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::wstring> LinuxResources::Names(const std::wstring& type) const {
  std::vector<std::wstring> names;
  for (const EmbeddedResource& r : resources_) {
    if (SameIgnoringAsciiCase(r.type, type)) names.push_back(r.name);
  }
  return names;
}

std::optional<std::vector<std::uint8_t>> LinuxResources::Load(const std::wstring& type,
                                                              const std::wstring& name) const {
  for (const EmbeddedResource& r : resources_) {
    if (SameIgnoringAsciiCase(r.type, type) && SameIgnoringAsciiCase(r.name, name)) {
      return std::vector<std::uint8_t>(r.bytes.begin(), r.bytes.end());
    }
  }
  // Reached when no entry matched in both type and name.
  return std::nullopt;
}

}  // namespace kelvane::linux_host
