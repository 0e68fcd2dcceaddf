#include "store/entries_file.h"

#include <algorithm>

#include "store/data_file.h"
#include "store/store_messages.h"
#include "store/text_lines.h"
#include "store/value_rules.h"

namespace kelvane {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t kMaxNameLength = 1024;
constexpr std::size_t kUncut = std::wstring_view::npos;
constexpr std::uint16_t kDefaultMemory = 512;

// The value of `line` for `key`: the line must begin with key + "=" and be longer than that;
// the rest is cut to `cut` characters and trimmed.
bool KeyValue(std::wstring_view line, std::wstring_view key, std::size_t cut,
              std::wstring_view& value) {
  if (line.size() <= key.size() + 1 || line[key.size()] != L'=' ||
      !std::equal(key.begin(), key.end(), line.begin())) {
    return false;
  }
  value = TrimBlanks(line.substr(key.size() + 1, cut));
  return true;
}

// Index of `value` in `words`, or -1.
template <std::size_t N>
int WordIndex(const std::array<std::wstring_view, N>& words, std::wstring_view value) {
  for (std::size_t i = 0; i < N; ++i) {
    if (words[i] == value) return static_cast<int>(i);
  }
  return -1;
}

template <typename Enum, std::size_t N>
Enum FromWord(const std::array<std::wstring_view, N>& words, std::wstring_view value,
              Enum fallback) {
  const int i = WordIndex(words, value);
  return i < 0 ? fallback : static_cast<Enum>(i);
}

std::uint16_t MemoryValue(std::wstring_view value) {
  const auto parsed = ParseInteger(value);
  const std::int32_t mb = parsed ? *parsed : kDefaultMemory;
  return static_cast<std::uint16_t>(std::clamp<std::int32_t>(mb, 1, 65535));
}

RunMode RunValue(std::wstring_view value, VMType type) {
  const int i = WordIndex(kRunWords, value);
  if (i >= 0) return static_cast<RunMode>(i);
  const std::wstring_view third = type == VMType::Qemu ? kRunHiddenWord : kRunFullscreenWord;
  return value == third ? RunMode::FullscreenOrHidden : RunMode::Normal;
}

// The keys are tested in the file's documented order; since each test needs key + "=" at the
// start of the line, at most one key can match, and the first character picks the candidates.
void ApplyLine(VMentry& e, std::wstring_view line, const Locale& locale) {
  std::wstring_view v;
  const bool qemu = e.Type == VMType::Qemu;
  switch (line.empty() ? L'\0' : line[0]) {
    case L'T':
      if (KeyValue(line, L"Type"sv, 100, v)) {
        if (v == kTypeWords[1]) {
          e.Type = VMType::Qemu;
        } else {
          e.Type = VMType::VirtualBox;
          e.ModeToLoadVM = LoadMode::VMName;
        }
      }
      break;
    case L'M':
      if (KeyValue(line, L"ModeToLoadVM"sv, 1024, v)) {
        if (!qemu) e.ModeToLoadVM = FromWord(kLoadModeWords, v, LoadMode::VMName);
      } else if (KeyValue(line, L"Memory"sv, 5, v)) {
        e.Memory = MemoryValue(v);
      }
      break;
    case L'E':
      if (KeyValue(line, L"ExeParams"sv, 10240, v)) {
        e.ExeParams = v;
      } else if (KeyValue(line, L"EnableCPUVirtualization"sv, 1024, v)) {
        e.EnableCPUVirtualization =
            FromWord(kCpuVirtualizationWords, v, CpuVirtualization::Unchanged);
      }
      break;
    case L'V':
      if (KeyValue(line, L"VMID"sv, 1024, v)) {
        if (!qemu) e.VMID = v;
      } else if (KeyValue(line, L"VMName"sv, kUncut, v)) {
        e.VMName = v;
      }
      break;
    case L'P':
      if (KeyValue(line, L"PathToVM"sv, 1024, v)) {
        if (!qemu) e.PathToVM = v;
      } else if (KeyValue(line, L"Priority"sv, 1024, v)) {
        e.Priority = FromWord(kPriorityWords, v, ProcessPriority::Normal);
      }
      break;
    case L'F':
      if (KeyValue(line, L"FirstDriveName"sv, 1024, v)) {
        e.FirstDriveName = locale.ToCodePage(v);
      }
      break;
    case L'S':
      if (KeyValue(line, L"SecondDriveName"sv, 1024, v)) {
        e.SecondDriveName = locale.ToCodePage(v);
      }
      break;
    case L'I':
      if (KeyValue(line, L"InternalHDD"sv, 1024, v)) e.InternalHDD = v;
      break;
    case L'C':
      if (KeyValue(line, L"CDDVDName"sv, 1024, v)) {
        e.CDDVDName = v;
      } else if (KeyValue(line, L"CDDVDType"sv, 100, v)) {
        if (v == kCdDvdTypeWords[1]) e.CDDVDType = CdDvdType::File;
      }
      break;
    case L'A':
      if (KeyValue(line, L"Audio"sv, 1024, v)) e.Audio = FromWord(kAudioWords, v, AudioDevice::None);
      break;
    case L'R':
      if (KeyValue(line, L"Run"sv, 1024, v)) e.Run = RunValue(v, e.Type);
      break;
    default:
      break;
  }
}

void AppendLine(std::wstring& text, std::wstring_view key, std::wstring_view value) {
  text.append(key);
  text += L'=';
  text.append(value);
  text += L'\r';
  text += L'\n';
}

// A drive name widened from the system code page. Every ANSI code page of Windows keeps the
// ASCII characters as they are, so the common all-ASCII name needs no conversion call.
void AppendDriveLine(std::wstring& text, std::wstring_view key, const std::string& name,
                     const Locale& locale) {
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) {
    AppendLine(text, key, locale.FromCodePage(name));
    return;
  }
  text.append(key);
  text += L'=';
  text.append(name.begin(), name.end());
  text += L'\r';
  text += L'\n';
}

