/*
 * Splits path text at the last separator without touching the file system. FolderOf and FileNameOf
 * share one split point, so their concatenation gives back the input.
 */
#include "vbox/path_text.h"

namespace kelvane {
namespace {

std::size_t AfterLastOf(std::wstring_view path, std::wstring_view separators) {
  const std::size_t at = path.find_last_of(separators);
  return at == std::wstring_view::npos ? 0 : at + 1;
}

}  // namespace

std::wstring TrimText(std::wstring_view text) {
  // Every character at or below U+0020 counts as blank, so tabs, line breaks and other control
  // characters are trimmed.
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && text[begin] <= L' ') ++begin;
  while (end > begin && text[end - 1] <= L' ') --end;
  return std::wstring(text.substr(begin, end - begin));
}

std::wstring FileNameOf(std::wstring_view path) {
  return std::wstring(path.substr(AfterLastOf(path, L"\\:")));
}

std::wstring FolderOf(std::wstring_view path) {
  return std::wstring(path.substr(0, AfterLastOf(path, L"\\:")));
}

std::wstring ExtensionOf(std::wstring_view path) {
  const std::size_t name = AfterLastOf(path, L"\\:");
  const std::size_t dot = path.rfind(L'.');
  // A dot in a folder name is not an extension: C:\a.b\c gives empty text.
  if (dot == std::wstring_view::npos || dot < name) return {};
  return std::wstring(path.substr(dot));
}

std::wstring StemOf(std::wstring_view path) {
  const std::wstring name = FileNameOf(path);
  return name.substr(0, name.size() - ExtensionOf(name).size());
}

std::wstring DrivePartOf(std::wstring_view path) {
  if (path.size() >= 2 && path[1] == L':') return std::wstring(path.substr(0, 2));
  if (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') {
    // "\\server\share": up to the separator after the share name.
    const std::size_t server_end = path.find(L'\\', 2);
    // \\server\share\x gives \\server\share. With no separator after the share, the rest is kept,
    // and a bare \\server is returned whole.
    if (server_end == std::wstring_view::npos) return std::wstring(path);
    const std::size_t share_end = path.find(L'\\', server_end + 1);
    return std::wstring(path.substr(0, share_end));
  }
  return {};
}

std::wstring SettingsFolderOf(std::wstring_view path) {
  return std::wstring(path.substr(0, AfterLastOf(path, L"\\/:")));
}

}  // namespace kelvane
