/*
 * Reads mountinfo text into MountEntry rows and turns an entry's options back into what mount(2)
 * takes. Lines and fields are split on single separators, and path fields lose the kernel's octal
 * escapes. Options named in kFlags become MS_ bits, while the file system's other options pass on
 * as data.
 */
#include "platform/linux/mount_table.h"

#include <sys/mount.h>

#include <array>
#include <utility>

namespace kelvane::linux_host {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Looping while start equals the size keeps a trailing empty part: "a,b," gives "a", "b" and "",
  // and an empty text gives one empty part.
  while (start <= text.size()) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      break;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a backslash followed by three octal digits is decoded, so "\040" is 4*8 = 32, a blank;
    // a lone backslash is copied as is.
    if (text[i] == '\\' && i + 3 < text.size() && IsOctal(text[i + 1]) && IsOctal(text[i + 2]) &&
        IsOctal(text[i + 3])) {
      out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

// Options that are mount(2) flags; the rest belongs to the file system.
constexpr std::array<std::pair<std::string_view, unsigned long>, 14> kFlags = {{
    {"ro", MS_RDONLY},
    {"rw", 0},
    {"nosuid", MS_NOSUID},
    {"nodev", MS_NODEV},
    {"noexec", MS_NOEXEC},
    {"sync", MS_SYNCHRONOUS},
    {"dirsync", MS_DIRSYNC},
    {"mand", MS_MANDLOCK},
    {"noatime", MS_NOATIME},
    {"nodiratime", MS_NODIRATIME},
    {"relatime", MS_RELATIME},
    {"strictatime", MS_STRICTATIME},
    {"lazytime", MS_LAZYTIME},
    {"silent", MS_SILENT},
}};

// The flag of an option; false when it is none of them.
bool FlagOf(std::string_view option, unsigned long& flag) {
  for (const auto& [name, value] : kFlags) {
    if (option == name) {
      flag = value;
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
  std::vector<MountEntry> entries;
  for (std::string_view line : Split(text, '\n')) {
    if (line.empty()) continue;
    const std::vector<std::string_view> fields = Split(line, ' ');
    // id, parent, major:minor, root, mount point, options, optional fields..., "-", type,
    // source, super options.
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-") ++dash;
    // The "-" is searched for from field 6 on, past the optional fields; the type and source must
    // follow it, while the super options may be missing.
    if (dash + 2 >= fields.size()) continue;  // no "-", type and source
    MountEntry entry;
    entry.device_number = std::string(fields[2]);
    entry.root = Unescape(fields[3]);
    entry.mount_point = Unescape(fields[4]);
    entry.mount_options = std::string(fields[5]);
    entry.fs_type = Unescape(fields[dash + 1]);
    entry.source = Unescape(fields[dash + 2]);
    if (dash + 3 < fields.size()) entry.super_options = std::string(fields[dash + 3]);
    entries.push_back(std::move(entry));
  }
  return entries;
}

MountRequest MountRequestFor(const MountEntry& entry) {
  MountRequest request;
  // The mount's own options give only flags; other names are dropped.
  for (std::string_view option : Split(entry.mount_options, ',')) {
    unsigned long flag = 0;
    if (FlagOf(option, flag)) request.flags |= flag;
  }
  for (std::string_view option : Split(entry.super_options, ',')) {
    if (option.empty()) continue;
    unsigned long flag = 0;
    // A super option named in kFlags, "ro" or "rw" among them, becomes a bit. Every other
    // non-empty option joins data, comma-separated and in order.
    if (FlagOf(option, flag)) {
      request.flags |= flag;
      continue;
    }
    if (!request.data.empty()) request.data += ',';
    request.data += option;
  }
  return request;
}

}  // namespace kelvane::linux_host