void AppendRecord(std::wstring& text, const VMentry& e, bool second_drives,
                  bool cpu_virtualization, const Locale& locale) {
  text += L'[';
  text.append(e.Name);
  text.append(L"]\r\n"sv);
  if (e.Type == VMType::Qemu) {
    AppendLine(text, L"Type"sv, kTypeWords[1]);
    AppendLine(text, L"ExeParams"sv, e.ExeParams);
    AppendLine(text, L"VMName"sv, e.VMName);
    AppendDriveLine(text, L"FirstDriveName"sv, e.FirstDriveName, locale);
    if (second_drives) {
      AppendDriveLine(text, L"SecondDriveName"sv, e.SecondDriveName, locale);
    }
    AppendLine(text, L"InternalHDD"sv, e.InternalHDD);
    AppendLine(text, L"CDDVDName"sv, e.CDDVDName);
    AppendLine(text, L"CDDVDType"sv,
               kCdDvdTypeWords[e.CDDVDType == CdDvdType::File ? 1 : 0]);
    // Decimal by hand: the library's wide formatting goes through a printf.
    wchar_t digits[5];
    std::size_t first = 5;
    unsigned memory = e.Memory;
    do {
      digits[--first] = static_cast<wchar_t>(L'0' + memory % 10);
      memory /= 10;
    } while (memory != 0);
    AppendLine(text, L"Memory"sv, std::wstring_view(digits + first, 5 - first));
    AppendLine(text, L"Audio"sv, AudioWord(e.Audio));
  } else {
    AppendLine(text, L"Type"sv, kTypeWords[0]);
    AppendLine(text, L"ModeToLoadVM"sv, LoadModeWord(e.ModeToLoadVM));
    AppendLine(text, L"ExeParams"sv, e.ExeParams);
    AppendLine(text, L"VMID"sv, e.VMID);
    AppendLine(text, L"VMName"sv, e.VMName);
    AppendLine(text, L"PathToVM"sv, e.PathToVM);
    AppendDriveLine(text, L"FirstDriveName"sv, e.FirstDriveName, locale);
    if (second_drives) {
      AppendDriveLine(text, L"SecondDriveName"sv, e.SecondDriveName, locale);
    }
    if (cpu_virtualization) {
      AppendLine(text, L"EnableCPUVirtualization"sv,
                 CpuVirtualizationWord(e.EnableCPUVirtualization));
    }
  }
  AppendLine(text, L"Run"sv, RunWord(e.Run, e.Type));
  AppendLine(text, L"Priority"sv, PriorityWord(e.Priority));
}

}  // namespace

