#include "platform/qemu_version.h"

#include <cstdint>

namespace kelvane {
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

bool TakesAudioOption(const FileVersion& version) {
  // The development towards 7.1 is numbered 7.0.50 and up; -soundhw went during it.
  constexpr FileVersion kFirstDevelopmentOf71{7, 0, 50, 0};
  return version >= kFirstDevelopmentOf71;
}

}  // namespace kelvane
