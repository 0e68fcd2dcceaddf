/*
 * Builds the names and texts of the Start logs and keeps their folder. A stem comes from the local
 * time and is made unique against both logs and journals. The logs are listed in time order so the
 * oldest beyond a count can be deleted, and the last non-blank lines of a log's text are picked
 * out. Time fields are fixed-width, zero-padded digits, so the stems of one second share a length
 * and the sort can split off their added number.
 */
#include "start/start_log.h"

#include <algorithm>

#include "text/paths.h"

namespace kelvane {
namespace {

constexpr std::wstring_view kPrefix = L"start-";

// Pads with leading zeros up to `width` and never cuts: Digits(7, 2) is "07", while Digits(123, 2)
// stays "123".
std::wstring Digits(int value, int width) {
  std::wstring text = std::to_wstring(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), L'0');
  return text;
}

std::wstring Date(const CalendarTime& t) {
  return Digits(t.year, 4) + L"-" + Digits(t.month, 2) + L"-" + Digits(t.day, 2);
}

bool IsStartLog(const std::wstring& name) {
  return name.rfind(kPrefix, 0) == 0 && name.size() > kPrefix.size() + 4 &&
         name.compare(name.size() - 4, 4, kLogExtension) == 0;
}

}  // namespace

std::wstring LogStem(const CalendarTime& t) {
  return std::wstring(kPrefix) + Date(t) + L"-" + Digits(t.hour, 2) + Digits(t.minute, 2) + Digits(t.second, 2);
}

std::wstring DateAndTime(const CalendarTime& t) {
  return Date(t) + L" " + Digits(t.hour, 2) + L":" + Digits(t.minute, 2) + L":" + Digits(t.second, 2);
}

std::wstring TimeOfDay(const CalendarTime& t) {
  return Digits(t.hour, 2) + L":" + Digits(t.minute, 2) + L":" + Digits(t.second, 2) + L"." +
         Digits(t.millisecond, 3);
}

std::wstring VersionText(const std::optional<FileVersion>& version) {
  if (!version) return L"unknown";
  return std::to_wstring(version->major) + L"." + std::to_wstring(version->minor) + L"." +
         std::to_wstring(version->build) + L"." + std::to_wstring(version->revision);
}

std::wstring FreeStem(const FileSystem& files, const std::wstring& logs, const std::wstring& journals,
                      const CalendarTime& time) {
  const std::wstring base = LogStem(time);
  std::wstring stem = base;
  // Tries the plain stem, then "-2", "-3" and so on. A stem counts as taken when either a log or a
  // journal already has it, so a new journal never takes the name of an older Start's log.
  for (int n = 2; files.FileExists(JoinPath(logs, stem + kLogExtension)) ||
                  files.FileExists(JoinPath(journals, stem + kJournalExtension));
       ++n) {
    stem = base + L"-" + std::to_wstring(n);
  }
  return stem;
}

std::vector<std::wstring> StartLogs(const FileSystem& files, const std::wstring& logs) {
  std::vector<std::wstring> names;
  for (std::wstring& name : files.ListFiles(JoinPath(logs, std::wstring(kPrefix) + L"*" + kLogExtension))) {
    if (IsStartLog(name)) names.push_back(std::move(name));
  }
  // By the second, then by the number a later Start of the same second adds ("-2", "-10").
  const auto key = [](const std::wstring& name) {
    const std::wstring stem = name.substr(0, name.size() - 4);
    // This is the length of a stem with no added number; whatever follows its "-" is the number.
    // Comparing the number's length before its text orders "", "2", "10" as 0, 2, 10, where plain
    // text would put "-10" before "-2".
    const std::size_t length = LogStem({}).size();
    const std::wstring number = stem.size() > length + 1 ? stem.substr(length + 1) : std::wstring();
    return std::pair(stem.substr(0, length), std::pair(number.size(), number));
  };
  std::sort(names.begin(), names.end(), [&](const std::wstring& a, const std::wstring& b) { return key(a) < key(b); });
  return names;
}

void KeepNewestLogs(FileSystem& files, const std::wstring& logs, std::size_t keep) {
  const std::vector<std::wstring> names = StartLogs(files, logs);
  // Removes the first size-minus-keep names, which are the oldest: 23 logs with keep 20 remove
  // three. A failed removal is not checked.
  for (std::size_t i = 0; i + keep < names.size(); ++i) files.RemoveFile(JoinPath(logs, names[i]));
}

std::vector<std::wstring> LastLines(std::wstring_view text, std::size_t count) {
  std::vector<std::wstring> lines;
  std::size_t end = text.size();
  while (end > 0 && lines.size() < count) {
    // Walks back from the end, and each CR or LF ends a piece. A CR LF therefore yields an empty
    // piece between its two characters, which the blank test drops along with lines of only spaces
    // or tabs.
    std::size_t start = text.find_last_of(L"\r\n", end - 1);
    start = start == std::wstring_view::npos ? 0 : start + 1;
    const std::wstring_view line = text.substr(start, end - start);
    if (line.find_first_not_of(L" \t") != std::wstring_view::npos) lines.emplace_back(line);
    end = start == 0 ? 0 : start - 1;
  }
  std::reverse(lines.begin(), lines.end());
  return lines;
}

}  // namespace kelvane
