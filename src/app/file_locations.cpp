#include "app/file_locations.h"

namespace kelvane {
namespace {

std::size_t NameStart(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? 0 : slash + 1;
}

// Index of the extension's dot within the file name, or npos.
std::size_t ExtensionDot(const std::wstring& path) {
  const std::size_t dot = path.rfind(L'.');
  return dot == std::wstring::npos || dot < NameStart(path) ? std::wstring::npos : dot;
}

std::wstring ChangeExtension(const std::wstring& path, const std::wstring& extension) {
  return path.substr(0, std::min(ExtensionDot(path), path.size())) + extension;
}

}  // namespace

std::vector<std::wstring> BuildArgumentList(const std::optional<std::vector<std::wstring>>& system_split,
                                            const std::vector<std::wstring>& runtime_arguments) {
  std::vector<std::wstring> list{L""};
  long long remembered = -1;
  if (system_split && !system_split->empty()) {
    list = *system_split;
    remembered = static_cast<long long>(system_split->size()) - 1;
  }
  const long long runtime_count = static_cast<long long>(runtime_arguments.size()) - 1;
  if (runtime_count > remembered) {
    list.resize(static_cast<std::size_t>(runtime_count + 1));
    for (long long i = remembered + 1; i <= runtime_count; ++i) list[i] = runtime_arguments[i];
  }
  return list;
}

FileLocations ComputeFileLocations(const std::wstring& argument0, const std::wstring& app_data) {
  const std::wstring file_name = argument0.substr(NameStart(argument0));
  std::wstring base = argument0;
  if (!app_data.empty()) {
    const std::wstring stem = file_name.substr(0, std::min(ExtensionDot(file_name), file_name.size()));
    base = app_data + L"\\" + stem + L"\\" + file_name;
  }
  FileLocations locations;
  locations.configuration_file = ChangeExtension(base, L".cfg");
  locations.entries_file = ChangeExtension(base, L".vml");
  locations.languages_folder = argument0.substr(0, NameStart(argument0)) + L"Languages";
  return locations;
}

}  // namespace kelvane
