/*
 * Tests how EntriesFile reads the entries file and how ParseEntries turns its text into an
 * EntryList. Each LineRules case writes text through the fake file system, loads it and checks the
 * entries, and no case may prompt the user or leave a handle open. Other tests cover
 * CleanQemuParameters alone, the byte-order mark, an odd trailing byte, an empty file, and open
 * and read failures, which show one Error box and leave the list empty.
 */
#include <gtest/gtest.h>

#include <functional>

#include "store/entries_file.h"
#include "store_test_kit.h"

namespace kelvane {
namespace {

using testing::FileText;
using testing::StoreWorld;

constexpr wchar_t kPath[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.vml";

// Each call adds the text at kPath and loads with a new EntriesFile into an empty list.
EntryList Load(StoreWorld& world, const std::wstring& text) {
  world.files.AddTextFile(kPath, text);
  EntriesFile file(world.services);
  EntryList entries;
  file.LoadEntries(kPath, entries, kNoWindow);
  return entries;
}

// What a header alone yields; cases compare whole entries with it to show that no key changed
// them.
VMentry NewSection(std::wstring name) {
  VMentry entry;
  entry.Name = std::move(name);
  return entry;
}

struct LoadCase {
  const char* name;
  std::wstring text;
  std::function<void(const EntryList&)> check;
};

TEST(EntriesLoadTest, LineRules) {
  const LoadCase cases[] = {
      {"a new section holds the documented values",
       FileText({L"[Only]"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 1u);
         EXPECT_EQ(e[0], NewSection(L"Only"));
         EXPECT_EQ(e[0].FirstDriveName, "Unknown");
         EXPECT_EQ(e[0].ModeToLoadVM, LoadMode::ExeParameters);
         EXPECT_EQ(e[0].Memory, 512);
       }},
      {"a header without its closing bracket starts an entry named by the rest of the line",
       FileText({L"[A]", L"VMName=a", L"Priority=High", L"[B", L"VMName=b", L"[C]x ",
                 L"Run=Minimized", L"[", L"VMName=c"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 3u);
         EXPECT_EQ(e[0].Name, L"A");
         EXPECT_EQ(e[0].VMName, L"a");
         EXPECT_EQ(e[0].Run, RunMode::Normal);
         EXPECT_EQ(e[1].Name, L"B");
         EXPECT_EQ(e[1].VMName, L"b");
         EXPECT_EQ(e[1].Priority, ProcessPriority::Normal);
         // "[C]x " is trimmed to "[C]x", which does not end in a bracket, so all after the opening
         // bracket, "C]x", is the name.
         EXPECT_EQ(e[2].Name, L"C]x");
         EXPECT_EQ(e[2].Run, RunMode::Minimized);
         EXPECT_EQ(e[2].VMName, L"c");  // a bare "[" names nothing, like "[ ]"
       }},
      {"empty headers start nothing and the keys after them fill the previous entry",
       FileText({L"[ ]", L"VMName=ignored", L"[A]", L"VMName=a", L"[ \t ]", L"VMName=b", L"[]",
                 L"Priority=High"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 1u);
         // VMName=ignored has no entry to go to and is dropped; "[ \t ]" and "[]" start nothing,
         // so b and High both land in A.
         EXPECT_EQ(e[0].VMName, L"b");
         EXPECT_EQ(e[0].Priority, ProcessPriority::High);
       }},
      {"header names are cut to 1024 characters, then trimmed",
       FileText({L"[  " + std::wstring(1020, L'n') + L"  tail]", L"[" + std::wstring(1030, L'x') + L"]"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 2u);
         // After the bracket come two blanks, 1020 n, two blanks and "tail": the first 1024
         // characters end before "tail", and trimming leaves the 1020 n.
         EXPECT_EQ(e[0].Name, std::wstring(1020, L'n'));
         EXPECT_EQ(e[1].Name, std::wstring(1024, L'x'));
       }},
      {"lines are trimmed; CR, CR LF end lines, a lone LF does not",
       L"\xFEFF  [A]\t\rVMName=  a b  \r\n\r\nPathToVM=p\nPriority=High\r\n ExeParams=\x01x\x01",
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 1u);
         // The mark and outer blanks are dropped, the inner blank is kept.
         EXPECT_EQ(e[0].VMName, L"a b");
         // The lone LF stays inside PathToVM's value, so the Priority text never becomes its own
         // line and priority stays Normal.
         EXPECT_EQ(e[0].PathToVM, L"p\nPriority=High");
         EXPECT_EQ(e[0].Priority, ProcessPriority::Normal);
         // The \x01 characters are trimmed like blanks.
         EXPECT_EQ(e[0].ExeParams, L"x");
       }},
      {"a key needs a value, keys are case-sensitive and take no blank before =",
       FileText({L"[A]", L"VMName=first", L"VMName=", L"FirstDriveName=", L"vmname=lower",
                 L"VMName =blank", L"Type=Qemu", L"Type="}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 1u);
         // The empty VMName=, the lowercase key and the key with a blank before = are all ignored.
         EXPECT_EQ(e[0].VMName, L"first");
         // An empty value leaves FirstDriveName at its new-section value.
         EXPECT_EQ(e[0].FirstDriveName, "Unknown");
         EXPECT_EQ(e[0].Type, VMType::Qemu);
       }},
      {"a key given twice takes its last value; lines before the first header are ignored",
       FileText({L"VMName=orphan", L"[A]", L"VMName=one", L"VMName=two", L"[A]"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 2u);
         EXPECT_EQ(e[0].VMName, L"two");
         // The second [A] is a new entry with new-section values, not a continuation of the first.
         EXPECT_EQ(e[1], NewSection(L"A"));
       }},
      {"Memory: 0, six digits, above 65535, not a number, negative",
       FileText({L"[a]", L"Memory=0", L"[b]", L"Memory=123456", L"[c]", L"Memory=99999",
                 L"[d]", L"Memory=abc", L"[e]", L"Memory=-5", L"[f]", L"Memory= 2048"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 6u);
         // 0 is raised to 1, 123456 is cut to five characters, 12345, 99999 is capped at 65535,
         // abc leaves 512, -5 becomes 1 and the blank before 2048 is trimmed.
         EXPECT_EQ(e[0].Memory, 1);
         EXPECT_EQ(e[1].Memory, 12345);
         EXPECT_EQ(e[2].Memory, 65535);
         EXPECT_EQ(e[3].Memory, 512);
         EXPECT_EQ(e[4].Memory, 1);
         EXPECT_EQ(e[5].Memory, 2048);
       }},
      {"Type: QEMU in capitals is a VirtualBox entry by VM name; Qemu keeps the mode",
       FileText({L"[a]", L"Type=QEMU", L"[b]", L"Type=Qemu", L"[c]", L"Type=VirtualBox",
                 L"[d]", L"Type=Qemu", L"Type=VirtualBox"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 4u);
         // QEMU in capitals does not match Qemu, so the type stays VirtualBox and the load mode
         // becomes VMName, as with Type=VirtualBox in [c].
         EXPECT_EQ(e[0].Type, VMType::VirtualBox);
         EXPECT_EQ(e[0].ModeToLoadVM, LoadMode::VMName);
         EXPECT_EQ(e[1].Type, VMType::Qemu);
         EXPECT_EQ(e[1].ModeToLoadVM, LoadMode::ExeParameters);
         EXPECT_EQ(e[2].ModeToLoadVM, LoadMode::VMName);
         // A later Type line overrides the earlier one.
         EXPECT_EQ(e[3].Type, VMType::VirtualBox);
       }},
      {"a QEMU record ignores the VirtualBox-only keys that follow its Type",
       FileText({L"[q]", L"Type=Qemu", L"ModeToLoadVM=PathToVM", L"VMID={x}", L"PathToVM=p",
                 L"[v]", L"ModeToLoadVM=PathToVM", L"VMID={x}", L"PathToVM=p", L"Type=Qemu"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 2u);
         // After Type=Qemu the three keys are skipped; in [v] they come before it and are kept,
         // and the Type line does not reset the mode.
         EXPECT_EQ(e[0].ModeToLoadVM, LoadMode::ExeParameters);
         EXPECT_EQ(e[0].VMID, L"");
         EXPECT_EQ(e[0].PathToVM, L"");
         EXPECT_EQ(e[1].ModeToLoadVM, LoadMode::PathToVM);
         EXPECT_EQ(e[1].VMID, L"{x}");
         EXPECT_EQ(e[1].PathToVM, L"p");
       }},
      {"Run: the third word depends on the type at that line",
       FileText({L"[a]", L"Type=Qemu", L"Run=Fullscreen", L"[b]", L"Run=Hidden", L"[c]",
                 L"Type=Qemu", L"Run=Hidden", L"[d]", L"Run=Fullscreen", L"[e]", L"Run=Hidden",
                 L"Type=Qemu", L"[f]", L"Run=Minimized", L"[g]", L"Run=maximized"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 7u);
         // Fullscreen counts only while the type is VirtualBox and Hidden only while it is Qemu,
         // judged at the Run line: [e] turns Qemu after its Run=Hidden and stays Normal. Words are
         // case-sensitive, so maximized gives Normal.
         EXPECT_EQ(e[0].Run, RunMode::Normal);
         EXPECT_EQ(e[1].Run, RunMode::Normal);
         EXPECT_EQ(e[2].Run, RunMode::FullscreenOrHidden);
         EXPECT_EQ(e[3].Run, RunMode::FullscreenOrHidden);
         EXPECT_EQ(e[4].Run, RunMode::Normal);
         EXPECT_EQ(e[5].Run, RunMode::Minimized);
         EXPECT_EQ(e[6].Run, RunMode::Normal);
       }},
      {"the vocabularies, with their fallbacks",
       FileText({L"[a]", L"ModeToLoadVM=PathToVM", L"EnableCPUVirtualization=Off",
                 L"Audio=Yamaha YM3812 (OPL2)", L"Priority=BelowNormal", L"CDDVDType=File",
                 L"CDDVDType=Device", L"[b]", L"ModeToLoadVM=ExeParameters",
                 L"EnableCPUVirtualization=on", L"Audio=AC97", L"Priority=Realtime",
                 L"CDDVDType=file", L"[c]", L"ModeToLoadVM=Path", L"Audio=PC speaker",
                 L"EnableCPUVirtualization=Switch", L"Priority=AboveNormal"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 3u);
         EXPECT_EQ(e[0].ModeToLoadVM, LoadMode::PathToVM);
         EXPECT_EQ(e[0].EnableCPUVirtualization, CpuVirtualization::Off);
         EXPECT_EQ(e[0].Audio, AudioDevice::YamahaOpl2);
         EXPECT_EQ(e[0].Priority, ProcessPriority::BelowNormal);
         EXPECT_EQ(e[0].CDDVDType, CdDvdType::File);  // "Device" leaves it
         EXPECT_EQ(e[1].ModeToLoadVM, LoadMode::ExeParameters);
         // Unknown or lowercase words fall back: on gives Unchanged, AC97 None, Realtime Normal,
         // file Device and Path VMName.
         EXPECT_EQ(e[1].EnableCPUVirtualization, CpuVirtualization::Unchanged);
         EXPECT_EQ(e[1].Audio, AudioDevice::None);
         EXPECT_EQ(e[1].Priority, ProcessPriority::Normal);
         EXPECT_EQ(e[1].CDDVDType, CdDvdType::Device);
         EXPECT_EQ(e[2].ModeToLoadVM, LoadMode::VMName);
         EXPECT_EQ(e[2].Audio, AudioDevice::PcSpeaker);
         EXPECT_EQ(e[2].EnableCPUVirtualization, CpuVirtualization::Switch);
         EXPECT_EQ(e[2].Priority, ProcessPriority::AboveNormal);
       }},
      {"values are cut to their key's length before they are trimmed",
       FileText({L"[a]", L"Type=Qemu" + std::wstring(96, L' ') + L"x",
                 L"ExeParams=" + std::wstring(10240, L'p') + L"q",
                 L"VMName=" + std::wstring(20000, L'v'),
                 L"InternalHDD=" + std::wstring(1030, L'h'),
                 L"CDDVDType=File" + std::wstring(96, L' ') + L"x"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 1u);
         // The x lies beyond Type's length and is cut before the blanks are trimmed, so the word
         // still matches; CDDVDType behaves the same.
         EXPECT_EQ(e[0].Type, VMType::Qemu);
         // ExeParams keeps 10240 characters and drops the q, VMName keeps all 20000 and
         // InternalHDD keeps 1024.
         EXPECT_EQ(e[0].ExeParams, std::wstring(10240, L'p'));
         EXPECT_EQ(e[0].VMName, std::wstring(20000, L'v'));
         EXPECT_EQ(e[0].InternalHDD, std::wstring(1024, L'h'));
         EXPECT_EQ(e[0].CDDVDType, CdDvdType::File);
       }},
      {"drive names are converted to the system code page",
       FileText({L"[a]", L"FirstDriveName=Gr\u00f6\u00dfe, 1.9 GB",
                 L"SecondDriveName=\u65e5\u672c Disk, 3.8 GB"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 1u);
         // Characters the code page lacks become ?.
         EXPECT_EQ(e[0].FirstDriveName, "Gr\xf6\xdf" "e, 1.9 GB");
         EXPECT_EQ(e[0].SecondDriveName, "?? Disk, 3.8 GB");
       }},
      {"QEMU parameters lose their memory and sound options",
       FileText({L"[a]", L"Type=Qemu", L"ExeParams=-m 256 -hda x.img -soundhw sb16 -snapshot",
                 L"[b]", L"ExeParams=-m 256 -soundhw sb16", L"[c]", L"Type=Qemu",
                 L"ExeParams=-boot c -m 1024 -name x-m 3 -soundhw all"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 3u);
         // Only a QEMU record is cleaned; the blank that followed -m 256 stays at the front.
         EXPECT_EQ(e[0].ExeParams, L" -hda x.img -snapshot");
         EXPECT_EQ(e[1].ExeParams, L"-m 256 -soundhw sb16");  // VirtualBox: untouched
         EXPECT_EQ(e[2].ExeParams, L"-boot c -name x-m 3");
       }},
      {"duplicate names are kept",
       FileText({L"[Same]", L"VMName=1", L"[Same]", L"VMName=2"}),
       [](const EntryList& e) {
         ASSERT_EQ(e.size(), 2u);
         EXPECT_EQ(e[1].VMName, L"2");
       }},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoreWorld world;
    c.check(Load(world, c.text));
    EXPECT_TRUE(world.user.boxes().empty());
    EXPECT_EQ(world.files.open_handles(), 0);
  }
}

