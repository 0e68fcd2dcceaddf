/*
 * Writes a Start's journal as sectioned Key=value text and reads it back. JournalText emits a byte
 * order mark, the [StartJournal] line and one CRLF-ended line per item, and ParseJournal accepts
 * only text of that shape. Values with several parts separate them by TAB, and each text part goes
 * through Field, so TABs, line ends and blanks inside it survive. Wide texts come back as the same
 * characters and 8-bit texts as the same bytes, whatever their encoding. ParseJournal returns
 * nothing for the whole text as soon as one line has an unknown key or an unreadable value, or
 * when Version, Program or Entry is absent.
 */
#include "start/start_journal.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <map>

namespace kelvane {
namespace {

constexpr std::wstring_view kSection = L"[StartJournal]";
constexpr std::wstring_view kVersion = L"1";
// Upper case only, which is all HexDigit reads back.
constexpr wchar_t kHex[] = L"0123456789ABCDEF";

// A field may hold any character: blanks, controls, "%" and TAB (which parts the fields of a
// line) are written as "%" and two hexadecimal digits, so that no line is cut or trimmed.
bool MustEscape(unsigned c) { return c <= 0x20 || c == '%' || c == 0x7F; }

// Writes the low eight bits as two digits: TAB (0x09) gives "%09" and "%" (0x25) gives "%25". Only
// codes up to 0xFF reach it.
void AppendEscaped(std::wstring& out, unsigned c) {
  out += L'%';
  out += kHex[(c >> 4) & 0xF];
  out += kHex[c & 0xF];
}

std::wstring Field(std::wstring_view text) {
  std::wstring out;
  // Characters above 0x7F are kept as they are; in a wide text only controls, blanks, "%" and 0x7F
  // are escaped.
  for (const wchar_t c : text) {
    if (MustEscape(static_cast<unsigned>(c))) {
      AppendEscaped(out, static_cast<unsigned>(c));
    } else {
      out += c;
    }
  }
  return out;
}

// 8-bit texts (drive names, device files, mount points) byte by byte, so that they come back
// exactly whatever their encoding.
std::wstring Field(const std::string& bytes) {
  std::wstring out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up are escaped as well, so byte 0xC3 is written "%C3" and ByteField rebuilds
    // it exactly.
    if (MustEscape(b) || b >= 0x80) {
      AppendEscaped(out, b);
    } else {
      out += static_cast<wchar_t>(b);
    }
  }
  return out;
}

// Lower-case digits are refused, so "%0a" is a broken escape.
std::optional<unsigned> HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return static_cast<unsigned>(c - L'0');
  if (c >= L'A' && c <= L'F') return static_cast<unsigned>(c - L'A' + 10);
  return std::nullopt;
}

// The codes of a field: characters, or bytes where "%XX" stands; nothing for a broken escape.
std::optional<std::vector<unsigned>> Unescape(std::wstring_view field) {
  std::vector<unsigned> codes;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] < 0x20) return std::nullopt;  // written escaped, so not of ours
    if (field[i] != L'%') {
      codes.push_back(static_cast<unsigned>(field[i]));
      continue;
    }
    // An escape needs two characters after "%". In "ab%4", i is 2 and the size is 4, so i + 2
    // reaches the end and the field is refused.
    if (i + 2 >= field.size()) return std::nullopt;
    const auto high = HexDigit(field[i + 1]);
    const auto low = HexDigit(field[i + 2]);
    if (!high || !low) return std::nullopt;
    // "%C3" gives 12 * 16 + 3 = 195.
    codes.push_back(*high * 16 + *low);
    i += 2;
  }
  return codes;
}

std::optional<std::wstring> WideField(std::wstring_view field) {
  const auto codes = Unescape(field);
  if (!codes) return std::nullopt;
  // Each code becomes one wchar_t, so "%09" is a TAB again.
  return std::wstring(codes->begin(), codes->end());
}

std::optional<std::string> ByteField(std::wstring_view field) {
  const auto codes = Unescape(field);
  if (!codes) return std::nullopt;
  std::string bytes;
  for (const unsigned c : *codes) {
    // A code above 0xFF cannot stand as a byte, so the field is refused.
    if (c > 0xFF) return std::nullopt;
    bytes += static_cast<char>(c);
  }
  return bytes;
}

