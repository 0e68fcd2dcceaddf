/*
 * Splits and joins Windows path text. Every split is measured from FileNameStart, the index just
 * after the last of the caller's separator characters, and folder, extension and stem are all
 * derived from that one index.
 */
#include "text/paths.h"

namespace kelvane {

std::size_t FileNameStart(std::wstring_view path, std::wstring_view separators) {
  const std::size_t at = path.find_last_of(separators);
  return at == std::wstring_view::npos ? 0 : at + 1;
}

std::wstring FileNameOf(std::wstring_view path, std::wstring_view separators) {
  return std::wstring(path.substr(FileNameStart(path, separators)));
}

std::wstring FolderOf(std::wstring_view path, std::wstring_view separators) {
  const std::size_t start = FileNameStart(path, separators);
  // start - 1 is the separator itself, so it is left out; with no separator there is no folder at
  // all.
  return start == 0 ? std::wstring() : std::wstring(path.substr(0, start - 1));
}

std::wstring FolderWithSeparatorOf(std::wstring_view path, std::wstring_view separators) {
  return std::wstring(path.substr(0, FileNameStart(path, separators)));
}

std::wstring ExtensionOf(std::wstring_view path, std::wstring_view separators) {
  const std::size_t dot = path.rfind(L'.');
  // A dot before the file name belongs to a folder: "C:\a.b\c" has its dot at 4 and its name
  // starting at 5, so it has no extension.
  if (dot == std::wstring_view::npos || dot < FileNameStart(path, separators)) return {};
  return std::wstring(path.substr(dot));
}

std::wstring WithoutExtension(std::wstring_view path, std::wstring_view separators) {
  // Cuts the extension's length off the end, which works because ExtensionOf always returns a
  // suffix of the path.
  return std::wstring(path.substr(0, path.size() - ExtensionOf(path, separators).size()));
}

std::wstring StemOf(std::wstring_view path, std::wstring_view separators) {
  return FileNameOf(WithoutExtension(path, separators), separators);
}

std::wstring DrivePartOf(std::wstring_view path) {
  if (path.size() >= 2 && path[1] == L':') return std::wstring(path.substr(0, 2));
  if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
    // "\\server\share": up to the separator after the share name.
    const std::size_t server_end = path.find(L'\\', 2);
    // Only "\\server" with no share after it: the whole path is taken as the drive.
    if (server_end == std::wstring_view::npos) return std::wstring(path);
    const std::size_t share_end = path.find(L'\\', server_end + 1);
    // With no separator after the share, substr up to npos keeps the rest: "\\srv\share" stays
    // whole, and "\\srv\share\x" gives "\\srv\share".
    return std::wstring(path.substr(0, share_end));
  }
  return {};
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring path;
  // Reserved to the exact final length, so the appends never reallocate.
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append(1, L'\\').append(name);
  return path;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view middle, std::wstring_view name) {
  return JoinPath(JoinPath(folder, middle), name);
}

}  // namespace kelvane