TEST(EntriesLoadTest, CleaningQemuParameters) {
  // Beyond their comments the pairs show that a -m or -soundhw with nothing after it stays, that a
  // -soundhw value ends at the next -, and that once the first -m is removed a later one is kept.
  const struct {
    std::wstring in;
    std::wstring out;
  } cases[] = {
      {L"-m 256 -hda x.img -soundhw sb16 -snapshot", L" -hda x.img -snapshot"},
      {L"-hda x -m 64", L"-hda x"},
      {L"-hda x -m", L"-hda x -m"},
      {L"-m x", L"x"},  // no digits: only "-m " goes
      {L"x-m 5 -m 7", L"x-m 5 -m 7"},  // only the first "-m " counts, and it follows no blank
      {L"-soundhw es1370,sb16-x", L"-x"},
      {L"-a -soundhw", L"-a -soundhw"},
      {L"-a -soundhw ", L"-a"},
      {L"-m 1 -m 2", L" -m 2"},
  };
  for (const auto& c : cases) {
    std::wstring p = c.in;
    CleanQemuParameters(p);
    EXPECT_EQ(p, c.out) << std::string(c.in.begin(), c.in.end());
  }
}

// The parser itself skips only a real mark; the reader refuses files without one.
TEST(EntriesLoadTest, ParsingSkipsOnlyAMark) {
  // ParseEntries appends across calls; the third text starts with X rather than the mark, so its
  // only line is not a header and adds nothing.
  EntryList entries;
  ParseEntries(L"[A]\r\nVMName=a", entries, fakes::FakeLocale());
  ParseEntries(L"\xFEFF[B]", entries, fakes::FakeLocale());
  ParseEntries(L"X[C]", entries, fakes::FakeLocale());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].VMName, L"a");
  EXPECT_EQ(entries[1].Name, L"B");
}

