/*
 * Resolves a command's operand to an entry row and checks drive-name text. FindEntry tries, in
 * order, an exact name, a name equal ignoring case and blanks at both ends (compared by the
 * locale), and a row number counted from 1. When none of these settles it, FindEntry builds an
 * error, and EditDistance through ClosestName picks a name to suggest. IsDriveNameForm accepts
 * text shaped like "MODEL, 28.6 GB".
 */
#include "cli/entry_names.h"

#include <algorithm>
#include <cctype>

#include "text/trim.h"
#include "text/utf.h"

namespace kelvane::cli {
namespace {

// Wraps a name in double quotes for the list of candidates in the ambiguity message.
std::string Quoted(const std::wstring& name) { return "\"" + ToUtf8(name) + "\""; }

std::string Lower(std::string text) {
  // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values; only
  // single bytes are lowered, not whole UTF-8 characters.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A typing mistake: a few characters changed.
constexpr std::size_t kTypingMistake = 3;

}  // namespace

// Levenshtein distance kept in a single row: before step i, row[j] is the distance between the
// first i-1 characters of a and the first j of b. For example, "KELV" and "kelp" give 1.
std::size_t EditDistance(const std::string& text_a, const std::string& text_b) {
  const std::string a = Lower(text_a);
  const std::string b = Lower(text_b);
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // The previous row's value at j-1 is saved before row[0] is overwritten; it feeds the
    // substitution step.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // Deletion comes from the old row[j], insertion from the already updated row[j-1], and
      // substitution or match from the diagonal.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  // When a is empty the loop never runs, so the result is b's length.
  return row[b.size()];
}

bool IsRowNumber(std::string_view text) {
  // The empty text is not a number, and only ASCII digits count.
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

EntryMatch FindEntry(const std::vector<std::wstring>& names, const std::string& operand, const Locale& locale) {
  // The exact pass runs first, so an exact name wins even when other names equal it ignoring case.
  const std::wstring wanted = FromUtf8(operand);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == wanted) return {i, {}};
  }
  const std::wstring trimmed(TrimBlanks(wanted));
  std::vector<std::size_t> alike;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (locale.SameTextIgnoringCase(std::wstring(TrimBlanks(names[i])), trimmed)) alike.push_back(i);
  }
  // A single case-insensitive match is taken as if it were exact.
  if (alike.size() == 1) return {alike.front(), {}};
  if (alike.size() > 1) {
    std::string candidates;
    for (const std::size_t i : alike) candidates += (candidates.empty() ? "" : ", ") + Quoted(names[i]);
    return {std::nullopt, "\"" + operand + "\" may name " + candidates + ": give the name exactly as " +
                              "\"kelvane list\" shows it"};
  }
  // At most nine digits keeps stoul within the range of an unsigned long. A name made of digits
  // was already matched above, so it wins over the row number. For example, "2" with three entries
  // and none named "2" gives row 1, while "0" or "4" falls through to the error.
  if (IsRowNumber(operand) && operand.size() <= 9) {
    const std::size_t number = std::stoul(operand);
    if (number >= 1 && number <= names.size()) return {number - 1, {}};
  }
  std::string error = "there is no entry \"" + operand + "\"";
  // EditDistance works on std::string, so the names are compared in their UTF-8 form.
  std::vector<std::string> utf8;
  for (const std::wstring& name : names) utf8.push_back(ToUtf8(name));
  const std::optional<std::string> closest = ClosestName(operand, utf8);
  // ClosestName returns nothing only when there are no names.
  if (!closest) return {std::nullopt, error + ": the list is empty"};
  // For example, "ubunut" against "Ubuntu" is 2 edits, which is within 3, so the name is
  // suggested.
  if (EditDistance(operand, *closest) <= kTypingMistake) return {std::nullopt, error + "; the closest is \"" + *closest + "\""};
  return {std::nullopt, error + " (see \"kelvane list\")"};
}

bool IsDriveNameForm(std::string_view name) {
  // The last ", " is used, so a model that itself contains ", " still splits correctly.
  const std::size_t comma = name.rfind(", ");
  if (comma == std::string_view::npos || TrimBlanks(name.substr(0, comma)).empty()) return false;
  std::string_view size = name.substr(comma + 2);
  // Only the first blank separates the number from the unit, so "28 6 GB" leaves "6 GB" as the
  // unit and fails.
  const std::size_t blank = size.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view unit = size.substr(blank + 1);
  if (unit != "MB" && unit != "GB" && unit != "TB") return false;
  const std::string_view number = size.substr(0, blank);
  const std::size_t point = number.find('.');
  const std::string_view whole = number.substr(0, point);
  // Without a point the fraction is taken as "0". With one, both sides need digits: "28.6" passes,
  // while ".5" and "28." fail.
  const std::string_view fraction = point == std::string_view::npos ? std::string_view("0") : number.substr(point + 1);
  return IsRowNumber(whole) && IsRowNumber(fraction);
}

std::optional<std::string> ClosestName(const std::string& wanted, const std::vector<std::string>& names) {
  std::optional<std::string> closest;
  std::size_t best = 0;
  for (const std::string& name : names) {
    const std::size_t distance = EditDistance(wanted, name);
    // The comparison is strict, so among equally close names the first in list order is kept. best
    // starts at 0 only until the first name sets it.
    if (!closest || distance < best) {
      closest = name;
      best = distance;
    }
  }
  return closest;
}

}  // namespace kelvane::cli
