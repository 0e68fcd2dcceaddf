#pragma once
// How many columns of a terminal a text takes: East Asian wide and fullwidth characters take
// two, combining marks and other zero-width characters none, every other character one.
#include <cstddef>
#include <string>

namespace kelvane::cli {

// One character (a Unicode code point).
int CharacterWidth(char32_t c);

// A text of UTF-16 code units, as the program keeps its texts.
std::size_t DisplayWidth(const std::wstring& text);

}  // namespace kelvane::cli
