// UEFI for QEMU entries: QEMU's firmware code and each entry's own variable store.
#include "qemu/uefi_firmware.h"

#include <cwchar>

#include <gtest/gtest.h>

#include "start_room.h"

namespace kelvane {
namespace {

// The data folder the UEFI tests use; UefiStartTest points data.data_folder here, so every store
// path below is built from it.
constexpr const wchar_t* kData = L"C:\\Users\\ann\\AppData\\Roaming\\Kelvane";
constexpr const wchar_t* kCode = L"C:\\Q\\share\\edk2-x86_64-code.fd";
// The template whose bytes an entry's store starts from; kVars is the store UefiVarsPath gives for
// the entry name "Stick".
constexpr const wchar_t* kTemplate = L"C:\\Q\\share\\edk2-i386-vars.fd";
constexpr const wchar_t* kVars = L"C:\\Users\\ann\\AppData\\Roaming\\Kelvane\\uefi\\Stick.fd";

// Each name maps to one file name. Characters a file name cannot hold, or that would form a device
// name, become an underscore and four hex digits: ':' gives "_003A" and the first letter of "CON"
// gives "_0043". The underscore itself is escaped too, so "a_b" and "a_005Fb" cannot give the same
// file.
TEST(UefiVarsFileName, EveryNameGivesItsOwnFileInsideTheFolderAndNoneHoldsAPercentSign) {
  struct Case {
    const wchar_t* name;
    const wchar_t* file;
    // Today's escape uses "_"; the legacy form used "%" and left "_" alone. Two names can share a
    // legacy file: "a_b" and the escaped store of "a_005Fb" both appear as written.
    const wchar_t* legacy;  // as earlier versions named it
  };
  const Case cases[] = {
      {L"Windows 11", L"Windows 11.fd", L"Windows 11.fd"},
      {L"B\u00fcro", L"B\u00fcro.fd", L"B\u00fcro.fd"},
      {L"a:b", L"a_003Ab.fd", L"a%003Ab.fd"},
      {L"a_b", L"a_005Fb.fd", L"a_b.fd"},
      {L"a_005Fb", L"a_005F005Fb.fd", L"a_005Fb.fd"},
      {L"50%", L"50_0025.fd", L"50%0025.fd"},
      {L"%PATH%", L"_0025PATH_0025.fd", L"%0025PATH%0025.fd"},
      {L"..\\..\\Windows\\x", L".._005C.._005CWindows_005Cx.fd", L"..%005C..%005CWindows%005Cx.fd"},
      {L"a/b*?\"<>|", L"a_002Fb_002A_003F_0022_003C_003E_007C.fd", L"a%002Fb%002A%003F%0022%003C%003E%007C.fd"},
      {L"tab\there", L"tab_0009here.fd", L"tab%0009here.fd"},
      {L"CON", L"_0043ON.fd", L"%0043ON.fd"},
      {L"con.old", L"_0063on.old.fd", L"%0063on.old.fd"},
      {L"Lpt9 .x", L"_004Cpt9 .x.fd", L"%004Cpt9 .x.fd"},
      {L"_", L"_005F.fd", L"_.fd"},
      {L"Console", L"Console.fd", L"Console.fd"},
      {L"COM10", L"COM10.fd", L"COM10.fd"},
      {L"Win 10, UEFI", L"Win 10, UEFI.fd", L"Win 10, UEFI.fd"},  // a comma is a file name's own; the line doubles it
  };
  for (const Case& c : cases) {
    // Both the current and the legacy name are checked for every case, since the Start and the
    // rename or delete helpers look for both.
    EXPECT_EQ(UefiVarsFileName(c.name), c.file);
    EXPECT_EQ(LegacyUefiVarsFileName(c.name), c.legacy);
  }
  // The store path is the data folder, a "uefi" subfolder and the escaped file name.
  EXPECT_EQ(UefiVarsPath(kData, L"Stick"), kVars);
}

class UefiStartTest : public StartRoomTest {
 protected:
  // Every test here starts as a UEFI entry with the firmware code, the template and the QEMU
  // executable present, so a test removes or fails one thing to reach its branch.
  UefiStartTest() {
    data.data_folder = kData;
    entry().Firmware = FirmwareType::Uefi;
    files.AddDirectory(kData);
    files.AddFile(kQemuPath, {});
    // The code and the template get different bytes, so a test can tell which one was copied into
    // the store.
    files.AddFile(kCode, {1, 1});
    files.AddFile(kTemplate, {2, 2});
  }

