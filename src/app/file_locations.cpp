/*
 * Builds the argument list and the paths of the configuration file, entries file and languages
 * folder from the arguments, the module path and the application-data folder.
 */
#include "app/file_locations.h"

#include "text/paths.h"

namespace kelvane {

std::vector<std::wstring> BuildArgumentList(const std::optional<std::vector<std::wstring>>& system_split,
                                            const std::vector<std::wstring>& runtime_arguments) {
  std::vector<std::wstring> list{L""};
  long long remembered = -1;
  if (system_split && !system_split->empty()) {
    list = *system_split;
    // remembered is the last index the system split filled, and only higher runtime indices are
    // copied: a 1-element split with 3 runtime arguments takes elements 1 and 2 from the runtime.
    remembered = static_cast<long long>(system_split->size()) - 1;
  }
  const long long runtime_count = static_cast<long long>(runtime_arguments.size()) - 1;
  if (runtime_count > remembered) {
    list.resize(static_cast<std::size_t>(runtime_count + 1));
    for (long long i = remembered + 1; i <= runtime_count; ++i) list[i] = runtime_arguments[i];
  }
  return list;
}

FileLocations ComputeFileLocations(const std::wstring& argument0, const std::wstring& program_file,
                                   const std::wstring& app_data) {
  const std::wstring& program = program_file.empty() ? argument0 : program_file;
  const std::wstring file_name = FileNameOf(argument0, kSlashesOrColon);
  std::wstring base = program;
  // With an application-data folder, the files go in a folder named after argument 0's stem, and
  // the extension is then replaced, so kelvane.exe yields kelvane.cfg and kelvane.vml.
  if (!app_data.empty()) base = JoinPath(app_data, StemOf(file_name, kSlashesOrColon), file_name);
  FileLocations locations;
  locations.configuration_file = WithoutExtension(base, kSlashesOrColon) + L".cfg";
  locations.entries_file = WithoutExtension(base, kSlashesOrColon) + L".vml";
  locations.languages_folder = FolderWithSeparatorOf(program, kSlashesOrColon) + L"Languages";
  return locations;
}

}  // namespace kelvane
