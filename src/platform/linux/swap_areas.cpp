#include "platform/linux/swap_areas.h"

#include <utility>

#include "platform/linux/mount_table.h"

namespace kelvane::linux_host {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next field of a line separated by blanks and tabs; empty at its end.
std::string_view NextField(std::string_view& line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string_view field = line.substr(start, end - start);
  line.remove_prefix(end);
  return field;
}

}  // namespace

std::vector<SwapArea> ParseSwaps(std::string_view text) {
  std::vector<SwapArea> areas;
  bool header = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (std::exchange(header, false)) continue;  // "Filename  Type  Size  Used  Priority"
    const std::string_view path = NextField(line);
    const std::string_view type = NextField(line);
    if (path.empty() || type.empty()) continue;
    areas.push_back({Unescape(path), type == "partition"});
  }
  return areas;
}

}  // namespace kelvane::linux_host
