#pragma once
// Where the Start logs lie and how they are named and kept: one file per Start in the Logs
// folder ("start-2026-01-15-100000.log", a "-2" added for a second Start of the same second),
// the newest 20 kept. The journal of a Start is named after its log.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/file_version.h"
#include "platform/locale.h"

namespace kelvane {

// Below the data folder (the command: below its state folder).
inline constexpr wchar_t kLogsFolder[] = L"Logs";
inline constexpr std::size_t kKeptLogs = 20;
inline constexpr wchar_t kLogExtension[] = L".log";
inline constexpr wchar_t kJournalExtension[] = L".journal";

// "start-2026-01-15-100000".
std::wstring LogStem(const CalendarTime& time);

// "2026-01-15 10:00:00" and "10:00:00.123", as the log and the messages write them.
std::wstring DateAndTime(const CalendarTime& time);
std::wstring TimeOfDay(const CalendarTime& time);

// "7.2.0.0"; "unknown" for none.
std::wstring VersionText(const std::optional<FileVersion>& version);

// A stem for a Start at `time` that neither a log in `logs` nor a journal in `journals` has.
std::wstring FreeStem(const FileSystem& files, const std::wstring& logs, const std::wstring& journals,
                      const CalendarTime& time);

// The Start logs in `logs` from the oldest to the newest (their names sort by time).
std::vector<std::wstring> StartLogs(const FileSystem& files, const std::wstring& logs);

// Deletes the oldest logs until `keep` are left; failures are ignored (the next Start tries).
void KeepNewestLogs(FileSystem& files, const std::wstring& logs, std::size_t keep = kKeptLogs);

// The last `count` lines of `text` that hold more than blanks, each without its line end.
std::vector<std::wstring> LastLines(std::wstring_view text, std::size_t count);

}  // namespace kelvane
