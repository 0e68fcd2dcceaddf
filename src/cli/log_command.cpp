// kelvane log: the newest Start log, as it is.
#include "cli/commands.h"
#include "start/start_log.h"

namespace kelvane::cli {

// Prints the last name StartLogs returns as the latest start, with at most 64 << 20 bytes (64 MiB)
// read. An empty state folder or an empty log folder ends with exit 1.
int Log(Program& p) {
  if (p.state_folder.empty()) {
    p.Say("neither XDG_STATE_HOME nor HOME is set: no place for the logs");
    return kExitFailed;
  }
  const std::string logs = p.state_folder + "/Logs";
  const std::vector<std::wstring> names = StartLogs(p.files, FromUtf8(logs));
  if (names.empty()) {
    p.Say("no start has been logged yet (" + logs + ")");
    return kExitFailed;
  }
  const FileReadResult read = p.files.ReadFile(FromUtf8(logs + "/") + names.back(), std::size_t{64} << 20);
  if (!read.ok()) {
    p.Say("cannot read " + logs + "/" + ToUtf8(names.back()));
    return kExitFailed;
  }
  // The bytes go to the output stream unchanged, with no conversion or line translation.
  std::fwrite(read.bytes.data(), 1, read.bytes.size(), p.streams.out);
  return kExitDone;
}

}  // namespace kelvane::cli