template <typename Number>
std::optional<Number> NumberField(std::wstring_view field, int base = 10) {
  std::string ascii;
  for (const wchar_t c : field) {
    // Non-ASCII characters are refused before the narrowing to char.
    if (c > 0x7F) return std::nullopt;
    ascii += static_cast<char>(c);
  }
  Number value{};
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, base);
  // from_chars must consume the whole text: "12x" leaves "x" and is refused, as is an empty field
  // or a "-" before an unsigned number.
  if (error != std::errc() || end != ascii.data() + ascii.size() || ascii.empty()) return std::nullopt;
  return value;
}

// Always 16 digits, filled from the right: 0x1F gives "000000000000001F", which NumberField reads
// back in base 16.
std::wstring Hex(std::uint64_t value) {
  std::wstring text(16, L'0');
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kHex[value & 0xF];
  return text;
}

// Splits at every TAB and keeps empty fields: "a\t\tb" gives "a", "", "b". An empty value gives
// one empty field, so single-field readers accept it.
std::vector<std::wstring_view> SplitFields(std::wstring_view value) {
  std::vector<std::wstring_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = value.find(L'\t', start);
    fields.push_back(value.substr(start, tab == std::wstring_view::npos ? std::wstring_view::npos : tab - start));
    if (tab == std::wstring_view::npos) return fields;
    start = tab + 1;
  }
}

// Two decimal fields, the id and the start time, which StampField reads back only as exactly two.
std::wstring Stamp(const ProcessStamp& stamp) {
  return std::to_wstring(stamp.id) + L"\t" + std::to_wstring(stamp.start_time);
}

std::optional<ProcessStamp> StampField(const std::vector<std::wstring_view>& f) {
  if (f.size() != 2) return std::nullopt;
  const auto id = NumberField<std::uint32_t>(f[0]);
  const auto start = NumberField<std::uint64_t>(f[1]);
  if (!id || !start) return std::nullopt;
  return ProcessStamp{*id, *start};
}

// Indexed by the ListBefore::Form value when written and when read, so this order must stay that
// of the enumerators.
constexpr std::wstring_view kForms[] = {L"Missing", L"EmptyTag", L"Text"};

std::wstring ListLine(std::wstring_view list, const ListBefore& before) {
  return std::wstring(list) + L"\t" + std::wstring(kForms[static_cast<int>(before.form)]) + L"\t" +
         Field(before.text);
}

std::optional<ListBefore> ListField(std::wstring_view form, std::wstring_view text) {
  ListBefore before;
  bool known = false;
  // An unknown form leaves known false; the text is still unescaped, and either failure refuses
  // the line.
  for (int i = 0; i < 3; ++i) {
    if (form == kForms[i]) {
      before.form = static_cast<ListBefore::Form>(i);
      known = true;
    }
  }
  const auto bytes = ByteField(text);
  if (!known || !bytes) return std::nullopt;
  before.text = *bytes;
  return before;
}

}  // namespace

