#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kelvane {

// The argument list: the system's split of the command line when it succeeded, lengthened from
// the runtime's own (ANSI) arguments where those are more. Only element 0 is ever used.
std::vector<std::wstring> BuildArgumentList(const std::optional<std::vector<std::wstring>>& system_split,
                                            const std::vector<std::wstring>& runtime_arguments);

struct FileLocations {
  std::wstring configuration_file;
  std::wstring entries_file;
  std::wstring languages_folder;  // never ends in a separator
};

// Data files live in <app_data>\<exe stem>\<exe stem>.cfg/.vml, named after argument 0, or beside
// the program when the application-data folder is unknown; languages always beside the program.
// The program's place is its own file, `program_file` (the module's path): argument 0 is what
// was typed to start it, a bare name when it was started from a console through PATH or in its
// folder. Argument 0 stands in for it only when the module's path is unknown (empty).
FileLocations ComputeFileLocations(const std::wstring& argument0, const std::wstring& program_file,
                                   const std::wstring& app_data);

}  // namespace kelvane
