#include "store/entries_file.h"

#include <algorithm>
#include <type_traits>

#include "store/text_lines.h"
#include "store/value_rules.h"
#include "text/decimal.h"
#include "text/trim.h"

namespace kelvane {
namespace {

using namespace std::string_view_literals;

constexpr std::size_t kMaxNameLength = 1024;
constexpr std::size_t kUncut = std::wstring_view::npos;
constexpr std::uint16_t kDefaultMemory = 512;

// The value of `line` for `key`: the line must begin with key + "=" and be longer than that;
// the rest is cut to `cut` characters and trimmed. (The key's length is a constant, so that
// the comparison is inlined.)
template <std::size_t N>
bool KeyValue(std::wstring_view line, const wchar_t (&key)[N], std::size_t cut,
              std::wstring_view& value) {
  constexpr std::size_t size = N - 1;
  if (line.size() <= size + 1 || line[size] != L'=' || !std::equal(key, key + size, line.begin())) {
    return false;
  }
  value = TrimBlanks(line.substr(size + 1, cut));
  return true;
}

// A field is usually still empty when its line comes: building the string outright and moving
// it in spares the general replace path of an assignment.
void SetText(std::wstring& field, std::wstring_view value) { field = std::wstring(value); }

// Whether every character is ASCII. The bits are gathered without an early exit, so that the
// loop runs on whole vectors.
template <typename Char>
bool IsAscii(std::basic_string_view<Char> text) {
  using Unit = std::make_unsigned_t<Char>;
  Unit bits = 0;
  for (Char c : text) bits |= static_cast<Unit>(c);
  return bits < 0x80;
}

// A drive name in the system code page. Every ANSI code page of Windows keeps the ASCII
// characters as they are, so the common all-ASCII name needs no conversion call.
std::string DriveNameOf(std::wstring_view value, const Locale& locale) {
  return IsAscii(value) ? std::string(value.begin(), value.end()) : locale.ToCodePage(value);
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
      if (KeyValue(line, L"Type", 100, v)) {
        if (v == kTypeWords[1]) {
          e.Type = VMType::Qemu;
        } else {
          e.Type = VMType::VirtualBox;
          e.ModeToLoadVM = LoadMode::VMName;
        }
      }
      break;
    case L'M':
      if (KeyValue(line, L"ModeToLoadVM", 1024, v)) {
        if (!qemu) e.ModeToLoadVM = FromWord(kLoadModeWords, v, LoadMode::VMName);
      } else if (KeyValue(line, L"Memory", 5, v)) {
        e.Memory = MemoryValue(v);
      }
      break;
    case L'E':
      if (KeyValue(line, L"ExeParams", 10240, v)) {
        SetText(e.ExeParams, v);
      } else if (KeyValue(line, L"EnableCPUVirtualization", 1024, v)) {
        e.EnableCPUVirtualization =
            FromWord(kCpuVirtualizationWords, v, CpuVirtualization::Unchanged);
      }
      break;
    case L'V':
      if (KeyValue(line, L"VMID", 1024, v)) {
        if (!qemu) SetText(e.VMID, v);
      } else if (KeyValue(line, L"VMName", kUncut, v)) {
        SetText(e.VMName, v);
      }
      break;
    case L'P':
      if (KeyValue(line, L"PathToVM", 1024, v)) {
        if (!qemu) SetText(e.PathToVM, v);
      } else if (KeyValue(line, L"Priority", 1024, v)) {
        e.Priority = FromWord(kPriorityWords, v, ProcessPriority::Normal);
      }
      break;
    case L'F':
      if (KeyValue(line, L"FirstDriveName", 1024, v)) {
        e.FirstDriveName = DriveNameOf(v, locale);
      } else if (KeyValue(line, L"Firmware", 100, v)) {
        if (qemu) e.Firmware = v == kFirmwareUefiWord ? FirmwareType::Uefi : FirmwareType::Bios;
      }
      break;
    case L'S':
      if (KeyValue(line, L"SecondDriveName", 1024, v)) {
        e.SecondDriveName = DriveNameOf(v, locale);
      }
      break;
    case L'I':
      if (KeyValue(line, L"InternalHDD", 1024, v)) SetText(e.InternalHDD, v);
      break;
    case L'C':
      if (KeyValue(line, L"CDDVDName", 1024, v)) {
        SetText(e.CDDVDName, v);
      } else if (KeyValue(line, L"CDDVDType", 100, v)) {
        if (v == kCdDvdTypeWords[1]) e.CDDVDType = CdDvdType::File;
      }
      break;
    case L'A':
      if (KeyValue(line, L"Audio", 1024, v)) e.Audio = FromWord(kAudioWords, v, AudioDevice::None);
      break;
    case L'R':
      if (KeyValue(line, L"Run", 1024, v)) e.Run = RunValue(v, e.Type);
      break;
    default:
      break;
  }
}

// The text is laid out once, by WriteRecord, for two writers: TextLength adds up its size and
// TextFill copies it into a text of exactly that size, so the whole text is allocated once and
// written without a capacity check per piece. (A drive name outside ASCII is converted by both;
// such names are rare.)
class TextLength {
 public:
  explicit TextLength(const Locale& locale) : locale_(locale) {}

  void Put(std::wstring_view piece) { size_ += piece.size(); }
  void PutDriveName(const std::string& name) {
    size_ += IsAscii(std::string_view(name)) ? name.size() : locale_.FromCodePage(name).size();
  }
  std::size_t size() const { return size_; }

 private:
  const Locale& locale_;
  std::size_t size_ = 0;
};

class TextFill {
 public:
  TextFill(wchar_t* out, const Locale& locale) : out_(out), locale_(locale) {}