// Folds the bytes in turn: each is XORed into the low byte, then the value is multiplied by a
// fixed constant modulo 2^64, starting from a fixed value. The result depends on byte order, and
// an empty span returns the starting value.
std::uint64_t ContentHash(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

std::wstring JournalText(const StartJournal& j) {
  // Starts with U+FEFF, which ParseJournal skips.
  std::wstring text(1, L'\xFEFF');
  auto line = [&text](std::wstring_view key, const std::wstring& value) {
    text += key;
    text += L'=';
    text += value;
    text += L"\r\n";
  };
  text += kSection;
  text += L"\r\n";
  line(L"Version", std::wstring(kVersion));
  line(L"Program", Stamp(j.program));
  line(L"Started", Field(j.started));
  line(L"Entry", Field(j.entry));
  line(L"Type", j.type == VMType::Qemu ? L"QEMU" : L"VirtualBox");
  line(L"Log", Field(j.log));
  // One line per element of j.drives, empty names included as empty values; the reader fills the
  // slots back in the same order.
  for (const std::string& drive : j.drives) line(L"Drive", Field(drive));
  for (const std::wstring& volume : j.volumes) line(L"Volume", Field(volume));
  for (const JournalPartition& p : j.partitions) {
    const MountedPartition& m = p.mount;
    // Nine fields in a fixed order: drive name, drive number, device, partition number, uuid,
    // mount point, file-system type, mount options and file-system options. The Partition reader
    // takes them by these positions.
    line(L"Partition", Field(p.drive_name) + L"\t" + std::to_wstring(m.drive.value()) + L"\t" + Field(m.device) +
                           L"\t" + std::to_wstring(m.partition) + L"\t" + Field(m.uuid) + L"\t" +
                           Field(m.mount_point) + L"\t" + Field(m.fs_type) + L"\t" + Field(m.mount_options) +
                           L"\t" + Field(m.fs_options));
  }
  if (j.settings_file) {
    const JournalSettingsFile& s = *j.settings_file;
    line(L"SettingsFile", Field(s.path) + L"\t" + Field(s.vm_id));
    // These lines follow SettingsFile, because the reader refuses any ListBefore before it; a
    // controller's name is a fourth field.
    if (s.lists_before.media_registry) line(L"ListBefore", ListLine(L"MediaRegistry", *s.lists_before.media_registry));
    if (s.lists_before.hard_disks) line(L"ListBefore", ListLine(L"HardDisks", *s.lists_before.hard_disks));
    for (const auto& [name, before] : s.lists_before.controllers) {
      line(L"ListBefore", ListLine(L"Controller", before) + L"\t" + Field(name));
    }
  }
  for (const JournalDescriptor& d : j.descriptors) {
    // Size in decimal, hash as 16 hexadecimal digits.
    line(L"Descriptor", Field(d.path) + L"\t" + std::to_wstring(d.size) + L"\t" + Hex(d.hash));
  }
  if (j.uefi_store) line(L"UefiStore", Field(*j.uefi_store));
  if (j.hypervisor) line(L"Hypervisor", Stamp(*j.hypervisor));
  return text;
}

std::optional<StartJournal> ParseJournal(std::wstring_view text) {
  // The flags track the keys that must appear; all other keys may be absent and then keep j's
  // defaults.
  StartJournal j;
  bool section = false;
  bool version = false;
  bool program = false;
  bool entry = false;
  std::size_t drives = 0;
  bool ok = true;

  // Each key's reader; false when its value cannot be read.
  using Reader = std::function<bool(const std::vector<std::wstring_view>&)>;
  // wide(x) makes a reader that takes exactly one field, unescapes it and stores it in x. It
  // returns a new lambda, so Entry and UefiStore can build and call one inline.
  auto wide = [](std::wstring& into) {
    return [&into](const std::vector<std::wstring_view>& f) {
      const auto value = f.size() == 1 ? WideField(f[0]) : std::nullopt;
      if (value) into = *value;
      return value.has_value();
    };
  };
  // A key given twice is read twice. Later Started, Entry, Type, Log, UefiStore or Hypervisor
  // lines overwrite; Volume, Partition, Descriptor and Controller lines add; a second SettingsFile
  // is refused.
  const std::map<std::wstring_view, Reader> readers = {
      {L"Version", [&](const auto& f) { return version = f.size() == 1 && f[0] == kVersion; }},
      {L"Program",
       [&](const auto& f) {
         const auto stamp = StampField(f);
         if (stamp) j.program = *stamp;
         return program = stamp.has_value();
       }},
      {L"Started", wide(j.started)},
      {L"Entry", [&](const auto& f) { return entry = wide(j.entry)(f); }},
      {L"Type",
       [&](const auto& f) {
         if (f.size() != 1 || (f[0] != L"QEMU" && f[0] != L"VirtualBox")) return false;
         j.type = f[0] == L"QEMU" ? VMType::Qemu : VMType::VirtualBox;
         return true;
       }},
      {L"Log", wide(j.log)},
      {L"Drive",
       [&](const auto& f) {
         const auto name = f.size() == 1 ? ByteField(f[0]) : std::nullopt;
         // Slots are filled in line order; a Drive line past the last slot of j.drives refuses the
         // journal.
         if (!name || drives >= j.drives.size()) return false;
         j.drives[drives++] = *name;
         return true;
       }},
      {L"Volume",
       [&](const auto& f) {
         const auto volume = f.size() == 1 ? WideField(f[0]) : std::nullopt;
         if (!volume || volume->empty()) return false;
         j.volumes.push_back(*volume);
         return true;
       }},
      {L"Partition",
       [&](const auto& f) {
         if (f.size() != 9) return false;
         JournalPartition p;
         MountedPartition& m = p.mount;
         const auto drive = NumberField<unsigned>(f[1]);
         const auto number = NumberField<unsigned>(f[3]);
         const std::optional<std::string> texts[] = {ByteField(f[0]), ByteField(f[2]), ByteField(f[4]),
                                                     ByteField(f[5]), ByteField(f[6]), ByteField(f[7]),
                                                     ByteField(f[8])};
         for (const auto& t : texts) {
           if (!t) return false;
         }
         // The drive number must fit the eight bits DriveNumber takes; the partition number need
         // only be a number.
         if (!drive || *drive > 255 || !number) return false;
         p.drive_name = *texts[0];
         m.drive = DriveNumber(static_cast<std::uint8_t>(*drive));
         m.device = *texts[1];
         m.partition = *number;
         m.uuid = *texts[2];
         m.mount_point = *texts[3];
         m.fs_type = *texts[4];
         m.mount_options = *texts[5];
         m.fs_options = *texts[6];
         j.partitions.push_back(std::move(p));
         return true;
       }},
      {L"SettingsFile",
       [&](const auto& f) {
         // Its lists start empty and are filled by the ListBefore lines that follow.
         if (f.size() != 2 || j.settings_file) return false;
         const auto path = WideField(f[0]);
         const auto id = WideField(f[1]);
         if (!path || !id) return false;
         j.settings_file = JournalSettingsFile{*path, *id, {}};
         return true;
       }},
      {L"ListBefore",
       [&](const auto& f) {
         // f[0] names the list, f[1] the form and f[2] the text, with a controller's name in f[3].
         if (!j.settings_file || f.size() < 3) return false;
         const auto before = ListField(f[1], f[2]);
         if (!before) return false;
         ListsBefore& lists = j.settings_file->lists_before;
         if (f[0] == L"MediaRegistry" && f.size() == 3) {
           lists.media_registry = *before;
         } else if (f[0] == L"HardDisks" && f.size() == 3) {
           lists.hard_disks = *before;
         } else if (f[0] == L"Controller" && f.size() == 4) {
           const auto name = WideField(f[3]);
           if (!name) return false;
           lists.controllers.emplace_back(*name, *before);
         } else {
           return false;
         }
         return true;
       }},
      {L"Descriptor",
       [&](const auto& f) {
         if (f.size() != 3) return false;
         const auto path = WideField(f[0]);
         const auto size = NumberField<std::uint64_t>(f[1]);
         // Read in base 16, as Hex wrote it.
         const auto hash = NumberField<std::uint64_t>(f[2], 16);
         if (!path || !size || !hash) return false;
         j.descriptors.push_back({*path, *size, *hash});
         return true;
       }},
      {L"UefiStore",
       [&](const auto& f) {
         std::wstring path;
         if (!wide(path)(f)) return false;
         j.uefi_store = path;
         return true;
       }},
      {L"Hypervisor",
       [&](const auto& f) {
         // An unreadable stamp leaves hypervisor empty and refuses the journal.
         j.hypervisor = StampField(f);
         return j.hypervisor.has_value();
       }},
  };

  // Lines are taken as they are: a field may end in an empty one after its TAB, which trimming
  // would take away.
  const auto each_line = [&text](auto&& visit) {
    // The byte order mark is skipped only at the very start.
    std::size_t start = !text.empty() && text[0] == L'\xFEFF' ? 1 : 0;
    while (start < text.size()) {
      // A last line without CRLF runs to the end of the text; start then passes the size and the
      // loop stops.
      const std::size_t end = std::min(text.find(L"\r\n", start), text.size());
      visit(text.substr(start, end - start));
      start = end + 2;
    }
  };
  each_line([&](std::wstring_view line) {
    // Blank lines are skipped everywhere, before the section line too; after the first failure
    // every line is skipped.
    if (!ok || line.empty()) return;
    if (!section) {
      section = line == kSection;
      // Any other first line means the text is not a journal.
      ok = section;
      return;
    }
    const std::size_t equals = line.find(L'=');
    // A line without "=" or with an unknown key finds no reader and makes ok false.
    const auto reader = equals == std::wstring_view::npos ? readers.end() : readers.find(line.substr(0, equals));
    ok = reader != readers.end() && reader->second(SplitFields(line.substr(equals + 1)));
  });
  // The three tracked keys must each have been read; Started, Type, Log and the rest are optional.
  if (!ok || !version || !program || !entry) return std::nullopt;
  return j;
}

}  // namespace kelvane
