// The entries file is the one thing users cannot recreate. These tests run the program's data
// over several starts, through full disks, locks, foreign files, killed processes and huge
// lists, and look at every file afterwards: every entry the user had is still on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "app/program_data.h"
#include "fakes/fake_machine.h"
#include "store/text_lines.h"

namespace kelvane {
namespace {

using fakes::FsCall;

const std::wstring kFolder = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane";
const std::wstring kEntries = kFolder + L"\\kelvane.vml";
const std::wstring kBackup = kEntries + L".bak";
const std::wstring kConfiguration = kFolder + L"\\kelvane.cfg";
constexpr std::uint32_t kDiskFull = 112;

std::vector<std::uint8_t> EnglishDocument() {
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/src/lang/English.xml", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The machine: its files outlive every run of the program.
struct Computer : fakes::FakeMachine {
  StartupState state;

  Computer() {
    resources.Add(L"Languages", L"ENGLISH", EnglishDocument());
    state.entries_file = kEntries;
    state.configuration_file = kConfiguration;
    state.languages_folder = L"D:\\Tools\\Languages";
    state.default_bounds = {574, 397, 771, 246, false};
    files.AddDirectory(kFolder);
  }
};

MainWindowState Window() {
  MainWindowState w;
  w.bounds = w.restore_bounds = {574, 397, 574 + 771, 397 + 246};
  w.work_area = {0, 0, 1920, 1040};
  w.columns = {{-100, 22}, {0, 25}, {1, 200}, {2, 150}, {3, 250}};
  return w;
}

// One run of the program: started as the main window's creation does it, then closed.
class ProgramRun {
 public:
  explicit ProgramRun(Computer& c) : data_(c.DataServices(), c.state) {
    data_.SetStartupDefaults(c.state, "Tahoma", 24);
    data_.LoadConfiguration({0, 0, 1920, 1040}, "Tahoma", kNoWindow);
    data_.LoadLanguage(kNoWindow);
    data_.LoadEntries(kNoWindow);
  }
  ProgramData& data() { return data_; }
  EntryList& entries() { return data_.entries(); }
  // A change of the list saves at once.
  void Change(const std::function<void(EntryList&)>& change) {
    change(data_.entries());
    data_.SaveEntries(kNoWindow);
  }
  void Close() {
    data_.SaveEntries(kNoWindow);
    data_.SaveConfiguration(Window(), kNoWindow);
  }

 private:
  ProgramData data_;
};

VMentry Entry(const std::wstring& name) {
  VMentry e;
  e.Name = name;
  e.ModeToLoadVM = LoadMode::VMName;
  e.VMName = name + L" VM";
  e.FirstDriveName = "SanDisk Cruzer Blade, 14.3 GB";
  return e;
}

EntryList Entries(std::initializer_list<const wchar_t*> names) {
  EntryList list;
  for (const wchar_t* n : names) list.push_back(Entry(n));
  return list;
}

void AddEntry(EntryList& list, const wchar_t* name) { list.push_back(Entry(name)); }

// The bytes the program writes for `entries` (with default settings).
std::vector<std::uint8_t> FileOf(const EntryList& entries) {
  fakes::FakeLocale locale;
  return EncodeUtf16Le(EntriesText(entries, false, false, locale));
}

// Writes `entries` the way an earlier run would have left them.
void Place(Computer& c, const std::wstring& path, const EntryList& entries) {
  c.files.AddFile(path, FileOf(entries));
}

// The names of the entries in every file of the data folder that reads as an entries file.
std::multiset<std::wstring> NamesOnDisk(const Computer& c) {
  std::multiset<std::wstring> names;
  for (const std::wstring& file : c.files.ListFiles(kFolder + L"\\*")) {
    const auto bytes = c.files.Contents(kFolder + L"\\" + file);
    if (bytes->size() < 2 || (*bytes)[0] != 0xFF || (*bytes)[1] != 0xFE) continue;
    EntryList entries;
    ParseEntries(DecodeUtf16Le(*bytes), entries, c.locale);
    for (const VMentry& e : entries) names.insert(e.Name);
  }
  return names;
}

// The entries as the next start finds them.
EntryList NextStart(Computer& c) {
  fakes::ScriptedUser quiet;
  ProgramData data({c.files, quiet, c.error_texts, c.locale, c.fonts, c.resources, c.disks},
                   c.state);
  data.LoadEntries(kNoWindow);
  return data.entries();
}

std::vector<std::wstring> Names(const EntryList& entries) {
  std::vector<std::wstring> names;
  for (const VMentry& e : entries) names.push_back(e.Name);
  return names;
}

std::wstring CantWrite(const std::wstring& path, std::uint32_t error) {
  return L"Could not write into \"" + path + L"\" !\r\n\r\nSystem message: System error " +
         std::to_wstring(error) + L".";
}

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

// The seven ways today's saving lost every entry, each replayed to its end.
struct LossCase {
  const char* name;
  std::function<void(Computer&)> scenario;
  std::vector<std::wstring> entries_kept;  // names that must still be on disk afterwards
};

TEST(KeepingEntries, TheSevenWaysToLoseTheEntriesLoseNothing) {
  const LossCase cases[] = {
      {"1. disk full with the backup on",
       [](Computer& c) {
         Place(c, kEntries, Entries({L"A", L"B", L"C"}));
         Place(c, kBackup, Entries({L"A", L"B"}));
         c.files.LimitWrites(100);
         ProgramRun run(c);
         run.Change([](EntryList& l) { AddEntry(l, L"D"); });
         run.Close();  // the text still differs from the last one written: tried again
         EXPECT_EQ(c.files.Contents(kEntries), FileOf(Entries({L"A", L"B", L"C"})));
         EXPECT_EQ(c.files.Contents(kBackup), FileOf(Entries({L"A", L"B"})));
         EXPECT_THAT(c.user.BoxTexts(), ElementsAre(CantWrite(kEntries, kDiskFull),
                                              CantWrite(kEntries, kDiskFull),
                                              CantWrite(kConfiguration, kDiskFull)));
         c.files.LimitWrites(SIZE_MAX);
         EXPECT_THAT(Names(NextStart(c)), ElementsAre(L"A", L"B", L"C"));
       },
       {L"A", L"B", L"C"}},
      {"2. an empty file left by a crash, then a start and a close without changes",
       [](Computer& c) {
         c.files.AddFile(kEntries, {});
         Place(c, kBackup, Entries({L"A", L"B", L"C"}));
         ProgramRun run(c);
         EXPECT_TRUE(run.entries().empty());
         run.Close();
         EXPECT_EQ(c.files.Contents(kBackup), FileOf(Entries({L"A", L"B", L"C"})));
         // A second start and close: the mark-only file is a real empty list now, and still
         // the backup holds the entries (nothing changed, nothing is written).
         ProgramRun again(c);
         again.Close();
         EXPECT_EQ(c.files.Contents(kBackup), FileOf(Entries({L"A", L"B", L"C"})));
       },
       {L"A", L"B", L"C"}},
      {"3. backup off: the first failed write",
       [](Computer& c) {
         Place(c, kEntries, Entries({L"A", L"B", L"C"}));
         ProgramRun run(c);
         run.data().settings().BackupOldEntries = false;
         c.files.Fail(FsCall::Write, kDiskFull);
         run.Change([](EntryList& l) { l.erase(l.begin()); });
         run.Close();
         EXPECT_EQ(c.files.Contents(kEntries), FileOf(Entries({L"A", L"B", L"C"})));
         EXPECT_THAT(c.files.ListFiles(kFolder + L"\\*"), ElementsAre(L"kelvane.vml"));
       },
       {L"A", L"B", L"C"}},
      {"4. the file is locked at start-up",
       [](Computer& c) {
         Place(c, kEntries, Entries({L"A", L"B", L"C"}));
         c.files.Lock(kEntries);
         {
           ProgramRun run(c);
           EXPECT_TRUE(run.entries().empty());
           c.files.Unlock(kEntries);  // released while the program runs
           run.Close();
         }
         EXPECT_EQ(c.files.Contents(kEntries), FileOf(Entries({L"A", L"B", L"C"})));
         // Locked again, and this time the user adds an entry: nothing is saved over it.
         c.files.Lock(kEntries);
         ProgramRun run(c);
         run.Change([](EntryList& l) { AddEntry(l, L"D"); });
         run.Close();
         c.files.Unlock(kEntries);
         EXPECT_EQ(c.files.Contents(kEntries), FileOf(Entries({L"A", L"B", L"C"})));
         EXPECT_THAT(c.user.BoxTexts(), Contains(HasSubstr(L"cannot be renamed now")));
       },
       {L"A", L"B", L"C"}},
      {"5. a UTF-8 file, as Notepad saves it",
       [](Computer& c) {
         const std::string utf8 =
             "\xEF\xBB\xBF[A]\r\nType=VirtualBox\r\nVMName=B\xC3\xBCro\r\n[B]\r\n[C]\r\n";
         c.files.AddFile(kEntries, {utf8.begin(), utf8.end()});
         Place(c, kBackup, Entries({L"Old"}));
         ProgramRun run(c);
         EXPECT_TRUE(run.entries().empty());
         ASSERT_EQ(c.user.boxes().size(), 1u);
         EXPECT_THAT(c.user.boxes()[0].text, HasSubstr(L"not UTF-16 text"));
         run.Change([](EntryList& l) { AddEntry(l, L"D"); });
         run.Close();
         EXPECT_EQ(c.files.Contents(kEntries + L".unreadable-1"),
                   std::vector<std::uint8_t>(utf8.begin(), utf8.end()));
         EXPECT_THAT(Names(NextStart(c)), ElementsAre(L"D"));
         EXPECT_EQ(c.files.Contents(kBackup), FileOf(Entries({L"Old"})));
       },
       {L"D", L"Old"}},
      {"6. more than the reader used to read: 100,000 entries",
       [](Computer& c) {
         ProgramRun run(c);
         run.Change([](EntryList& l) {
           for (int i = 0; i < 100000; ++i) {
             VMentry e = Entry(L"Entry " + std::to_wstring(i));
             e.PathToVM = L"C:\\Users\\ann\\VirtualBox VMs\\" + e.Name + L"\\" + e.Name + L".vbox";
             l.push_back(std::move(e));
           }
         });
         run.Close();
         const std::size_t size = c.files.Contents(kEntries)->size() / 2;
         EXPECT_GT(size, 19'000'000u);  // 18 times the old limit of 1,048,576 characters
         const EntryList back = NextStart(c);
         ASSERT_EQ(back.size(), 100000u);
         EXPECT_EQ(back.back().Name, L"Entry 99999");
         EXPECT_EQ(back.back().PathToVM, run.entries().back().PathToVM);
       },
       {L"Entry 0", L"Entry 54321", L"Entry 99999"}},
      {"7. a header without its closing bracket",
       [](Computer& c) {
         c.files.AddTextFile(kEntries,
                             L"\xFEFF[A]\r\nVMName=a\r\nRun=Minimized\r\n[B\r\nVMName=b\r\n");
         ProgramRun run(c);
         ASSERT_EQ(run.entries().size(), 2u);
         EXPECT_EQ(run.entries()[0].VMName, L"a");
         EXPECT_EQ(run.entries()[0].Run, RunMode::Minimized);
         run.Change([](EntryList& l) { std::swap(l[0], l[1]); });
         run.Close();
         const EntryList back = NextStart(c);
         ASSERT_THAT(Names(back), ElementsAre(L"B", L"A"));
         EXPECT_EQ(back[0].VMName, L"b");
         EXPECT_EQ(back[1].VMName, L"a");
         EXPECT_EQ(back[1].Run, RunMode::Minimized);
       },
       {L"A", L"B"}},
  };
  for (const LossCase& c : cases) {
    SCOPED_TRACE(c.name);
    Computer computer;
    c.scenario(computer);
    computer.files.ClearFailures();
    computer.files.LimitWrites(SIZE_MAX);
    EXPECT_THAT(NamesOnDisk(computer), IsSupersetOf(c.entries_kept));
    EXPECT_EQ(computer.files.open_handles(), 0);
  }
}

// A process killed at each step of a save in turn (and a save failing at each step): the next
// start finds the old list or the new one, never an empty or a partial one, and a backup that
// is the old version or the one before it.
TEST(KeepingEntries, AKilledOrFailedSaveLeavesTheOldOrTheNewList) {
  const EntryList older = Entries({L"A", L"B"});
  const EntryList old = Entries({L"A", L"B", L"C"});
  EntryList changed = old;
  AddEntry(changed, L"D");
  changed[0].VMName = L"changed";

  for (bool backup : {true, false}) {
    int stopped = 0;
    for (int step = 1;; ++step) {
      SCOPED_TRACE((backup ? "backup, stopped at call " : "no backup, stopped at call ") +
                   std::to_string(step));
      Computer c;
      Place(c, kEntries, old);
      Place(c, kBackup, older);
      ProgramRun run(c);
      run.data().settings().BackupOldEntries = backup;
      c.files.StopAtCall(step);
      bool completed = true;
      try {
        run.Change([&changed](EntryList& l) { l = changed; });
      } catch (const fakes::ProcessStopped&) {
        completed = false;
      }
      c.files.StopAtCall(0);
      const EntryList found = NextStart(c);
      EXPECT_TRUE(found == old || found == changed) << "found " << found.size() << " entries";
      const auto bak = c.files.Contents(kBackup);
      EXPECT_TRUE(bak == FileOf(older) || bak == FileOf(old));
      if (completed) {
        EXPECT_EQ(found, changed);
        EXPECT_EQ(bak, backup ? FileOf(old) : FileOf(older));
        break;
      }
      ++stopped;
    }
    // Create, write, flush, copy, replace and rotate, at the least.
    EXPECT_GE(stopped, backup ? 6 : 4);
  }

  const FsCall steps[] = {FsCall::CreateForWriting, FsCall::Write, FsCall::Flush,
                          FsCall::CopyToNew, FsCall::MoveReplacing};
  for (FsCall step : steps) {
    SCOPED_TRACE("failing call " + std::to_string(static_cast<int>(step)));
    Computer c;
    Place(c, kEntries, old);
    Place(c, kBackup, older);
    ProgramRun run(c);
    c.files.Fail(step, kDiskFull);
    run.Change([&changed](EntryList& l) { l = changed; });
    c.files.ClearFailures();
    EXPECT_EQ(NextStart(c), old);
    EXPECT_EQ(c.files.Contents(kBackup), FileOf(older));
    EXPECT_EQ(c.files.ListFiles(kFolder + L"\\*").size(), 2u);
    run.Close();  // the next save tries again
    EXPECT_EQ(NextStart(c), changed);
    EXPECT_EQ(c.files.Contents(kBackup), FileOf(old));
  }
}

// The configuration file is saved the same way: a killed save leaves the old or the new text.
TEST(KeepingEntries, AKilledConfigurationSaveLeavesTheOldOrTheNewSettings) {
  for (int step = 1;; ++step) {
    SCOPED_TRACE("stopped at call " + std::to_string(step));
    Computer c;
    {
      ProgramRun first(c);
      first.Close();
    }
    const auto old = c.files.Contents(kConfiguration);
    ProgramRun run(c);
    run.data().settings().WaitTimeToFlush = 1234;
    c.files.StopAtCall(step);
    bool completed = true;
    try {
      run.data().SaveConfiguration(Window(), kNoWindow);
    } catch (const fakes::ProcessStopped&) {
      completed = false;
    }
    c.files.StopAtCall(0);
    ProgramRun next(c);
    const int wait = next.data().settings().WaitTimeToFlush;
    EXPECT_TRUE(wait == 500 || wait == 1234);
    if (completed) {
      EXPECT_EQ(wait, 1234);
      EXPECT_NE(c.files.Contents(kConfiguration), old);
      break;
    }
    EXPECT_TRUE(c.user.boxes().empty());
  }
}

}  // namespace
}  // namespace kelvane
