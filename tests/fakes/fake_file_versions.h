#pragma once
#include <map>
#include <string>

#include "platform/file_version.h"

namespace kelvane::fakes {

// Version resources by path (compared as given); a path without one has no version resource.
class FakeFileVersions : public FileVersions {
 public:
  void Set(const std::wstring& path, FileVersion version) { versions_[path] = version; }
  std::optional<FileVersion> Read(const std::wstring& path) const override {
    const auto it = versions_.find(path);
    if (it == versions_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::wstring, FileVersion> versions_;
};

}  // namespace kelvane::fakes
