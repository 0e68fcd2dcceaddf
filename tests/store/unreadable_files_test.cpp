// A data file that exists but cannot be read is never saved over: the program says so at
// start-up, writes nothing while the list stays as it was, and renames the file before the
// first save of a changed list.
#include <gtest/gtest.h>

#include <functional>

#include "store/configuration_file.h"
#include "store/entries_file.h"
#include "store_test_kit.h"

namespace kelvane {
namespace {

using testing::FileText;
using testing::StoreWorld;

constexpr wchar_t kFolder[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane";
constexpr wchar_t kPath[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.vml";
constexpr wchar_t kBackup[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.vml.bak";
// The name a set-aside file gets: the data file's name plus .unreadable- and the first free
// number. The held-open test shows 2 being used when 1 is taken.
constexpr wchar_t kAside[] =
    L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.vml.unreadable-1";
// Passed to EntriesFile as its character limit; the expected messages quote it as 1000.
constexpr std::size_t kSmallLimit = 1000;

// Copies the bytes unchanged. A literal containing a zero byte needs an explicit length, as in the
// big-endian case.
std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// The warning expected for a file that was read but refused, with reason as the middle paragraph.
std::wstring UnreadableText(const std::wstring& path, const std::wstring& reason) {
  return L"Could not read \"" + path + L"\" !\r\n\r\n" + reason +
         L"\r\n\r\nThe program goes on without the file's contents and leaves the file as it "
         L"is. Before anything is saved under its name, the file is renamed and you are told "
         L"its new name.";
}

// The shared reason for every case whose bytes do not begin with FF FE.
const std::wstring kNoMark =
    L"The file is not UTF-16 text beginning with its byte order mark (FF FE), the form in "
    L"which this program saves it.";

EntryList OneEntry() {
  VMentry e;
  e.Name = L"New";
  return {e};
}

struct UnreadableCase {
  const char* name;
  std::function<void(fakes::FakeFileSystem&)> arrange;  // the file is already there
  std::vector<std::uint8_t> bytes;
  // The open and read failures give an Error box, while files that were read but refused give a
  // Warning.
  std::wstring message;
  std::wstring caption;
};

// For each way a file can fail to load, no entries result and one box is shown, owned by window 7.
// An unchanged save then writes nothing. The first changed save moves the untouched bytes to the
// aside name, writes the new list, leaves the backup alone and tells the user. The next save
// treats the file as the program's own and backs it up.
TEST(UnreadableFilesTest, AnUnreadableEntriesFileIsReportedKeptAndSetAsideBeforeTheFirstSave) {
  const std::wstring path = kPath;
  // The mark plus 1000 little-endian x characters make 1001 UTF-16 units in all.
  std::vector<std::uint8_t> too_long = Bytes("\xFF\xFE");
  for (std::size_t i = 1; i <= kSmallLimit; ++i) too_long.insert(too_long.end(), {'x', 0});
  // Writes each wchar_t as two bytes, low byte first, which fits the ASCII texts and the mark used
  // here.
  const auto utf16 = [](const std::wstring& text) {
    std::vector<std::uint8_t> bytes;
    for (wchar_t c : text) {
      bytes.insert(bytes.end(), {static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>(c >> 8)});
    }
    return bytes;
  };
  const UnreadableCase cases[] = {
      {"held open by another program when the program starts",
       [](fakes::FakeFileSystem& fs) {
         // Only opening this one path for reading fails, with the sharing code that the message
         // shows as 32.
         fs.Fail(fakes::FsCall::OpenForReading, fakes::file_errors::kSharingViolation, kPath);
       },
       utf16(FileText({L"[A]"})),
       L"Could not open \"" + path + L"\" for reading !\r\n\r\nSystem message: System error 32.",
       L"Error"},
      {"a read error",
       [](fakes::FakeFileSystem& fs) { fs.Fail(fakes::FsCall::Read, 23, kPath); },
       utf16(FileText({L"[A]"})),
       L"Could not read from \"" + path + L"\" !\r\n\r\nSystem message: System error 23.",
       L"Error"},
      {"UTF-8 with its mark, as Notepad saves it", nullptr,
       Bytes("\xEF\xBB\xBF[A]\r\nVMName=B\xC3\xBCro\r\n"), UnreadableText(path, kNoMark),
       L"Warning"},
      {"UTF-8 without a mark", nullptr, Bytes("[A]\r\nVMName=a\r\n"),
       UnreadableText(path, kNoMark), L"Warning"},
      {"UTF-16 big-endian", nullptr, Bytes(std::string("\xFE\xFF\0[\0A\0]", 8)),
       UnreadableText(path, kNoMark), L"Warning"},
      {"a single byte", nullptr, Bytes("["), UnreadableText(path, kNoMark), L"Warning"},
      {"longer than the program reads", nullptr, too_long,
       UnreadableText(path, L"The file holds more than 1000 characters, the most this program "
                            L"reads."),
       L"Warning"},
      {"text but no entry", nullptr, utf16(FileText({L"Name=A", L"VMName=a", L"[ ]"})),
       UnreadableText(path, L"The file holds text, but no entry could be found in it."),
       L"Warning"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.name);
    StoreWorld world;
    // The backup is seeded so the test can show that setting the file aside never touches it.
    world.files.AddFile(kPath, c.bytes);
    world.files.AddTextFile(kBackup, FileText({L"[Backup]"}));
    if (c.arrange) c.arrange(world.files);
    EntriesFile file(world.services, kSmallLimit);
    EntryList entries;
    file.LoadEntries(kPath, entries, 7);
    EXPECT_TRUE(entries.empty());
    ASSERT_EQ(world.user.boxes().size(), 1u);
    EXPECT_EQ(world.user.boxes()[0].text, c.message);
    EXPECT_EQ(world.user.boxes()[0].caption, c.caption);
    EXPECT_EQ(world.user.boxes()[0].owner, 7u);
    // The failures are cleared so that the saves below can rename and write; the EntriesFile still
    // remembers that the load failed.
    world.files.ClearFailures();

    // Closing with the list as it was writes nothing.
    EXPECT_EQ(file.SaveEntries(kPath, entries, Settings(), true, 7), SaveOutcome::Unchanged);
    EXPECT_EQ(world.files.CountCalls(L"CreateForWriting"), 0);

    // A changed list: the file is renamed first, and the user is told where it went.
    EXPECT_EQ(file.SaveEntries(kPath, OneEntry(), Settings(), true, 7), SaveOutcome::Written);
    EXPECT_EQ(world.files.Contents(kAside), c.bytes);
    // The expected text is the record written for an entry that has only a name.
    EXPECT_EQ(world.files.TextContents(kPath), FileText({L"[New]", L"Type=VirtualBox",
                                                        L"ModeToLoadVM=ExeParameters",
                                                        L"ExeParams=", L"VMID=", L"VMName=",
                                                        L"PathToVM=", L"FirstDriveName=Unknown",
                                                        L"Run=Normal", L"Priority=Normal"}));
    EXPECT_EQ(world.files.TextContents(kBackup), FileText({L"[Backup]"}));
    ASSERT_EQ(world.user.boxes().size(), 2u);
    const MessageBoxRequest& told = world.user.boxes()[1];
    EXPECT_EQ(told.text, L"\"" + path +
                             L"\" could not be read when the program started, so it has been "
                             L"renamed to \"" + kAside + L"\" before saving.");
    EXPECT_EQ(told.caption, L"Information");
    EXPECT_EQ(told.icon, MessageIcon::Information);
    EXPECT_EQ(told.owner, 7u);

    // From then on the file is the program's own again: it is saved with a backup.
    VMentry second;
    second.Name = L"Second";
    EXPECT_EQ(file.SaveEntries(kPath, {OneEntry()[0], second}, Settings(), true, 7),
              SaveOutcome::Written);
    EXPECT_EQ(world.files.Contents(kAside), c.bytes);
    // The backup now holds the one-entry file from the previous save; its first 6 characters are
    // the mark and [New].
    EXPECT_EQ(world.files.TextContents(kBackup)->substr(0, 6), L"\xFEFF[New]");
    // Only the start-up box and the rename notice have been shown; the file is no longer treated
    // as set aside.
    EXPECT_EQ(world.user.boxes().size(), 2u);
    EXPECT_EQ(world.files.open_handles(), 0);
  }
}

// A file with no text, with only the mark, or with the mark and blank lines loads silently with no
// entries, and last_text holds the text exactly as read.
TEST(UnreadableFilesTest, BlankFilesAreReadableAndHoldNoEntries) {
  for (const std::wstring& text : {std::wstring(), std::wstring(L"\xFEFF"),
                                   std::wstring(L"\xFEFF\r\n \t\r\n")}) {
    StoreWorld world;
    world.files.AddTextFile(kPath, text);
    EntriesFile file(world.services);
    EntryList entries;
    file.LoadEntries(kPath, entries, kNoWindow);
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(world.user.boxes().empty());
    EXPECT_EQ(file.last_text(), text);
  }
}

// A file locked at start-up is reported during the load. A later changed save cannot rename it, so
// it fails and creates no other file. Once unlocked, the same save succeeds and skips an aside
// name that is already taken.
TEST(UnreadableFilesTest, AFileStillHeldOpenIsNotSavedOverAndTheNextSaveTriesAgain) {
  for (bool dont_warn : {false, true}) {
    SCOPED_TRACE(dont_warn ? "DontWarn" : "warnings");
    StoreWorld world;
    const std::wstring text = FileText({L"[Kept]"});
    world.files.AddTextFile(kPath, text);
    world.files.Lock(kPath);
    EntriesFile file(world.services);
    EntryList entries;
    file.LoadEntries(kPath, entries, kNoWindow);
    ASSERT_EQ(world.user.boxes().size(), 1u);
    Settings settings;
    settings.DontWarn = dont_warn;

    EXPECT_EQ(file.SaveEntries(kPath, OneEntry(), settings, true, 3), SaveOutcome::Failed);
    EXPECT_EQ(world.files.TextContents(kPath), text);
    // The only file in the folder is the data file, so nothing was renamed or created.
    EXPECT_EQ(world.files.ListFiles(std::wstring(kFolder) + L"\\*").size(), 1u);
    if (dont_warn) {
      EXPECT_EQ(world.user.boxes().size(), 1u);
    } else {
      ASSERT_EQ(world.user.boxes().size(), 2u);
      EXPECT_EQ(world.user.boxes()[1].text,
                L"\"" + std::wstring(kPath) +
                    L"\" could not be read when the program started and cannot be renamed now, "
                    L"so nothing has been saved in its place !\r\n\r\nSystem message: System "
                    L"error 32.");
      EXPECT_EQ(world.user.boxes()[1].caption, L"Error");
      EXPECT_EQ(world.user.boxes()[1].icon, MessageIcon::Error);
    }

    // Released, and a name already taken by an earlier run: the next free one is used.
    world.files.Unlock(kPath);
    // An earlier aside file takes number 1, so the renamed file must get number 2 while the
    // earlier one keeps its text.
    world.files.AddTextFile(kAside, L"earlier");
    EXPECT_EQ(file.SaveEntries(kPath, OneEntry(), settings, true, 3), SaveOutcome::Written);
    EXPECT_EQ(world.files.TextContents(kAside), L"earlier");
    EXPECT_EQ(world.files.TextContents(std::wstring(kPath) + L".unreadable-2"), text);
    EXPECT_EQ(world.files.open_handles(), 0);
  }
}

// The refused file disappears between load and save. The save writes normally, shows no rename box
// and creates no aside file.
TEST(UnreadableFilesTest, AnUnreadableFileRemovedMeanwhileLeavesNothingToSetAside) {
  StoreWorld world;
  world.files.AddFile(kPath, Bytes("junk"));
  EntriesFile file(world.services);
  EntryList entries;
  file.LoadEntries(kPath, entries, kNoWindow);
  world.files.RemoveFile(kPath);
  EXPECT_EQ(file.SaveEntries(kPath, OneEntry(), Settings(), true, 0), SaveOutcome::Written);
  EXPECT_EQ(world.user.boxes().size(), 1u);  // the start-up message only
  EXPECT_FALSE(world.files.FileExists(kAside));
}

// The reader takes back whatever the saver writes: the saver refuses a text the reader would
// refuse, and the file keeps its previous contents.
TEST(UnreadableFilesTest, TheSaverNeverWritesMoreThanTheReaderReads) {
  StoreWorld world;
  world.files.AddDirectory(kFolder);
  const Settings settings;
  VMentry e;
  e.Name = L"A";
  // fixed is the text length with an empty VMName. Padding VMName with kSmallLimit - fixed
  // characters makes the text exactly kSmallLimit long, which the ASSERT confirms.
  const std::size_t fixed = EntriesText({e}, false, false, world.locale).size();
  e.VMName = std::wstring(kSmallLimit - fixed, L'v');  // exactly at the limit
  // Its limit is four times larger, so it accepts the text that small refuses.
  EntriesFile file(world.services, kSmallLimit * 4);
  EntriesFile small(world.services, kSmallLimit);
  ASSERT_EQ(EntriesText({e}, false, false, world.locale).size(), kSmallLimit);
  // At exactly the limit the save succeeds and a reader with the same limit loads it back, so both
  // sides include the limit itself.
  EXPECT_EQ(small.SaveEntries(kPath, {e}, settings, true, 0), SaveOutcome::Written);
  EntryList loaded;
  EntriesFile(world.services, kSmallLimit).LoadEntries(kPath, loaded, kNoWindow);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0].VMName, e.VMName);
  const auto before = world.files.Contents(kPath);

  // One more character puts the text one over the limit.
  e.VMName += L'v';
  EXPECT_EQ(small.SaveEntries(kPath, {e}, settings, true, 4), SaveOutcome::Failed);
  EXPECT_EQ(world.files.Contents(kPath), before);
  ASSERT_EQ(world.user.boxes().size(), 1u);
  EXPECT_EQ(world.user.boxes()[0].text,
            L"Could not save into \"" + std::wstring(kPath) +
                L"\": the text would hold more than 1000 characters, the most this program reads "
                L"back !\r\n\r\nThe file keeps its previous contents. Remove or shorten entries "
                L"to save again.");
  EXPECT_EQ(world.user.boxes()[0].caption, L"Error");
  EXPECT_EQ(world.user.boxes()[0].owner, 4u);

  Settings quiet;
  quiet.DontWarn = true;
  // With DontWarn set the refusal is silent, but the save still fails.
  EXPECT_EQ(small.SaveEntries(kPath, {e}, quiet, true, 4), SaveOutcome::Failed);
  EXPECT_EQ(world.user.boxes().size(), 1u);
  // The same entry saves under the larger limit, so the refusal comes from the saver's limit
  // alone.
  EXPECT_EQ(file.SaveEntries(kPath, {e}, settings, true, 4), SaveOutcome::Written);
}

// The configuration file follows the same rule. A file without the mark is refused with the
// warning, and LoadConfiguration returns false with Settings left at their defaults. The first
// SaveConfiguration sets the file aside, writes UTF-16 text and shows an Information box, and a
// repeated save returns Unchanged.
TEST(UnreadableFilesTest, AnUnreadableConfigurationIsSetAsideAtItsFirstSave) {
  constexpr wchar_t kConfig[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.cfg";
  const std::wstring aside = std::wstring(kConfig) + L".unreadable-1";
  StoreWorld world;
  const std::vector<std::uint8_t> utf8 = Bytes("Width=800\r\nHeight=300");
  world.files.AddFile(kConfig, utf8);
  ConfigurationFile file(world.services, world.fonts);
  Settings settings;
  std::vector<HeaderItem> headers = DefaultHeaderItems(25);
  EXPECT_FALSE(file.LoadConfiguration(kConfig, settings, headers, {{0, 0, 1920, 1040}, "Tahoma"},
                                      2));
  EXPECT_EQ(settings, Settings());
  ASSERT_EQ(world.user.boxes().size(), 1u);
  EXPECT_EQ(world.user.boxes()[0].text, UnreadableText(kConfig, kNoMark));

  MainWindowState window;
  // The restore bounds equal the bounds and lie inside the work area.
  window.bounds = window.restore_bounds = {574, 397, 574 + 771, 397 + 246};
  window.work_area = {0, 0, 1920, 1040};
  EXPECT_EQ(file.SaveConfiguration(kConfig, settings, headers, window, true, 2),
            SaveOutcome::Written);
  EXPECT_EQ(world.files.Contents(aside), utf8);
  EXPECT_EQ(world.files.TextContents(kConfig)->substr(0, 6), L"\xFEFFWidth");
  ASSERT_EQ(world.user.boxes().size(), 2u);
  EXPECT_EQ(world.user.boxes()[1].icon, MessageIcon::Information);
  EXPECT_EQ(file.SaveConfiguration(kConfig, settings, headers, window, true, 2),
            SaveOutcome::Unchanged);
}

}  // namespace
}  // namespace kelvane
