#include "platform/linux/file_version_linux.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/linux/processes_linux.h"
#include "text/utf.h"

namespace kelvane::linux_host {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at `i` (which moves past it); nothing without digits or above 65535.
std::optional<std::uint16_t> NumberAt(std::string_view text, std::size_t& i) {
  if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
  unsigned value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
    if (value > 65535) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<FileVersion> ParseReportedVersion(std::string_view text) {
  constexpr std::string_view kWord = "version ";
  const std::size_t found = text.find(kWord);
  if (found == std::string_view::npos) return std::nullopt;
  std::size_t i = found + kWord.size();
  std::uint16_t parts[4] = {};
  for (int n = 0; n < 4; ++n) {
    const auto number = NumberAt(text, i);
    if (!number) {
      if (n == 0) return std::nullopt;
      break;
    }
    parts[n] = *number;
    if (i + 1 >= text.size() || text[i] != '.' || !IsDigit(text[i + 1])) break;
    ++i;
  }
  return FileVersion{parts[0], parts[1], parts[2], parts[3]};
}

std::optional<FileVersion> LinuxFileVersions::Read(const std::wstring& path) const {
  const std::string program = ToUtf8(path);
  struct stat st{};
  if (program.empty() || ::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::access(program.c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  const ProgramOutput reported = RunForOutput({program, "--version"}, std::chrono::seconds(10));
  if (!reported.ok) return std::nullopt;
  return ParseReportedVersion(reported.output);
}

}  // namespace kelvane::linux_host
