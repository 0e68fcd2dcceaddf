#pragma once
// Attribute values as a settings file stores them (UTF-8 with references) and as the program's
// wide texts.
#include <string>
#include <string_view>

namespace kelvane {

// The value of an attribute kept as it stands in the file (entity and character references
// not yet replaced): references replaced, white space normalised as an XML reader does it.
std::wstring DecodeRawAttribute(std::string_view raw);

// A value written into an attribute as the file stores it between `quote` marks ('"' or '\''):
// "&", "<", ">", that quotation mark and control characters as references.
std::string EncodeRawAttribute(std::wstring_view value, char quote = '"');

}  // namespace kelvane