TEST(EntriesLoadTest, AnOddLastByteAndAnEmptyFileAreHarmless) {
  StoreWorld world;
  // 0xFF 0xFE is the UTF-16 little-endian byte-order mark, followed by [A] in two-byte units and
  // one stray byte.
  std::vector<std::uint8_t> bytes = {0xFF, 0xFE, '[', 0, 'A', 0, ']', 0, 'x'};
  world.files.AddFile(kPath, bytes);
  EntriesFile file(world.services);
  EntryList entries;
  file.LoadEntries(kPath, entries, kNoWindow);
  ASSERT_EQ(entries.size(), 1u);
  // The stray byte is dropped and the rest is kept as the loaded text.
  EXPECT_EQ(file.last_text(), L"\xFEFF[A]");

  // An empty file gives no entries and no prompt.
  world.files.AddFile(kPath, {});
  EntriesFile empty(world.services);
  EntryList none;
  empty.LoadEntries(kPath, none, kNoWindow);
  EXPECT_TRUE(none.empty());
  EXPECT_TRUE(world.user.boxes().empty());
}

TEST(EntriesLoadTest, AFileThatCannotBeOpenedIsReported) {
  StoreWorld world;
  world.files.AddTextFile(kPath, FileText({L"[A]"}));
  world.files.Fail(fakes::FsCall::OpenForReading, fakes::file_errors::kSharingViolation);
  EntriesFile file(world.services);
  EntryList entries;
  // 77 is the owner the error box must carry.
  file.LoadEntries(kPath, entries, 77);

  EXPECT_TRUE(entries.empty());
  ASSERT_EQ(world.user.boxes().size(), 1u);
  const MessageBoxRequest& box = world.user.boxes()[0];
  EXPECT_EQ(box.text, L"Could not open \"" + std::wstring(kPath) +
                          L"\" for reading !\r\n\r\nSystem message: System error 32.");
  EXPECT_EQ(box.caption, L"Error");
  EXPECT_EQ(box.icon, MessageIcon::Error);
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.owner, 77u);
  EXPECT_EQ(world.files.open_handles(), 0);
}

