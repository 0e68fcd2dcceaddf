#pragma once
// Text helpers of the language documents: escapes, formatting, integers.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "lang/language.h"

namespace kelvane {

// The document's escapes: \n, \r, \t (either case) become LF, CR, TAB. A backslash before any
// other character, another backslash included, stays together with that character; a
// backslash at the very end stays.
std::wstring ExpandEscapes(std::wstring_view text);

// printf-like "%s" (a text argument), "%d" (an integer argument) and "%%" (one "%").
// Nothing when the format asks for an argument that is missing or of the other kind, or holds
// any other "%" sequence. Arguments left over are ignored.
std::optional<std::wstring> FormatText(std::wstring_view format,
                                       std::initializer_list<FormatArg> args);

// A decimal integer: optional leading blanks, an optional sign, digits and nothing else.
// Nothing when the text is not such a number or does not fit an int.
std::optional<int> ParseLangInteger(std::wstring_view text);

}  // namespace kelvane
