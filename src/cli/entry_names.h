#pragma once
// How the command's words name entries and drives: an entry by its name or its number in the
// list, a drive by the name entries store ("MODEL, SIZE").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/locale.h"

namespace kelvane::cli {

struct EntryMatch {
  std::optional<std::size_t> row;  // nothing: `error` says why
  std::string error;
};

// The entry `operand` names among `names` (the list's order): the one whose name it is
// exactly; else the one whose name it is ignoring case and the blanks at both ends, as the
// check for a duplicate name compares; else, for digits only, the row of that number
// (counting from 1). More than one such entry, or none, is an error naming the candidates (for
// none: the closest name, when it is a typing mistake away).
EntryMatch FindEntry(const std::vector<std::wstring>& names, const std::string& operand, const Locale& locale);

// A number of the list: digits only.
bool IsRowNumber(std::string_view text);

// "MODEL, SIZE" as drive names are made: a model, ", ", a number and " MB", " GB" or " TB".
bool IsDriveNameForm(std::string_view name);

// Characters to insert, delete or replace to make one text the other, ignoring case.
std::size_t EditDistance(const std::string& a, const std::string& b);

// The name among `names` that `wanted` is closest to (fewest characters to change, ignoring
// case); nothing when `names` is empty.
std::optional<std::string> ClosestName(const std::string& wanted, const std::vector<std::string>& names);

}  // namespace kelvane::cli
