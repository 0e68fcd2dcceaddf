#pragma once
// A Windows command line as the program it starts would split it: the core builds one text
// (QEMU's parameters are written by the user for Windows), and posix_spawn wants a list.
#include <string>
#include <vector>

namespace kelvane::linux_host {

// The split of the Microsoft C runtime: items end at blanks and tabs outside double quotes; the
// first item (the program) ends at the next double quote when it begins with one, with no
// escapes. In the others, 2n backslashes before a double quote give n backslashes and the quote
// opens or closes a quoted part, 2n+1 give n backslashes and a literal quote, other backslashes
// stand for themselves, and "" inside a quoted part is a literal quote.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line);

}  // namespace kelvane::linux_host
