#pragma once
// Conversions between the XML library's UTF-8 and the program's wide texts.
#include <string>
#include <string_view>

namespace kelvane {

// UTF-16 code units to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::wstring_view text);

// The value of an attribute kept as it stands in the file (entity and character references
// not yet replaced): references replaced, white space normalised as an XML reader does it.
std::wstring DecodeRawAttribute(std::string_view raw);

// A value written into an attribute as the file stores it between `quote` marks ('"' or '\''):
// "&", "<", ">", that quotation mark and control characters as references.
std::string EncodeRawAttribute(std::wstring_view value, char quote = '"');

}  // namespace kelvane