void CleanQemuParameters(std::wstring& p) {
  const std::size_t memory = p.find(L"-m ");
  if (memory != std::wstring::npos && (memory == 0 || p[memory - 1] == L' ')) {
    std::size_t end = memory + 3;
    while (end < p.size() && p[end] >= L'0' && p[end] <= L'9') ++end;
    const std::size_t from = memory == 0 ? 0 : memory - 1;
    p.erase(from, end - from);
  }
  const std::size_t sound = p.find(L"-soundhw ");
  if (sound != std::wstring::npos && (sound == 0 || p[sound - 1] == L' ')) {
    std::size_t end = sound + 9;
    while (end < p.size() && p[end] != L'-' && p[end] != L' ') ++end;
    const std::size_t from = sound == 0 ? 0 : sound - 1;
    p.erase(from, end - from);
  }
}

void ParseEntries(std::wstring_view text, EntryList& entries, const Locale& locale) {
  const std::size_t first_new = entries.size();
  // A record of a realistic file takes a few hundred characters; the guess saves regrowing.
  entries.reserve(first_new + text.size() / 512);
  bool has_current = false;
  ForEachDataLine(text, [&](std::wstring_view line) {
    if (line.size() > 2 && line.front() == L'[' && line.back() == L']') {
      const std::wstring_view name =
          TrimBlanks(line.substr(1, std::min(line.size() - 2, kMaxNameLength)));
      if (!name.empty()) {
        entries.emplace_back().Name = name;
        has_current = true;
      }
    } else if (has_current) {
      ApplyLine(entries.back(), line, locale);
    }
  });
  for (std::size_t i = first_new; i < entries.size(); ++i) {
    if (entries[i].Type == VMType::Qemu) CleanQemuParameters(entries[i].ExeParams);
  }
}

std::wstring EntriesText(const EntryList& entries, bool second_drives, bool cpu_virtualization,
                         const Locale& locale) {
  // One allocation: the fixed part of a record stays below 400 characters.
  std::size_t size = 1;
  for (const VMentry& e : entries) {
    size += 400 + e.Name.size() + e.VMID.size() + e.VMName.size() + e.PathToVM.size() +
            e.ExeParams.size() + e.FirstDriveName.size() + e.SecondDriveName.size() +
            e.InternalHDD.size() + e.CDDVDName.size();
  }
  std::wstring text;
  text.reserve(size);
  text += L'\xFEFF';
  for (const VMentry& e : entries) {
    AppendRecord(text, e, second_drives, cpu_virtualization, locale);
  }
  return text;
}

void EntriesFile::LoadEntries(const std::wstring& path, EntryList& entries, WindowHandle owner) {
  DataFileRead read = ReadDataFile(s_.files, path);
  if (read.failure == DataFileRead::Failure::Open) {
    ShowCantOpenToRead(s_, path, read.error, owner);
    return;
  }
  last_text_ = std::move(read.text);
  if (read.failure == DataFileRead::Failure::Read) ShowCantRead(s_, path, read.error, owner);
  if (last_text_.empty()) return;
  ParseEntries(last_text_, entries, s_.locale);
}

SaveOutcome EntriesFile::SaveEntries(const std::wstring& path, const EntryList& entries,
                                     const Settings& settings, bool create_folder,
                                     WindowHandle owner) {
  std::wstring text = EntriesText(entries, settings.ShowSecondDriveOption,
                                  settings.ShowCPUVirtualizationOption, s_.locale);
  if (text == last_text_) return SaveOutcome::Unchanged;

  if (settings.BackupOldEntries) {
    const std::wstring backup = path + L".bak";
    if (s_.files.FileExists(backup)) s_.files.RemoveFile(backup);
    if (s_.files.FileExists(path)) s_.files.RenameFile(path, backup);
  }

  if (create_folder) {
    const std::wstring folder = FolderOf(path);
    if (!folder.empty() && !ForceDirectories(s_.files, folder)) {
      if (!settings.DontWarn) ShowCantCreate(s_, folder, owner);
      return SaveOutcome::Failed;
    }
  }

  const DataFileWrite written = WriteDataFile(s_.files, path, text);
  if (written.failure == DataFileWrite::Failure::Create) {
    if (!settings.DontWarn) ShowCantCreateOrOpen(s_, path, written.error, owner);
    return SaveOutcome::Failed;
  }
  if (written.failure == DataFileWrite::Failure::Write) {
    if (!settings.DontWarn) ShowCantWrite(s_, path, written.error, owner);
    return SaveOutcome::Failed;
  }
  last_text_ = std::move(text);
  return SaveOutcome::Written;
}

}  // namespace kelvane
