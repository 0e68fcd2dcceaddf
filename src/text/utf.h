#pragma once
// UTF-8 and the program's wide texts (UTF-16 code units, also where wchar_t is wider).
#include <string>
#include <string_view>

namespace kelvane {

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

// UTF-8 to UTF-16 code units; each byte of a malformed sequence (cut off, overlong, a surrogate,
// above U+10FFFF, a stray continuation byte) gives one U+FFFD.
std::wstring FromUtf8(std::string_view utf8);

// The UTF-8 bytes of one code point (at most U+10FFFF, not a surrogate) appended to `out`.
void AppendUtf8(std::string& out, char32_t code_point);

}  // namespace kelvane
