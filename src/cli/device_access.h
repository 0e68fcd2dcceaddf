#pragma once
// The check before a Start unmounts anything: every drive and image the QEMU line will open
// must open for this user as QEMU opens it, or the Start would unmount the partitions only to
// have QEMU fail with "Permission denied".
#include <functional>
#include <optional>
#include <string>

namespace kelvane::cli {

struct LineFile {
  std::string path;
  std::string what;  // "the drive \"Acme Flash, 14.9 GB\"", "the disk image"
  bool write = false;
  bool drive = false;  // a device file: a refusal is about root and the disk group
};

// Opens `path` with `flags` and closes it again: 0, or the errno.
using OpenFile = std::function<int(const std::string& path, int flags)>;
int OpenAndClose(const std::string& path, int flags);

// Why `file` cannot be opened (for reading and writing when it is written), in words that say
// what to do; nothing when it opens.
std::optional<std::string> OpenRefusal(const LineFile& file, const OpenFile& open);

}  // namespace kelvane::cli
