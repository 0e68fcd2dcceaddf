/*
 * Gets a program's version by running it with --version and parsing what it prints to standard
 * output.
 */
#include "platform/linux/file_version_linux.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/linux/processes_linux.h"
#include "platform/qemu_version.h"
#include "text/utf.h"

namespace kelvane::linux_host {

std::optional<FileVersion> LinuxFileVersions::Read(const std::wstring& path) const {
  const std::string program = ToUtf8(path);
  struct stat st{};
  // Only an existing regular file that this process may execute is run; an empty path or anything
  // else has no version.
  if (program.empty() || ::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::access(program.c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  const ProgramOutput reported = RunForOutput({program, "--version"}, std::chrono::seconds(10));
  if (!reported.ok) return std::nullopt;
  return ParseReportedVersion(reported.output);
}

}  // namespace kelvane::linux_host