  void Put(std::wstring_view piece) { out_ = std::copy(piece.begin(), piece.end(), out_); }
  // A drive name widened from the system code page. Every ANSI code page of Windows keeps the
  // ASCII characters as they are, so the common all-ASCII name needs no conversion call.
  void PutDriveName(const std::string& name) {
    if (IsAscii(std::string_view(name))) {
      out_ = std::copy(name.begin(), name.end(), out_);
    } else {
      Put(locale_.FromCodePage(name));
    }
  }

 private:
  wchar_t* out_;
  const Locale& locale_;
};

// "Key=" is passed whole, so that each line takes three pieces.
template <typename Writer>
void WriteLine(Writer& out, std::wstring_view key_equals, std::wstring_view value) {
  out.Put(key_equals);
  out.Put(value);
  out.Put(L"\r\n"sv);
}

template <typename Writer>
void WriteDriveLine(Writer& out, std::wstring_view key_equals, const std::string& name) {
  out.Put(key_equals);
  out.PutDriveName(name);
  out.Put(L"\r\n"sv);
}

template <typename Writer>
void WriteRecord(Writer& out, const VMentry& e, bool second_drives, bool cpu_virtualization) {
  out.Put(L"["sv);
  out.Put(e.Name);
  out.Put(L"]\r\n"sv);
  if (e.Type == VMType::Qemu) {
    WriteLine(out, L"Type="sv, kTypeWords[1]);
    WriteLine(out, L"ExeParams="sv, e.ExeParams);
    WriteLine(out, L"VMName="sv, e.VMName);
    WriteDriveLine(out, L"FirstDriveName="sv, e.FirstDriveName);
    if (second_drives) WriteDriveLine(out, L"SecondDriveName="sv, e.SecondDriveName);
    WriteLine(out, L"InternalHDD="sv, e.InternalHDD);
    WriteLine(out, L"CDDVDName="sv, e.CDDVDName);
    WriteLine(out, L"CDDVDType="sv, kCdDvdTypeWords[e.CDDVDType == CdDvdType::File ? 1 : 0]);
    WriteLine(out, L"Memory="sv, DecimalDigits(e.Memory).view());
    WriteLine(out, L"Audio="sv, AudioWord(e.Audio));
  } else {
    WriteLine(out, L"Type="sv, kTypeWords[0]);
    WriteLine(out, L"ModeToLoadVM="sv, LoadModeWord(e.ModeToLoadVM));
    WriteLine(out, L"ExeParams="sv, e.ExeParams);
    WriteLine(out, L"VMID="sv, e.VMID);
    WriteLine(out, L"VMName="sv, e.VMName);
    WriteLine(out, L"PathToVM="sv, e.PathToVM);
    WriteDriveLine(out, L"FirstDriveName="sv, e.FirstDriveName);
    if (second_drives) WriteDriveLine(out, L"SecondDriveName="sv, e.SecondDriveName);
    if (cpu_virtualization) {
      WriteLine(out, L"EnableCPUVirtualization="sv,
                CpuVirtualizationWord(e.EnableCPUVirtualization));
    }
  }
  WriteLine(out, L"Run="sv, RunWord(e.Run, e.Type));
  WriteLine(out, L"Priority="sv, PriorityWord(e.Priority));
  // Last, and only when set: a file without UEFI entries reads and writes as it always did.
  if (e.Type == VMType::Qemu && e.Firmware == FirmwareType::Uefi) {
    WriteLine(out, L"Firmware="sv, kFirmwareUefiWord);
  }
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
  // A record of a realistic file takes a few hundred characters; the guess saves regrowing
  // (and moving every entry read so far).
  entries.reserve(first_new + text.size() / 256);
  bool has_current = false;
  ForEachDataLine(text, [&](std::wstring_view line) {
    if (!line.empty() && line.front() == L'[') {
      // A header without its closing bracket names its entry by the rest of the line, so
      // that its keys never fall to the entry before it.
      const bool closed = line.size() >= 2 && line.back() == L']';
      const std::size_t length = line.size() - (closed ? 2 : 1);
      const std::wstring_view name = TrimBlanks(line.substr(1, std::min(length, kMaxNameLength)));
      if (!name.empty()) {
        SetText(entries.emplace_back().Name, name);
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
  TextLength length(locale);
  for (const VMentry& e : entries) WriteRecord(length, e, second_drives, cpu_virtualization);
  std::wstring text(1 + length.size(), L'\0');
  text[0] = L'\xFEFF';
  TextFill fill(text.data() + 1, locale);
  for (const VMentry& e : entries) WriteRecord(fill, e, second_drives, cpu_virtualization);
  return text;
}

void EntriesFile::LoadEntries(const std::wstring& path, EntryList& entries, WindowHandle owner) {
  const std::optional<std::wstring_view> text =
      state_.Load(path, LoadMessages::Translated, owner);
  if (!text) return;
  const std::size_t before = entries.size();
  ParseEntries(*text, entries, s_.locale);
  if (entries.size() == before && HasDataLines(*text)) {
    state_.RefuseText(path, UnreadableReason::NoEntries, owner);
  }
}

SaveOutcome EntriesFile::SaveEntries(const std::wstring& path, const EntryList& entries,
                                     const Settings& settings, bool create_folder,
                                     WindowHandle owner) {
  DataFileSaveRequest request;
  request.create_folder = create_folder;
  request.keep_backup = settings.BackupOldEntries;
  request.dont_warn = settings.DontWarn;
  request.owner = owner;
  return state_.Save(path,
                     EntriesText(entries, settings.ShowSecondDriveOption,
                                 settings.ShowCPUVirtualizationOption, s_.locale),
                     request);
}

}  // namespace kelvane
