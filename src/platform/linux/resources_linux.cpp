#include "platform/linux/resources_linux.h"

#include <cwctype>
#include <span>

#include "lang/language.h"

namespace kelvane::linux_host {

// Generated from src/lang/English.xml by embed_file.cmake.
extern const std::uint8_t kEnglishDocument[];
extern const std::size_t kEnglishDocumentSize;

namespace {

bool SameIgnoringAsciiCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(static_cast<std::wint_t>(a[i])) != std::towupper(static_cast<std::wint_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::wstring> LinuxResources::Names(const std::wstring& type) const {
  if (!SameIgnoringAsciiCase(type, kLanguageResourceType)) return {};
  return {kEnglishLanguage};
}

std::optional<std::vector<std::uint8_t>> LinuxResources::Load(const std::wstring& type,
                                                              const std::wstring& name) const {
  if (!SameIgnoringAsciiCase(type, kLanguageResourceType) ||
      !SameIgnoringAsciiCase(name, kEnglishLanguage)) {
    return std::nullopt;
  }
  const std::span<const std::uint8_t> bytes(kEnglishDocument, kEnglishDocumentSize);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace kelvane::linux_host
