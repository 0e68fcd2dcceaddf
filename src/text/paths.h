#pragma once
// Windows paths taken apart and put together as text; nothing here asks the file system. Every
// split names the characters that end a folder, since the program's callers differ: a path from
// the data files or a dialog is split at "\" (and at a drive's ":" where a name may follow it),
// one that a user or another program may have written with "/" is split at both slashes.
#include <string>
#include <string_view>

namespace kelvane {

// The sets of separators.
inline constexpr std::wstring_view kBackslash = L"\\";
inline constexpr std::wstring_view kSlashes = L"\\/";
inline constexpr std::wstring_view kBackslashOrColon = L"\\:";
inline constexpr std::wstring_view kSlashesOrColon = L"\\/:";

// Where the file name begins: just after the last separator, 0 when there is none.
std::size_t FileNameStart(std::wstring_view path, std::wstring_view separators);

// The part after the last separator (the whole path when there is none).
std::wstring FileNameOf(std::wstring_view path, std::wstring_view separators);
// The part before the last separator, without it ("C:\a\b.txt" gives "C:\a"); empty when there
// is none.
std::wstring FolderOf(std::wstring_view path, std::wstring_view separators);
// The part up to and including the last separator ("C:\a\b.txt" gives "C:\a\"); empty when
// there is none.
std::wstring FolderWithSeparatorOf(std::wstring_view path, std::wstring_view separators);
// The file name's extension: from its last ".", dot included; empty when it has none.
std::wstring ExtensionOf(std::wstring_view path, std::wstring_view separators);
// The path without the file name's extension.
std::wstring WithoutExtension(std::wstring_view path, std::wstring_view separators);
// The file name without its extension.
std::wstring StemOf(std::wstring_view path, std::wstring_view separators);

// The drive of a path: "C:" for a drive letter, "\\server\share" for a network path, else empty.
std::wstring DrivePartOf(std::wstring_view path);

// The parts joined with a backslash between each two ("C:\data", "kelvane.vml": "C:\data\kelvane.vml").
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);
std::wstring JoinPath(std::wstring_view folder, std::wstring_view middle, std::wstring_view name);

}  // namespace kelvane