  // Unit 0 is the read-only firmware code and unit 1 the entry's writable store, both paths
  // quoted; `vars` lets a test expect another store path.
  static std::wstring PflashOptions(const std::wstring& vars = kVars) {
    return std::wstring(L" -drive if=pflash,format=raw,unit=0,readonly=on,file=\"") + kCode +
           L"\" -drive if=pflash,format=raw,unit=1,file=\"" + vars + L"\"";
  }
};

TEST_F(UefiStartTest, TheFirmwareDrivesFollowTheSoundOption) {
  Start();
  // The two pflash drives come after the sound option, at the end of the line.
  EXPECT_EQ(StartedLine(), StickLine() + L" -boot c -m 512 -soundhw sb16" + PflashOptions());
  EXPECT_TRUE(user.boxes().empty());
}

// The template is copied only when the store is missing. The second Start finds the guest's bytes
// {9,9,9} and keeps them, and QEMU is started both times.
TEST_F(UefiStartTest, TheFirstStartCopiesTheTemplateAndLaterStartsKeepTheEntrysCopy) {
  Start();
  EXPECT_EQ(files.Contents(kVars), (std::vector<std::uint8_t>{2, 2}));
  files.RemoveFile(kVars);
  files.AddFile(kVars, {9, 9, 9});  // what the guest wrote
  Start();
  EXPECT_EQ(files.Contents(kVars), (std::vector<std::uint8_t>{9, 9, 9}));
  EXPECT_EQ(processes.requests().size(), 2u);
}

// With BIOS the missing code file is never looked for, and no "uefi" folder is created.
TEST_F(UefiStartTest, ABiosEntryNeedsNoFirmwareFiles) {
  entry().Firmware = FirmwareType::Bios;
  files.RemoveFile(kCode);
  Start();
  EXPECT_EQ(StartedLine(), StickLine() + L" -boot c -m 512 -soundhw sb16");
  EXPECT_FALSE(files.DirectoryExists(std::wstring(kData) + L"\\uefi"));
}

// A plain TEST with its own room per case, because each case needs a different missing file.
// ExpectCleanedUp is then called by hand.
TEST(UefiStart, MissingFirmwareIsToldBeforeAnythingIsPreparedAndNothingStarts) {
  struct Case {
    const wchar_t* missing;
    bool entry_has_vars;
  };
  // The missing code is reported whether or not the entry already has a store; the missing
  // template is tried only when the entry has none.
  const Case cases[] = {{kCode, false}, {kCode, true}, {kTemplate, false}};
  for (const Case& c : cases) {
    // The paths are ASCII, so copying each wide character into a char gives readable trace text.
    SCOPED_TRACE(std::string(c.missing, c.missing + std::wcslen(c.missing)));
    StartRoom r;
    r.data.data_folder = kData;
    r.entry().Firmware = FirmwareType::Uefi;
    r.files.AddDirectory(kData);
    // Comparing pointers works because c.missing always holds one of these same two constants.
    for (const wchar_t* file : {kCode, kTemplate}) {
      if (file != c.missing) r.files.AddFile(file, {});
    }
    if (c.entry_has_vars) r.files.AddFile(kVars, {});
    r.Start();
    EXPECT_TRUE(r.processes.requests().empty());
    // No disk call at all shows the firmware check runs before any drive or volume is opened or
    // dismounted.
    EXPECT_TRUE(r.disks.calls().empty()) << "no drive or volume was touched";
    EXPECT_EQ(r.user.boxes(),
              (std::vector<MessageBoxRequest>{
                  {r.NamingLog(std::wstring(L"The UEFI firmware file \"") + c.missing +
                               L"\" was not found !\r\n\r\nQEMU was not started. Install QEMU with its "
                               L"firmware files (its \"share\" folder) or set this entry's firmware to BIOS."),
                   L"Error", MessageButtons::Ok, MessageIcon::Error, 1, kNoWindow}}));
    r.ExpectCleanedUp();
  }
}

TEST_F(UefiStartTest, ACopyThatFailsIsToldAndNothingStarts) {
  // Failing the copy that creates a new file makes the store's first copy fail; the message shows
  // the fake error text for 112.
  files.Fail(fakes::FsCall::CopyToNew, 112);  // ERROR_DISK_FULL
  Start();
  EXPECT_TRUE(processes.requests().empty());
  EXPECT_EQ(user.BoxTexts(), (std::vector<std::wstring>{NamingLog(
                            std::wstring(L"Could not create the UEFI variable store \"") + kVars +
                            L"\" of this entry !\r\n\r\nSystem message: System error 112.\r\n\r\nQEMU was not "
                            L"started.")}));
}

TEST_F(UefiStartTest, CommasOfAnEntryNameCannotNameAnotherFile) {
  // The comma stays in the file name, but the backslashes of the drive path are escaped, so the
  // name cannot point at a device.
  entries.front().Name = L"x,file=\\\\.\\PhysicalDrive0";
  Start();
  EXPECT_TRUE(files.FileExists(std::wstring(kData) + L"\\uefi\\x,file=_005C_005C._005CPhysicalDrive0.fd"));
  // On the QEMU line the comma is doubled, so QEMU reads it as part of the file value and not as a
  // new option.
  EXPECT_EQ(StartedLine(), StickLine() + L" -boot c -m 512 -soundhw sb16" +
                               PflashOptions(std::wstring(kData) +
                                             L"\\uefi\\x,,file=_005C_005C._005CPhysicalDrive0.fd"));
}

// A store an earlier version named with "%" takes today's name at the entry's next Start, and
// keeps what the guest wrote; one held open serves where it is, and the next Start tries again.
TEST_F(UefiStartTest, AStoreOfTheEarlierNameIsRenamedAtTheFirstStart) {
  entries.front().Name = L"CON";
  // "CON" has a legacy store name with "%" and a current one with "_".
  const std::wstring legacy = std::wstring(kData) + L"\\uefi\\%0043ON.fd";
  const std::wstring today = std::wstring(kData) + L"\\uefi\\_0043ON.fd";
  files.AddFile(legacy, {7, 7});

  // A locked legacy store cannot be renamed, so the first Start boots from it where it is and
  // creates no current file.
  files.Lock(legacy);
  Start();
  EXPECT_EQ(StartedLine(), StickLine() + L" -boot c -m 512 -soundhw sb16" + PflashOptions(legacy));
  EXPECT_FALSE(files.FileExists(today));
  files.Unlock(legacy);

  // Once unlocked, the next Start renames the legacy file and uses the current name. The bytes
  // {7,7} show it was moved, not copied again from the template.
  Start();
  EXPECT_EQ(StartedLine(), StickLine() + L" -boot c -m 512 -soundhw sb16" + PflashOptions(today));
  EXPECT_FALSE(files.FileExists(legacy));
  EXPECT_EQ(files.Contents(today), (std::vector<std::uint8_t>{7, 7})) << "not a fresh copy";
  EXPECT_TRUE(user.boxes().empty());
}

// Rename and delete work with no Start, only the file system, the user, texts and the owner window
// the boxes are given.
TEST(UefiVarsFile, FollowsItsEntrysRenameAndDeletion) {
  fakes::FakeFileSystem files;
  fakes::ScriptedUser user;
  fakes::FakeErrorTexts error_texts;
  Language language;
  const WindowHandle owner = 0x99;
  files.AddFile(kVars, {5});

  RenameUefiVars(kData, L"Stick", L"Big Stick", files, user, language, error_texts, owner);
  const std::wstring renamed = std::wstring(kData) + L"\\uefi\\Big Stick.fd";
  EXPECT_FALSE(files.FileExists(kVars));
  EXPECT_EQ(files.Contents(renamed), (std::vector<std::uint8_t>{5}));
  // An entry with no store is renamed without any box.
  RenameUefiVars(kData, L"Other", L"Another", files, user, language, error_texts, owner);  // has none
  EXPECT_TRUE(user.boxes().empty());

  // A file left at the target name is replaced: after renaming back, kVars holds the moved bytes
  // {5}, not the leftover {6}.
  files.AddFile(kVars, {6});  // left over from a deleted entry
  RenameUefiVars(kData, L"Big Stick", L"Stick", files, user, language, error_texts, owner);
  EXPECT_EQ(files.Contents(kVars), (std::vector<std::uint8_t>{5}));

  // While kVars is locked, the rename only warns, since the entry can start with a fresh store.
  // The delete reports an error, and both boxes carry error 32 from the fake texts.
  files.Lock(kVars);
  RenameUefiVars(kData, L"Stick", L"Small", files, user, language, error_texts, owner);
  DeleteUefiVars(kData, L"Stick", files, user, language, error_texts, owner);
  ASSERT_EQ(user.boxes().size(), 2u);
  EXPECT_EQ(user.boxes()[0],
            (MessageBoxRequest{std::wstring(L"Could not rename the UEFI variable store \"") + kVars + L"\" to \"" +
                                   kData + L"\\uefi\\Small.fd\" !\r\n\r\nSystem message: System error 32.\r\n\r\n"
                                   L"The entry starts with a fresh variable store next time.",
                               L"Warning", MessageButtons::Ok, MessageIcon::Warning, 1, owner}));
  EXPECT_EQ(user.boxes()[1].text, std::wstring(L"Could not delete the file \"") + kVars +
                                      L"\" !\r\nSystem message: System error 32.");
  files.Unlock(kVars);
  DeleteUefiVars(kData, L"Stick", files, user, language, error_texts, owner);
  EXPECT_FALSE(files.FileExists(kVars));
  // Deleting a store that is already gone shows no box; the count stays at the two from the locked
  // file.
  DeleteUefiVars(kData, L"Stick", files, user, language, error_texts, owner);  // nothing left: silent
  EXPECT_EQ(user.boxes().size(), 2u);
}

// A store kept under the legacy name is found by the old entry name and moved to the new name's
// current file.
TEST(UefiVarsFile, AStoreOfTheEarlierNameFollowsTooUnderTodaysName) {
  fakes::FakeFileSystem files;
  fakes::ScriptedUser user;
  fakes::FakeErrorTexts error_texts;
  Language language;
  const std::wstring uefi = std::wstring(kData) + L"\\uefi\\";
  files.AddFile(uefi + L"a_b.fd", {1});

  // "a_b.fd" is the legacy name for "a_b", and "50_0025.fd" is the current name for "50%".
  RenameUefiVars(kData, L"a_b", L"50%", files, user, language, error_texts, 0x99);
  EXPECT_FALSE(files.FileExists(uefi + L"a_b.fd"));
  EXPECT_EQ(files.Contents(uefi + L"50_0025.fd"), (std::vector<std::uint8_t>{1}));

  // Both names (a store copied afresh beside one that could not be renamed) go with the entry.
  files.AddFile(uefi + L"50%0025.fd", {2});
  // Delete removes the current and the legacy file of the name, and shows no box when both
  // succeed.
  DeleteUefiVars(kData, L"50%", files, user, language, error_texts, 0x99);
  EXPECT_FALSE(files.FileExists(uefi + L"50_0025.fd"));
  EXPECT_FALSE(files.FileExists(uefi + L"50%0025.fd"));
  EXPECT_TRUE(user.boxes().empty());
}

}  // namespace
}  // namespace kelvane
