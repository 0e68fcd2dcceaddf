/*
 * Splits one command-line text into items the way the Microsoft C runtime does. The first item is
 * read with quote-only rules. Each further item is then built one character at a time, with a flag
 * for whether a quoted part is open, so blanks inside quotes stay in the item.
 */
#include "platform/linux/command_line_split.h"

namespace kelvane::linux_host {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

void SkipBlanks(const std::wstring& line, std::size_t& i) {
  while (i < line.size() && IsBlank(line[i])) ++i;
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& line) {
  std::vector<std::wstring> items;
  std::size_t i = 0;
  SkipBlanks(line, i);
  if (i == line.size()) return items;

  // The program: no escapes, so that "C:\Program Files\" stays a folder.
  std::wstring program;
  // A leading quote runs the program to the next quote; the loop below then adds characters up to
  // the next blank. Example: "a b"c d gives the program a bc.
  if (line[i] == L'"') {
    for (++i; i < line.size() && line[i] != L'"'; ++i) program += line[i];
    if (i < line.size()) ++i;
  }
  for (; i < line.size() && !IsBlank(line[i]); ++i) program += line[i];
  items.push_back(program);

  while (true) {
    SkipBlanks(line, i);
    if (i == line.size()) break;
    std::wstring item;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      if (line[i] == L'\\') {
        std::size_t backslashes = 0;
        while (i < line.size() && line[i] == L'\\') ++backslashes, ++i;
        if (i < line.size() && line[i] == L'"') {
          // Example: three backslashes then a quote give one backslash and a literal quote. Two
          // backslashes then a quote give one backslash, and the quote toggles quoting.
          item.append(backslashes / 2, L'\\');
          if (backslashes % 2 == 1) {
            item += L'"';
            ++i;
          }
        } else {
          item.append(backslashes, L'\\');
        }
        continue;
      }
      if (line[i] == L'"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == L'"') {
          item += L'"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      item += line[i++];
    }
    items.push_back(item);
  }
  return items;
}

}  // namespace kelvane::linux_host
