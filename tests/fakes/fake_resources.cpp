/*
 * Keeps resources with upper-cased type and name so that matching ignores ASCII case. Names lists
 * matches in the order they were added, duplicates included. Load records each call before
 * searching, so misses are recorded too.
 */
#include "fakes/fake_resources.h"

namespace kelvane::fakes {
namespace {

std::wstring Upper(std::wstring s) {
  for (wchar_t& c : s) {
    // Only a to z change; other characters, including non-ASCII letters, pass through as they are.
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return s;
}

}  // namespace

void FakeResources::Add(const std::wstring& type, const std::wstring& name,
                        std::vector<std::uint8_t> bytes) {
  resources_.push_back({Upper(type), Upper(name), std::move(bytes)});
}

void FakeResources::AddUnloadable(const std::wstring& type, const std::wstring& name) {
  resources_.push_back({Upper(type), Upper(name), std::nullopt});
}

std::vector<std::wstring> FakeResources::Names(const std::wstring& type) const {
  std::vector<std::wstring> names;
  for (const Resource& r : resources_) {
    if (r.type == Upper(type)) names.push_back(r.name);
  }
  return names;
}

std::optional<std::vector<std::uint8_t>> FakeResources::Load(const std::wstring& type,
                                                             const std::wstring& name) const {
  // Recorded as the caller spelled it, not upper-cased.
  loads_.push_back(type + L"/" + name);
  for (const Resource& r : resources_) {
    // The first match in add order wins; an unloadable entry returns nullopt, just as a missing
    // one does.
    if (r.type == Upper(type) && r.name == Upper(name)) return r.bytes;
  }
  return std::nullopt;
}

}  // namespace kelvane::fakes
