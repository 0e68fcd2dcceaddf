#pragma once
// The active swap areas, as /proc/swaps lists them.
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::linux_host {

struct SwapArea {
  std::string path;  // "/dev/sda3", "/dev/dm-1" or a file ("/swapfile")
  bool partition = false;  // a block device, not a file
  friend bool operator==(const SwapArea&, const SwapArea&) = default;
};

// The areas of a /proc/swaps text, after its header line; a line without a path and a type is
// skipped. Escapes in the path are decoded.
std::vector<SwapArea> ParseSwaps(std::string_view text);

}  // namespace kelvane::linux_host