TEST(EntriesLoadTest, AReadErrorIsReportedAndNothingOfTheFileIsUsedOrSavedOver) {
  StoreWorld world;
  world.files.AddTextFile(kPath, FileText({L"[A]"}));
  world.files.Fail(fakes::FsCall::Read, 23);
  EntriesFile file(world.services);
  EntryList entries;
  file.LoadEntries(kPath, entries, kNoWindow);

  // The load reads once, stops at the failure and takes no entry from what it read.
  EXPECT_EQ(world.files.CountCalls(L"Read"), 1);
  EXPECT_TRUE(entries.empty());
  ASSERT_EQ(world.user.boxes().size(), 1u);
  EXPECT_EQ(world.user.boxes()[0].text,
            L"Could not read from \"" + std::wstring(kPath) +
                L"\" !\r\n\r\nSystem message: System error 23.");
  EXPECT_EQ(world.user.boxes()[0].caption, L"Error");
  EXPECT_EQ(world.files.open_handles(), 0);

  world.files.ClearFailures();
  // Saving the empty list afterwards returns Unchanged and leaves [A] in the file, so a failed
  // read does not lead to the file being emptied.
  EXPECT_EQ(file.SaveEntries(kPath, entries, Settings(), true, kNoWindow), SaveOutcome::Unchanged);
  EXPECT_EQ(world.files.TextContents(kPath), FileText({L"[A]"}));
}

TEST(EntriesLoadTest, TheFileIsReadWhileWritersAreDenied) {
  StoreWorld world;
  world.files.AddTextFile(kPath, FileText({L"[A]"}));
  EntriesFile file(world.services);
  EntryList entries;
  file.LoadEntries(kPath, entries, kNoWindow);
  // The load opens the file through OpenForReading and does not use ReadFile.
  EXPECT_EQ(world.files.CountCalls(L"OpenForReading"), 1);
  EXPECT_EQ(world.files.CountCalls(L"ReadFile"), 0);
}

}  // namespace
}  // namespace kelvane
