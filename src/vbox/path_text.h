#pragma once
// Text operations on Windows paths, as the VM lookup and the descriptors use them. A path is
// never interpreted beyond these splits.
#include <string>
#include <string_view>

namespace kelvane {

// Without leading and trailing blanks and control characters.
std::wstring TrimText(std::wstring_view text);
// The part after the last "\" or ":" (the whole text when there is none).
std::wstring FileNameOf(std::wstring_view path);
// The text up to and including the last "\" or ":" (empty when there is none).
std::wstring FolderOf(std::wstring_view path);
// From the last "." after the last "\" or ":", dot included; empty when there is none.
std::wstring ExtensionOf(std::wstring_view path);
// The file name without its extension.
std::wstring StemOf(std::wstring_view path);
// The drive of a path: "C:" for a drive letter, "\\server\share" for a network path, else empty.
std::wstring DrivePartOf(std::wstring_view path);
// The folder that holds a VM's settings file, with its separator: like FolderOf, but a "/"
// separates too, so that a path written with forward slashes keeps the descriptors beside
// the settings file instead of in the drive's current folder.
std::wstring SettingsFolderOf(std::wstring_view path);

}  // namespace kelvane
