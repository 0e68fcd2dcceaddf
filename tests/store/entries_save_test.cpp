/*
 * Checks how EntriesFile::SaveEntries turns an EntryList and Settings into bytes on a faked file
 * system, and how LoadEntries reads those bytes back. Each test builds a fresh StoreWorld and
 * seeds its FakeFileSystem with folders or files. It then runs SaveEntries or LoadEntries and
 * inspects file contents, backup contents, call counts, open handles and the message boxes the
 * ScriptedUser recorded. Golden byte files fix the exact output for four entry lists. Other tests
 * cover skipping unchanged text, the backup, folder creation, failure reporting with a retry, the
 * word vocabularies and the Firmware key.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>

#include "store/entries_file.h"
#include "store_test_kit.h"

namespace kelvane {
namespace {

using testing::FileText;
using testing::GoldenBytes;
using testing::StoreWorld;

// The data file and its backup sit in this one folder, so listing the folder in the failure tests
// counts exactly these files and any leftover temporary file.
constexpr wchar_t kFolder[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane";
constexpr wchar_t kPath[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.vml";
// The backup name is the data file's name plus .bak; several tests compare it with the data file's
// contents from before the last written save.
constexpr wchar_t kBackup[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.vml.bak";

// Only the two display switches are set; every other field keeps the Settings default, including
// the backup and warning switches. The switches decide whether the SecondDriveName and
// EnableCPUVirtualization lines are written.
Settings Options(bool second_drives, bool cpu_virtualization) {
  Settings s;
  s.ShowSecondDriveOption = second_drives;
  s.ShowCPUVirtualizationOption = cpu_virtualization;
  return s;
}

// The two VirtualBox entries also carry fields their record does not write, plus fields that are
// dropped while the options are off, so the golden file shows these stay out. The second entry
// uses PathToVM mode with non-default Run and Priority values.
EntryList VirtualBoxEntries() {
  VMentry test;
  test.Name = L"Test VM";
  test.ModeToLoadVM = LoadMode::VMName;
  test.VMName = L"Test VM";
  test.FirstDriveName = "SanDisk Cruzer Blade, 7.5 GB";
  test.SecondDriveName = "dropped while the option is off";
  test.EnableCPUVirtualization = CpuVirtualization::On;  // dropped likewise
  test.Memory = 2048;                                   // not a VirtualBox key

  VMentry xp;
  xp.Name = L"Windows XP";
  xp.ModeToLoadVM = LoadMode::PathToVM;
  xp.ExeParams = L"--fullscreen";
  xp.VMID = L"{0b6f3c2e-52a4-4d8c-9a57-0c6f0e1b2a33}";
  xp.VMName = L"Windows XP";
  xp.PathToVM = L"C:\\Users\\ann\\VirtualBox VMs\\Windows XP\\Windows XP.vbox";
  xp.FirstDriveName = "Kingston DataTraveler 3.0, 14.4 GB";
  xp.Run = RunMode::FullscreenOrHidden;
  xp.Priority = ProcessPriority::High;
  xp.InternalHDD = L"not a VirtualBox key";
  return {test, xp};
}

// Saved with both options on: a VirtualBox entry with non-ASCII names, a QEMU entry with every
// QEMU field set, and a QEMU entry with only a name, whose record shows what each default value is
// written as.
EntryList AllOptionEntries() {
  VMentry office;
  // The name is written with universal character names beyond ASCII, so the golden file fixes the
  // UTF-16 bytes saved for them.
  office.Name = L"B\u00fcro \u2013 \u65e5\u672c";
  office.ExeParams = L"--startvm \"B\u00fcro\"";
  office.VMName = L"B\u00fcro";
  // FirstDriveName is a narrow string holding bytes above 0x7F. The literal is split because a hex
  // escape would otherwise take in the following e, which is also a hex digit.
  office.FirstDriveName = "Gr\xf6\xdf" "e Disk, 1.9 GB";
  office.EnableCPUVirtualization = CpuVirtualization::Switch;
  office.Run = RunMode::Maximized;
  office.Priority = ProcessPriority::AboveNormal;

  VMentry stick;
  stick.Name = L"QEMU stick";
  stick.Type = VMType::Qemu;
  stick.VMID = L"not a QEMU key";
  stick.ExeParams = L"-boot c -snapshot";
  stick.FirstDriveName = "USB Flash Disk, 3.8 GB";
  stick.SecondDriveName = "WD Elements 10B8, 931.5 GB";
  stick.InternalHDD = L"D:\\images\\data.img";
  stick.CDDVDName = L"D:\\iso\\boot.iso";
  stick.CDDVDType = CdDvdType::File;
  stick.Memory = 1024;
  stick.Audio = AudioDevice::Ac97;
  stick.Run = RunMode::FullscreenOrHidden;
  stick.Priority = ProcessPriority::BelowNormal;
  stick.EnableCPUVirtualization = CpuVirtualization::Off;  // not a QEMU key

  // Only Name and Type are set, so every other line in this record is a default value.
  VMentry plain;
  plain.Name = L"Plain QEMU";
  plain.Type = VMType::Qemu;
  return {office, stick, plain};
}

// Enum values are cast from bare numbers, and the drive names are left empty. The golden file
// fixes the words the saver writes for them, and the round-trip test skips this case because those
// words do not read back as the same values.
EntryList OutOfVocabularyEntries() {
  VMentry box;
  box.Name = L"Odd VirtualBox";
  box.Type = static_cast<VMType>(7);
  box.ModeToLoadVM = static_cast<LoadMode>(3);
  box.FirstDriveName = "";
  box.EnableCPUVirtualization = static_cast<CpuVirtualization>(4);
  box.Run = static_cast<RunMode>(4);
  box.Priority = static_cast<ProcessPriority>(4);

  VMentry qemu;
  qemu.Name = L"Odd QEMU";
  qemu.Type = VMType::Qemu;
  qemu.FirstDriveName = "";
  qemu.CDDVDType = static_cast<CdDvdType>(2);
  qemu.Memory = 65535;
  qemu.Audio = static_cast<AudioDevice>(9);
  qemu.Run = static_cast<RunMode>(200);
  qemu.Priority = static_cast<ProcessPriority>(255);
  return {box, qemu};
}

// Pairs a golden file name with the entries and settings that must produce it byte for byte.
struct GoldenCase {
  const char* file;
  EntryList entries;
  Settings settings;
};

// The list is rebuilt on each call, so every test gets its own copies. The last case fixes the
// bytes written for an empty list.
std::vector<GoldenCase> GoldenCases() {
  return {
      {"entries_virtualbox.vml", VirtualBoxEntries(), Options(false, false)},
      {"entries_all_options.vml", AllOptionEntries(), Options(true, true)},
      {"entries_fallback_words.vml", OutOfVocabularyEntries(), Options(false, true)},
      {"entries_empty.vml", {}, Options(true, true)},
  };
}

// Each case gets a new world whose folder already exists. The written bytes must equal the golden
// file, and no handle may stay open.
TEST(EntriesSaveTest, WritesTheGoldenBytes) {
  for (const GoldenCase& c : GoldenCases()) {
    SCOPED_TRACE(c.file);
    StoreWorld world;
    world.files.AddDirectory(kFolder);
    EntriesFile file(world.services);
    EXPECT_EQ(file.SaveEntries(kPath, c.entries, c.settings, true, kNoWindow),
              SaveOutcome::Written);
    EXPECT_EQ(world.files.Contents(kPath), GoldenBytes(c.file));
    EXPECT_EQ(world.files.open_handles(), 0);
  }
}

// Each golden file is loaded and the loaded list is saved under another name beside it. The copy
// must have the same bytes, so the loader and the saver agree on every key the golden files hold.
TEST(EntriesSaveTest, FilesTheProgramWroteRoundTrip) {
  for (const GoldenCase& c : GoldenCases()) {
    if (std::string(c.file) == "entries_fallback_words.vml") continue;  // words were replaced
    SCOPED_TRACE(c.file);
    StoreWorld world;
    world.files.AddFile(kPath, GoldenBytes(c.file));
    EntryList loaded;
    EntriesFile(world.services).LoadEntries(kPath, loaded, kNoWindow);

    const std::wstring copy = std::wstring(kFolder) + L"\\copy.vml";
    // A second EntriesFile starts with no remembered text, so nothing kept from the load can turn
    // this save into Unchanged.
    EntriesFile fresh(world.services);
    EXPECT_EQ(fresh.SaveEntries(copy, loaded, c.settings, true, kNoWindow), SaveOutcome::Written);
    EXPECT_EQ(world.files.Contents(copy), GoldenBytes(c.file));
  }
}

// After LoadEntries the EntriesFile remembers the loaded text. A save that produces the same text
// returns Unchanged, without opening the file for writing and without making a backup.
TEST(EntriesSaveTest, AnUnchangedTextIsNotWrittenAgain) {
  StoreWorld world;
  world.files.AddFile(kPath, GoldenBytes("entries_virtualbox.vml"));
  EntriesFile file(world.services);
  EntryList entries;
  file.LoadEntries(kPath, entries, kNoWindow);

  EXPECT_EQ(file.SaveEntries(kPath, entries, Options(false, false), true, kNoWindow),
            SaveOutcome::Unchanged);
  EXPECT_EQ(world.files.CountCalls(L"CreateForWriting"), 0);
  EXPECT_FALSE(world.files.FileExists(kBackup));

  // Switching the second drive on changes the text, and the file is written once.
  for (int i = 0; i < 2; ++i) file.SaveEntries(kPath, entries, Options(true, false), true, 0);
  // The first of the two saves writes the lines the option adds and remembers the new text. The
  // second save finds that text unchanged, so only one CreateForWriting call is made.
  EXPECT_EQ(world.files.CountCalls(L"CreateForWriting"), 1);
}

// One EntriesFile runs four saves. With no data file the old backup stays, a changed save copies
// the previous data file into the backup, an unchanged save touches nothing, and with
// BackupOldEntries off the backup keeps its contents.
TEST(EntriesSaveTest, TheBackupHoldsThePreviousVersion) {
  StoreWorld world;
  world.files.AddDirectory(kFolder);
  // The backup starts as little-endian UTF-16 text that the saver never produces, so any
  // replacement of it would show.
  world.files.AddFile(kBackup, {'o', 0, 'l', 0, 'd', 0});
  EntriesFile file(world.services);
  EntryList entries = VirtualBoxEntries();
  const Settings settings = Options(false, false);

  // Keeping one entry makes the next save, with both entries, a change that backs up this
  // one-entry file.
  entries.resize(1);
  file.SaveEntries(kPath, entries, settings, true, kNoWindow);
  const auto first = world.files.Contents(kPath);
  // No file to take its place: the old backup stays, as it may be the only copy left.
  EXPECT_EQ(world.files.Contents(kBackup), (std::vector<std::uint8_t>{'o', 0, 'l', 0, 'd', 0}));

  entries = VirtualBoxEntries();
  file.SaveEntries(kPath, entries, settings, true, kNoWindow);
  file.SaveEntries(kPath, entries, settings, true, kNoWindow);  // unchanged: backup untouched
  EXPECT_EQ(world.files.Contents(kBackup), first);
  EXPECT_EQ(world.files.Contents(kPath), GoldenBytes("entries_virtualbox.vml"));

  Settings no_backup = settings;
  no_backup.BackupOldEntries = false;
  // Dropping the second entry gives the one-entry text again. Had a backup been made, it would now
  // hold the two-entry golden bytes; instead it must still hold first.
  entries.pop_back();
  file.SaveEntries(kPath, entries, no_backup, true, kNoWindow);
  EXPECT_EQ(world.files.Contents(kBackup), first);
  EXPECT_EQ(world.files.Contents(kPath), first);
}

// The backup is read-only and cannot be replaced, yet the data file is still written and Written
// is returned, with no box shown. Exactly two files remain, so nothing temporary from the backup
// step is left behind.
TEST(EntriesSaveTest, ABackupThatCannotBeReplacedKeepsItsOldVersionWithoutAMessage) {
  StoreWorld world;
  world.files.AddTextFile(kPath, FileText({L"[Old]"}));
  world.files.AddTextFile(kBackup, FileText({L"[Older]"}));
  world.files.SetAttributes(kBackup, kFileAttributeReadOnly);
  EntriesFile file(world.services);
  EXPECT_EQ(file.SaveEntries(kPath, VirtualBoxEntries(), Options(false, false), true, 0),
            SaveOutcome::Written);
  EXPECT_EQ(world.files.Contents(kPath), GoldenBytes("entries_virtualbox.vml"));
  EXPECT_EQ(world.files.TextContents(kBackup), FileText({L"[Older]"}));
  EXPECT_EQ(world.files.ListFiles(std::wstring(kFolder) + L"\\*").size(), 2u);
  EXPECT_TRUE(world.user.boxes().empty());
}

// Only a grandparent folder exists. Because create_folder is true, each missing level is made with
// one MakeDirectory call, and an empty list is saved as the byte order mark alone.
TEST(EntriesSaveTest, AMissingFolderIsCreatedWithItsParents) {
  StoreWorld world;
  world.files.AddDirectory(L"C:\\Users\\ann");
  EntriesFile file(world.services);
  EXPECT_EQ(file.SaveEntries(kPath, {}, Options(false, false), true, kNoWindow),
            SaveOutcome::Written);
  EXPECT_TRUE(world.files.DirectoryExists(L"C:\\Users\\ann\\AppData\\Roaming"));
  EXPECT_EQ(world.files.TextContents(kPath), L"\xFEFF");
  // Three calls: one each for AppData, Roaming and the program's folder.
  EXPECT_EQ(world.files.CountCalls(L"MakeDirectory"), 3);
}

// A save that fails shows its box (none with DontWarn), leaves the file and its backup as they
// were, writes nothing that counts and keeps the last text, so the next save tries again.
struct FailureCase {
  const char* name;
  // Seeds the fake file system before the first save.
  std::function<void(fakes::FakeFileSystem&)> arrange;
  // Passed to SaveEntries as its create_folder argument; when it is false, a missing folder is
  // left for file creation to fail on.
  bool create_folder;
  // The expected box text; it is checked only when DontWarn is off.
  std::wstring message;
  std::function<void(fakes::FakeFileSystem&)> repair;  // besides clearing the failures
};

// Each case runs with DontWarn off and on. The failed save must leave the data file, the backup
// and the folder's file count unchanged, close every handle and keep last_text empty. After the
// failures are cleared, the folder is added and the repair runs, the retry must write the golden
// bytes and back up the earlier file.
TEST(EntriesSaveTest, FailuresAreReportedAndTheNextSaveTriesAgain) {
  const std::wstring path = kPath;
  const std::wstring old_text = FileText({L"[Old]"});
  const std::wstring older_text = FileText({L"[Older]"});
  // The data file and the backup get different texts, so a backup step that ran would show as the
  // backup turning into old_text.
  const auto with_files = [old_text, older_text](fakes::FakeFileSystem& fs) {
    fs.AddTextFile(kPath, old_text);
    fs.AddTextFile(kBackup, older_text);
  };
  const FailureCase cases[] = {
      {"folder cannot be created",
       [](fakes::FakeFileSystem& fs) {
         fs.AddDirectory(L"C:\\Users");
         // Every MakeDirectory call fails, so the message names the folder rather than the file
         // and carries no system message.
         fs.Fail(fakes::FsCall::MakeDirectory, fakes::file_errors::kAccessDenied);
       },
       true, L"Could not create \"" + std::wstring(kFolder) + L"\" !", nullptr},
      {"folder missing and not to be created",
       [](fakes::FakeFileSystem& fs) { fs.AddDirectory(L"C:\\Users"); }, false,
       L"Could not create or open \"" + path +
           L"\" for writing !\r\n\r\nSystem message: System error 3.",
       nullptr},
      {"file cannot be created",
       [with_files](fakes::FakeFileSystem& fs) {
         with_files(fs);
         fs.Fail(fakes::FsCall::CreateForWriting, fakes::file_errors::kAccessDenied);
       },
       true,
       L"Could not create or open \"" + path +
           L"\" for writing !\r\n\r\nSystem message: System error 5.",
       nullptr},
      {"write fails",
       [with_files](fakes::FakeFileSystem& fs) {
         with_files(fs);
         // The injected code 29 is repeated in the box text.
         fs.Fail(fakes::FsCall::Write, 29);
       },
       true, L"Could not write into \"" + path + L"\" !\r\n\r\nSystem message: System error 29.",
       nullptr},
      {"short write (a full disk)",
       [with_files](fakes::FakeFileSystem& fs) {
         with_files(fs);
         // Writes stop after ten bytes. The short count is reported with code 112 even though no
         // call returned an error.
         fs.LimitWrites(10);
       },
       true, L"Could not write into \"" + path + L"\" !\r\n\r\nSystem message: System error 112.",
       nullptr},
      {"flush fails",
       [with_files](fakes::FakeFileSystem& fs) {
         with_files(fs);
         // The writes succeed but the flush fails; the message is the same as for a failed write.
         fs.Fail(fakes::FsCall::Flush, 112);
       },
       true, L"Could not write into \"" + path + L"\" !\r\n\r\nSystem message: System error 112.",
       nullptr},
      {"the previous version cannot be copied for the backup",
       [with_files](fakes::FakeFileSystem& fs) {
         with_files(fs);
         // Copying the previous file for the backup fails. The message is the create-or-open one,
         // and the data file must still hold old_text.
         fs.Fail(fakes::FsCall::CopyToNew, 112);
       },
       true,
       L"Could not create or open \"" + path +
           L"\" for writing !\r\n\r\nSystem message: System error 112.",
       nullptr},
      {"the file is held open by another program",
       [with_files](fakes::FakeFileSystem& fs) {
         with_files(fs);
         // The lock makes opening the data file fail with the code 32 that the message shows. This
         // case's repair unlocks the file before the retry.
         fs.Lock(kPath);
       },
       true,
       L"Could not create or open \"" + path +
           L"\" for writing !\r\n\r\nSystem message: System error 32.",
       [](fakes::FakeFileSystem& fs) { fs.Unlock(kPath); }},
  };
  for (const FailureCase& c : cases) {
    for (bool dont_warn : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dont_warn ? " (DontWarn)" : ""));
      StoreWorld world;
      c.arrange(world.files);
      // Contents converts to false when a file is absent, and the count below relies on that to
      // expect one file for each one that existed.
      const auto before = world.files.Contents(kPath);
      const auto backup_before = world.files.Contents(kBackup);
      Settings settings = Options(false, false);
      settings.DontWarn = dont_warn;
      EntriesFile file(world.services);
      const EntryList entries = VirtualBoxEntries();

      EXPECT_EQ(file.SaveEntries(kPath, entries, settings, c.create_folder, 5),
                SaveOutcome::Failed);
      // The failed save must not record its text; otherwise the retry would compare equal and
      // return Unchanged without writing.
      EXPECT_EQ(file.last_text(), L"");
      EXPECT_EQ(world.files.open_handles(), 0);
      EXPECT_EQ(world.files.Contents(kPath), before);
      EXPECT_EQ(world.files.Contents(kBackup), backup_before);
      // This is checked only when the folder exists, because the cases that fail to create it
      // leave nothing to list.
      if (world.files.DirectoryExists(kFolder)) {
        EXPECT_EQ(world.files.ListFiles(std::wstring(kFolder) + L"\\*").size(),
                  (before ? 1u : 0u) + (backup_before ? 1u : 0u))
            << "a temporary file was left behind";
      }
      if (dont_warn) {
        EXPECT_TRUE(world.user.boxes().empty());
      } else {
        ASSERT_EQ(world.user.boxes().size(), 1u);
        const MessageBoxRequest& box = world.user.boxes()[0];
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.caption, L"Error");
        EXPECT_EQ(box.icon, MessageIcon::Error);
        EXPECT_EQ(box.buttons, MessageButtons::Ok);
        EXPECT_EQ(box.owner, 5u);
      }

      world.files.ClearFailures();
      // Lifts the ten-byte limit set by the short-write case.
      world.files.LimitWrites(SIZE_MAX);
      // Provides the folder in the cases where it was never made, so the retry can succeed even
      // with create_folder false.
      world.files.AddDirectory(kFolder);
      if (c.repair) c.repair(world.files);
      EXPECT_EQ(file.SaveEntries(kPath, entries, settings, c.create_folder, 5),
                SaveOutcome::Written);
      EXPECT_EQ(world.files.Contents(kPath), GoldenBytes("entries_virtualbox.vml"));
      // A backup is expected only when a data file existed before the failed save.
      if (before) {
        EXPECT_EQ(world.files.Contents(kBackup), before);
      }
    }
  }
}

// Every word of the vocabularies, written out here rather than taken from the program's
// tables, so that a changed word fails: each value is saved as its word and read back.
TEST(EntriesSaveTest, EveryWordOfTheVocabulariesIsWrittenAndReadBack) {
  // line is the exact text key=word expected in the file; set puts the value into an entry, and
  // check tells whether the loaded entry holds it.
  struct WordCase {
    std::wstring line;
    std::function<void(VMentry&)> set;
    std::function<bool(const VMentry&)> check;
  };
  std::vector<WordCase> cases;
  const wchar_t* const audio[] = {L"None",
                                  L"Creative Sound Blaster 16",
                                  L"PC speaker",
                                  L"Intel HD Audio",
                                  L"Gravis Ultrasound GF1",
                                  L"ENSONIQ AudioPCI ES1370",
                                  L"CS4231A",
                                  L"Yamaha YM3812 (OPL2)",
                                  L"Intel 82801AA AC97 Audio"};
  // The array index is the enum's numeric value, so the words must stay in the enum's order. Each
  // entry is made a QEMU entry, which is the type that writes Audio in AllOptionEntries.
  for (int i = 0; i < 9; ++i) {
    const auto value = static_cast<AudioDevice>(i);
    cases.push_back({std::wstring(L"Audio=") + audio[i],
                     [value](VMentry& e) {
                       e.Type = VMType::Qemu;
                       e.Audio = value;
                     },
                     [value](const VMentry& e) { return e.Audio == value; }});
  }
  const wchar_t* const cpu[] = {L"Unchanged", L"On", L"Off", L"Switch"};
  // Values 0 to 3 are checked, and the saves use Options(false, true) so that the CPU line is
  // written.
  for (int i = 0; i < 4; ++i) {
    const auto value = static_cast<CpuVirtualization>(i);
    cases.push_back({std::wstring(L"EnableCPUVirtualization=") + cpu[i],
                     [value](VMentry& e) { e.EnableCPUVirtualization = value; },
                     [value](const VMentry& e) { return e.EnableCPUVirtualization == value; }});
  }
  for (const WordCase& c : cases) {
    // The trace label copies each wide character into a char; the lines here are ASCII.
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    StoreWorld world;
    world.files.AddDirectory(kFolder);
    VMentry entry;
    entry.Name = L"E";
    c.set(entry);
    EntriesFile(world.services).SaveEntries(kPath, {entry}, Options(false, true), true, 0);
    const std::wstring text = *world.files.TextContents(kPath);
    // Requiring CR LF on both sides matches whole lines, so a word that is only the prefix of a
    // longer one does not pass.
    EXPECT_NE(text.find(L"\r\n" + c.line + L"\r\n"), std::wstring::npos) << "written";

    EntryList loaded;
    EntriesFile(world.services).LoadEntries(kPath, loaded, kNoWindow);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(c.check(loaded[0])) << "read back";
  }
}

// UEFI is the one key that came after the first files: written last, and only for a QEMU
// entry that boots through UEFI, so every other record keeps its bytes (the golden files above).
TEST(EntriesSaveTest, FirmwareUefiIsTheLastLineOfAQemuRecordOnly) {
  StoreWorld world;
  world.files.AddDirectory(kFolder);
  VMentry uefi;
  uefi.Name = L"Stick";
  uefi.Type = VMType::Qemu;
  uefi.Firmware = FirmwareType::Uefi;
  // box is a copy of uefi and also holds Firmware Uefi; only Name and Type differ.
  VMentry box = uefi;
  box.Name = L"Box";
  box.Type = VMType::VirtualBox;
  EntriesFile(world.services).SaveEntries(kPath, {uefi, box}, Options(false, false), true, 0);
  const std::wstring text = *world.files.TextContents(kPath);
  // The Firmware line sitting between the QEMU record's Priority line and the next record's header
  // proves it is that record's last line.
  EXPECT_NE(text.find(L"Priority=Normal\r\nFirmware=UEFI\r\n[Box]\r\n"), std::wstring::npos);
  // find equals rfind only when the key occurs at most once, and the check above shows that it
  // occurs.
  EXPECT_EQ(text.find(L"Firmware="), text.rfind(L"Firmware=")) << "the VirtualBox record has none";

  EntryList loaded;
  EntriesFile(world.services).LoadEntries(kPath, loaded, kNoWindow);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].Firmware, FirmwareType::Uefi);
  // The VirtualBox record was saved without a Firmware line, so it loads as Bios even though its
  // entry held Uefi.
  EXPECT_EQ(loaded[1].Firmware, FirmwareType::Bios);
}

// Records go straight to ParseEntries with the byte order mark prepended. Surrounding spaces are
// trimmed, case matters, a later Firmware=Other line leaves Bios, and a VirtualBox record never
// becomes UEFI.
TEST(EntriesLoadFirmwareTest, OnlyTheWordUefiInAQemuRecordMeansUefi) {
  struct Case {
    const wchar_t* record;
    FirmwareType expected;
  };
  const Case cases[] = {
      {L"[Q]\r\nType=Qemu\r\nFirmware=UEFI\r\n", FirmwareType::Uefi},
      {L"[Q]\r\nType=Qemu\r\nFirmware=  UEFI \r\n", FirmwareType::Uefi},  // trimmed
      {L"[Q]\r\nType=Qemu\r\nFirmware=uefi\r\n", FirmwareType::Bios},
      {L"[Q]\r\nType=Qemu\r\nFirmware=BIOS\r\n", FirmwareType::Bios},
      {L"[Q]\r\nType=Qemu\r\nFirmware=UEFI\r\nFirmware=Other\r\n", FirmwareType::Bios},
      {L"[V]\r\nType=VirtualBox\r\nFirmware=UEFI\r\n", FirmwareType::Bios},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record, c.record + std::wcslen(c.record)));
    EntryList entries;
    StoreWorld world;
    ParseEntries(std::wstring(L"\ufeff") + c.record, entries, world.locale);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Firmware, c.expected);
  }
}

}  // namespace
}  // namespace kelvane
