/*
 * Drives EntryEditor through the scripted machine room. Each test opens an editor for Add or Edit,
 * shows it, changes fields through the calls the dialog's controls make, and then checks several
 * things: the state, the control to focus, the message boxes the scripted user saw, and what
 * Commit or StoreInto write. CheckOk must pass before Commit. Answers to questions are queued
 * ahead with user.Answer. Boxes pile up over a test, so counts are compared with the count taken
 * just before the call.
 */
#include "ui/model/entry_editor.h"

#include <cwchar>
#include <functional>

#include <gtest/gtest.h>

#include "editor_room.h"
#include "ui/model/main_list.h"

namespace kelvane::testing {
namespace {

using Row = EditorRow;
using Rows = std::vector<EditorRow>;
using Focus = EditorControl;

class EntryEditorTest : public ::testing::Test, public EditorRoom {
 protected:
  // Warning and Question differ only in their buttons and in the number after the icon, so a
  // Yes/No question never matches a plain warning.
  MessageBoxRequest Warning(const std::wstring& text) const {
    return {text, L"Warning", MessageButtons::Ok, MessageIcon::Warning, 1, kEditorWindow};
  }
  MessageBoxRequest Question(const std::wstring& text) const {
    return {text, L"Warning", MessageButtons::YesNo, MessageIcon::Warning, 2, kEditorWindow};
  }
  // An Add of a QEMU entry whose checks all pass: the stick chosen.
  std::unique_ptr<EntryEditor> ReadyQemu() {
    settings.DefaultVMType = VMType::Qemu;
    auto editor = Open();
    Show(*editor);
    editor->ChooseDrive(DriveListSide::First, ItemOf(editor->drive_lists().first, kStick));
    return editor;
  }
};

TEST_F(EntryEditorTest, RowsShownByTypeModeAndSettings) {
  struct Case {
    VMType type;
    int mode;
    bool second;
    bool cpu;
    Rows rows;
  };
  // For VirtualBox, modes 0, 1 and 2 show the VM name, VM path and exe parameters rows. QEMU shows
  // no Mode row. SecondDrive follows its option in both types, but CpuVirtualization appears only
  // for VirtualBox even when its option is on.
  const Case cases[] = {
      {VMType::VirtualBox, 0, false, false,
       {Row::Type, Row::Name, Row::Mode, Row::VmName, Row::FirstDrive, Row::Run, Row::Priority}},
      {VMType::VirtualBox, 1, true, false,
       {Row::Type, Row::Name, Row::Mode, Row::VmPath, Row::FirstDrive, Row::SecondDrive, Row::Run, Row::Priority}},
      {VMType::VirtualBox, 2, true, true,
       {Row::Type, Row::Name, Row::Mode, Row::ExeParams, Row::FirstDrive, Row::SecondDrive, Row::CpuVirtualization,
        Row::Run, Row::Priority}},
      {VMType::Qemu, 2, false, true,
       {Row::Type, Row::Name, Row::ExeParams, Row::FirstDrive, Row::Hdd, Row::Cdrom, Row::Memory, Row::Audio,
        Row::Firmware, Row::Run, Row::Priority}},
      {VMType::Qemu, 2, true, false,
       {Row::Type, Row::Name, Row::ExeParams, Row::FirstDrive, Row::SecondDrive, Row::Hdd, Row::Cdrom, Row::Memory,
        Row::Audio, Row::Firmware, Row::Run, Row::Priority}},
  };
  for (const Case& c : cases) {
    // type * 10 + mode gives each case a distinct trace number.
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.mode);
    settings.ShowSecondDriveOption = c.second;
    settings.ShowCPUVirtualizationOption = c.cpu;
    auto editor = Open();
    Show(*editor);
    if (c.type == VMType::Qemu) editor->SwitchToQemu();
    editor->ChooseMode(c.mode);
    EXPECT_EQ(editor->Rows(), c.rows);
    EXPECT_EQ(editor->RunItems().back(), c.type == VMType::Qemu ? L"Hidden" : L"Fullscreen");
  }
}

TEST_F(EntryEditorTest, AddStartsAsDesignedOrOnTheDefaultQemuParameters) {
  auto box = Open();
  EXPECT_EQ(box->texts().caption, L"Add");
  EXPECT_EQ(box->state().name, L"Kelvane test");
  EXPECT_EQ(box->state().type, VMType::VirtualBox);
  EXPECT_EQ(box->state().exe_params, L"");
  EXPECT_EQ(box->state().memory, L"512");
  EXPECT_EQ(box->state().audio, 1);
  EXPECT_EQ(box->state().priority, 1);
  EXPECT_EQ(box->state().vm_names, std::vector<std::wstring>{L"None"}) << "not loaded before a drop-down";

  struct Case {
    const wchar_t* defaults;
    const wchar_t* parameters;
    const wchar_t* memory;
    int audio;
  };
  // -m and -soundhw are taken out of the defaults into the memory and audio fields. Removing -m
  // 1024 and -soundhw hda leaves " -boot d" with its leading blank. An -m written straight after a
  // closing quote is not read as an option, so it stays and memory keeps 512. An unknown card
  // gives audio 0.
  const Case cases[] = {
      {L"-name \"Kelvane Test\" -boot c -m 512 -soundhw sb16", L"-name \"Kelvane Test\" -boot c", L"512", 1},
      {L"-m 1024 -boot d -soundhw hda", L" -boot d", L"1024", 3},  // trimmed when stored
      {L"-boot c", L"-boot c", L"512", 1},                       // no options: the fields keep theirs
      {L"-boot c -soundhw foo", L"-boot c", L"512", 0},           // unknown card: None
      {L"-name \"x\"-m 64 -boot c", L"-name \"x\"-m 64 -boot c", L"512", 1},  // -m after a quote
  };
  settings.DefaultVMType = VMType::Qemu;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.defaults, c.defaults + std::wcslen(c.defaults)));
    settings.QemuDefaultParameters = c.defaults;
    auto editor = Open();
    EXPECT_EQ(editor->state().type, VMType::Qemu);
    EXPECT_EQ(editor->state().mode, 2);
    EXPECT_EQ(editor->state().exe_params, c.parameters);
    EXPECT_EQ(editor->state().memory, c.memory);
    EXPECT_EQ(editor->state().audio, c.audio);
    // Parameters taken from the defaults count as not edited, which lets a later type switch
    // replace them.
    EXPECT_FALSE(editor->exe_params_edited());
  }
}

TEST_F(EntryEditorTest, UntouchedDefaultsComeAndGoWithTheTypeWhileTypedParametersStay) {
  auto editor = Open();
  Show(*editor);
  EXPECT_EQ(editor->SwitchToQemu(), Focus::Name);
  EXPECT_EQ(editor->state().exe_params, L"-name \"Kelvane Test\" -boot c");
  EXPECT_EQ(editor->cdrom().ItemTexts(locale),
            (std::vector<std::wstring>{L"None", L"Optico BD-RE,  [D]", L"Load ISO file..."}));
  EXPECT_EQ(editor->SwitchToVirtualBox(), Focus::Name);
  // Switching back empties the untouched default parameters and returns to mode 0.
  EXPECT_EQ(editor->state().exe_params, L"");
  EXPECT_EQ(editor->state().mode, 0);
  editor->SetMemory(L"64");
  editor->SwitchToQemu();
  EXPECT_EQ(editor->state().exe_params, L"-name \"Kelvane Test\" -boot c");
  EXPECT_EQ(editor->state().memory, L"512") << "the defaults fill memory again";

  // Once typed, the parameters count as edited: later switches keep them and no longer refill
  // memory from the defaults.
  editor->EditExeParams(L"-boot d -L .");
  editor->SetMemory(L"64");
  editor->SwitchToVirtualBox();
  EXPECT_EQ(editor->state().exe_params, L"-boot d -L .");
  editor->SwitchToQemu();
  EXPECT_EQ(editor->state().exe_params, L"-boot d -L .");
  EXPECT_EQ(editor->state().memory, L"64");
  EXPECT_EQ(editor->SwitchToQemu(), Focus::None) << "the button already down changes nothing";
}

TEST_F(EntryEditorTest, ModesFocusTheirControlOnlyWhileVisible) {
  auto editor = Open();
  // Before Show, a mode change names no control, so focus is never moved on a hidden dialog.
  EXPECT_EQ(editor->ChooseMode(1), Focus::None);
  Show(*editor);
  EXPECT_EQ(editor->ChooseMode(0), Focus::VmName);
  EXPECT_EQ(editor->ChooseMode(1), Focus::VmPath);
  EXPECT_EQ(editor->ChooseMode(2), Focus::ExeParams);
}

TEST_F(EntryEditorTest, EditShowsTheEntry) {
  auto box = Open(0);
  EXPECT_EQ(box->texts().caption, L"Edit");
  // Edit loads the VM names at once, each quoted after None, and selects XP, the entry's VM, as
  // item 1.
  EXPECT_EQ(box->state().vm_names, (std::vector<std::wstring>{L"None", L"\"XP\"", L"\"Linux\""}));
  EXPECT_EQ(box->state().vm_name, 1);
  Show(*box);
  EXPECT_EQ(box->drive_lists().first.selected, ItemOf(box->drive_lists().first, kStick));

  // An ISO file and UEFI firmware on the QEMU entry: the CD list then selects the file as item 3,
  // and the ISO dialog opens in its folder.
  entries[1].CDDVDName = L"D:\\iso\\boot.iso";
  entries[1].CDDVDType = CdDvdType::File;
  entries[1].Firmware = FirmwareType::Uefi;
  files.AddDirectory(L"D:\\iso");
  auto qemu = Open(1);
  EXPECT_EQ(qemu->state().type, VMType::Qemu);
  EXPECT_EQ(qemu->state().exe_params, L"-boot c");
  EXPECT_TRUE(qemu->exe_params_edited()) << "the entry's parameters are not defaults";
  EXPECT_EQ(qemu->state().memory, L"1024");
  // IntelHdAudio shows as audio item 3, the same item -soundhw hda selects.
  EXPECT_EQ(qemu->state().audio, 3);
  EXPECT_EQ(qemu->state().firmware, 1);
  Show(*qemu);
  EXPECT_EQ(qemu->drive_lists().first.selected, ItemOf(qemu->drive_lists().first, kCard));
  EXPECT_EQ(qemu->cdrom().selected(), 3);
  EXPECT_EQ(qemu->iso_dialog().initial_folder, L"D:\\iso");

  // A VM that was removed from VirtualBox: "None", and OK asks for a VM.
  entries[0].VMName = L"Gone";
  auto gone = Open(0);
  EXPECT_EQ(gone->state().vm_name, 0);
}

TEST_F(EntryEditorTest, EachCheckOnOkShowsItsMessageAndNamesTheControl) {
  struct Case {
    const char* what;
    std::function<void(EntryEditor&)> change;
    const wchar_t* message;  // null: the checks pass
    Focus focus;
  };
  // Each case starts from ReadyQemu and changes one field, so only that field's check can fail.
  // The name check trims and ignores case, so " sTICK " matches the entry Stick. Memory must be in
  // 1..65535, and 2048 is exactly half of the room's 4096 MB, so no question is asked.
  const Case cases[] = {
      {"ready", [](EntryEditor&) {}, nullptr, Focus::None},
      {"blank name", [](EntryEditor& e) { e.SetName(L"  \t "); }, L"Please set a name !", Focus::Name},
      {"name of another entry in another case", [](EntryEditor& e) { e.SetName(L" sTICK "); },
       L"An entry with this name already exists !", Focus::Name},
      {"no exe parameters", [](EntryEditor& e) { e.EditExeParams(L"   "); }, L"Please set the exe parameters !",
       Focus::ExeParams},
      {"no drive", [](EntryEditor& e) { e.ChooseDrive(DriveListSide::First, 0); }, L"Please choose the drive !",
       Focus::FirstDrive},
      {"memory 0", [](EntryEditor& e) { e.SetMemory(L"0"); },
       L"Please set a memory value in the 1..65535 interval !", Focus::Memory},
      {"memory 65536", [](EntryEditor& e) { e.SetMemory(L"65536"); },
       L"Please set a memory value in the 1..65535 interval !", Focus::Memory},
      {"memory empty", [](EntryEditor& e) { e.SetMemory(L""); },
       L"Please set a memory value in the 1..65535 interval !", Focus::Memory},
      {"memory half of 4096 MB", [](EntryEditor& e) { e.SetMemory(L"2048"); }, nullptr, Focus::None},
      {"an image that is missing, without -L .", [](EntryEditor& e) { e.SetHdd(L"disk.img"); }, nullptr,
       Focus::None},
      {"an image in the QEMU folder, with -L .",
       [](EntryEditor& e) {
         e.SetHdd(L" disk.img ");
         e.EditExeParams(L"-L . -boot c");
       },
       nullptr, Focus::None},
  };
  // disk.img lies next to the configured C:\Q\qemu.exe, where the case with -L . looks for the
  // trimmed relative name.
  files.AddFile(L"C:\\Q\\disk.img", {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto editor = ReadyQemu();
    c.change(*editor);
    // Boxes from earlier cases stay with user, so each case counts only its own.
    const std::size_t before = user.boxes().size();
    EXPECT_EQ(editor->CheckOk(), c.focus);
    if (c.message) {
      ASSERT_EQ(user.boxes().size(), before + 1);
      EXPECT_EQ(user.boxes().back(), Warning(c.message));
    } else {
      EXPECT_EQ(user.boxes().size(), before);
    }
  }
}

TEST_F(EntryEditorTest, EditingKeepsItsOwnNameAndVirtualBoxChecksTheVm) {
  auto editor = Open(0);
  Show(*editor);
  // xp differs from the entry's own name XP only in case, so editing entry 0 does not treat it as
  // a duplicate.
  editor->SetName(L"xp");
  EXPECT_EQ(editor->CheckOk(), Focus::None);
  // Item 0 is None, which fails for a VirtualBox entry loaded by VM name.
  editor->SetVmName(0);
  EXPECT_EQ(editor->CheckOk(), Focus::VmName);
  EXPECT_EQ(user.boxes().back().text, L"Please set a VM name !");
}

TEST_F(EntryEditorTest, EditingRefusesTheNameOfAnotherEntry) {
  auto editor = Open(0);
  Show(*editor);
  editor->SetName(L" sTICK");
  ASSERT_EQ(editor->CheckOk(), Focus::Name);
  EXPECT_EQ(user.boxes().back(), Warning(L"An entry with this name already exists !"));
}

TEST_F(EntryEditorTest, AnEditedVirtualBoxEntrySwitchedToQemuGetsTheDefaultParameters) {
  // es1370 becomes audio item 5 and -m 768 the memory field, as with any untouched defaults.
  settings.QemuDefaultParameters = L"-name \"Kelvane Test\" -boot c -m 768 -soundhw es1370";
  auto editor = Open(0);
  Show(*editor);
  EXPECT_FALSE(editor->exe_params_edited()) << "the entry has no parameters of its own";
  editor->SwitchToQemu();
  EXPECT_EQ(editor->state().exe_params, L"-name \"Kelvane Test\" -boot c");
  EXPECT_EQ(editor->state().memory, L"768");
  EXPECT_EQ(editor->state().audio, 5);
}

TEST_F(EntryEditorTest, TheMemoryQuestionFromExactly128MiBOn) {
  struct Case {
    std::uint64_t total;
    const wchar_t* memory;
    bool asked;
  };
  // 0x8000000 is 128 MiB, half of which is 64 MB, so 64 passes and 65 is asked about. One byte
  // less and no memory question comes at all, even at 65535.
  const Case cases[] = {
      {0x8000000, L"64", false},       // half of 128 MiB passes
      {0x8000000, L"65", true},        // the smallest total that is checked
      {0x8000000 - 1, L"65535", false},  // below it nothing is asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    memory.total = c.total;
    auto editor = ReadyQemu();
    editor->SetMemory(c.memory);
    const std::size_t before = user.boxes().size();
    // No keeps the dialog open with focus on Memory whenever the question is asked.
    user.Answer(MessageResult::No);
    EXPECT_EQ(editor->CheckOk(), c.asked ? Focus::Memory : Focus::None);
    EXPECT_EQ(user.boxes().size(), before + (c.asked ? 1 : 0));
  }
}

TEST_F(EntryEditorTest, AnExistingImageWithMinusLDotIsNotQuestioned) {
  files.AddFile(L"D:\\img\\data.img", {});
  auto editor = ReadyQemu();
  editor->SetHdd(L" D:\\img\\data.img ");
  editor->EditExeParams(L"-L . -boot c");
  const std::size_t before = user.boxes().size();
  EXPECT_EQ(editor->CheckOk(), Focus::None);
  EXPECT_EQ(user.boxes().size(), before);
}

TEST_F(EntryEditorTest, TwoDrivesMustDiffer) {
  settings.ShowSecondDriveOption = true;
  auto editor = ReadyQemu();
  // The item number is looked up in the second list itself rather than taken from the first.
  const int stick = ItemOf(editor->drive_lists().second, kStick);
  editor->ChooseDrive(DriveListSide::Second, stick);
  EXPECT_EQ(editor->CheckOk(), Focus::SecondDrive);
  EXPECT_EQ(user.boxes().back(), Warning(L"Please set a different second drive !"));
  editor->ChooseDrive(DriveListSide::Second, 0);
  EXPECT_EQ(editor->CheckOk(), Focus::None) << "no second drive is fine";
  // When a second drive list is shown, the message for a missing drive names the first drive,
  // unlike the single-list wording.
  editor->ChooseDrive(DriveListSide::First, 0);
  EXPECT_EQ(editor->CheckOk(), Focus::FirstDrive);
  EXPECT_EQ(user.boxes().back(), Warning(L"Please choose the first drive !"));
}

TEST_F(EntryEditorTest, TheQuestionsOfOkStopItOnNo) {
  auto editor = ReadyQemu();
  // 2049 of the room's 4096 MB is just over half, so the question comes. No returns focus to
  // Memory and Yes lets OK pass.
  editor->SetMemory(L"2049");
  user.Answer(MessageResult::No);
  EXPECT_EQ(editor->CheckOk(), Focus::Memory);
  EXPECT_EQ(user.boxes().back(), Question(L"You have assigned more than 50% of the\r\ntotal physical RAM size "
                                          L"(2049 from 4096 MB) !\r\n\r\nAre you sure that's wise...?"));
  user.Answer(MessageResult::Yes);
  EXPECT_EQ(editor->CheckOk(), Focus::None);

  memory.total = 0;  // the query failed: never asked
  const std::size_t boxes = user.boxes().size();
  EXPECT_EQ(editor->CheckOk(), Focus::None);
  EXPECT_EQ(user.boxes().size(), boxes);

  editor->SetMemory(L"512");
  // The trailing blank is trimmed before the question quotes the file name.
  editor->SetHdd(L"D:\\gone.img ");
  editor->EditExeParams(L"-boot c -L .");
  user.Answer(MessageResult::No);
  EXPECT_EQ(editor->CheckOk(), Focus::Hdd);
  EXPECT_EQ(user.boxes().back(),
            Question(L"\"D:\\gone.img\" doesn't seem to exist !\r\nAre you sure you want to use it...?\r\nTip: "
                     L"if you don't want to set an internal HDD, just clear the edit box..."));
}

TEST_F(EntryEditorTest, AddStoresEveryFieldAndSavesBothFiles) {
  auto editor = ReadyQemu();
  // Name and parameters are stored trimmed, and the VM name is read from -name in the parameters.
  // CD choice 1 stores the drive's product name, and audio 8, run 3, priority 2 and firmware 1
  // become Ac97, FullscreenOrHidden, AboveNormal and Uefi.
  editor->SetName(L"  New stick ");
  editor->EditExeParams(L" -name \"My VM\" -boot c ");
  editor->SetHdd(L" D:\\img\\data.img ");
  editor->ChooseCdrom(1);
  editor->SetMemory(L"768");
  editor->SetAudio(8);
  editor->SetFirmware(1);
  editor->SetRun(3);
  editor->SetPriority(2);
  ASSERT_EQ(editor->CheckOk(), Focus::None);
  DriveNameIndex index;
  index.Build(entries, false);
  // Commit appends the new entry as row 2 and adds it to the index next to entry 0 under the
  // stick. It asks for both the entries and the configuration to be saved.
  const EditorCommit commit = editor->Commit(entries, index, kDataFolder, 0x1);
  EXPECT_EQ(commit.row, 2);
  EXPECT_TRUE(commit.added);
  EXPECT_EQ(commit.saves, kSaveEntries | kSaveConfiguration);

  VMentry expected;
  expected.Name = L"New stick";
  expected.Type = VMType::Qemu;
  expected.ModeToLoadVM = LoadMode::ExeParameters;
  expected.VMName = L"My VM";
  expected.ExeParams = L"-name \"My VM\" -boot c";
  expected.FirstDriveName = kStick;
  expected.FirstDrivePresent = true;
  expected.InternalHDD = L"D:\\img\\data.img";
  expected.CDDVDName = L"Optico BD-RE";
  expected.Memory = 768;
  expected.Audio = AudioDevice::Ac97;
  expected.Run = RunMode::FullscreenOrHidden;
  expected.Priority = ProcessPriority::AboveNormal;
  expected.Firmware = FirmwareType::Uefi;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2], expected);
  EXPECT_EQ(index.Find(entries, kStick, DriveKind::First), (std::vector<std::size_t>{0, 2}));
}

TEST_F(EntryEditorTest, EditStoresIntoTheEntrySavesTheEntriesAndTakesTheUefiStoreAlong) {
  // A stored disk id and a UEFI store file for Stick let the test see both being dealt with when
  // the entry is renamed and its drive changed.
  entries[1].LastUsedIDS.first_disk_id = "1234";
  entries[1].Firmware = FirmwareType::Uefi;
  files.AddFile(std::wstring(kDataFolder) + L"\\uefi\\Stick.fd", {7});
  auto editor = Open(1);
  Show(*editor);
  editor->SetName(L"Renamed");
  editor->ChooseDrive(DriveListSide::First, ItemOf(editor->drive_lists().first, kStick));
  ASSERT_EQ(editor->CheckOk(), Focus::None);
  DriveNameIndex index;
  index.Build(entries, false);
  const EditorCommit commit = editor->Commit(entries, index, kDataFolder, 0x1);
  EXPECT_EQ(commit.row, 1);
  EXPECT_FALSE(commit.added);
  // An edit saves only the entries, without the configuration that Add also saves.
  EXPECT_EQ(commit.saves, kSaveEntries);
  EXPECT_EQ(entries[1].Name, L"Renamed");
  EXPECT_EQ(entries[1].FirstDriveName, kStick);
  EXPECT_EQ(entries[1].Memory, 1024);
  // The remembered ids are cleared, so the card's old disk id does not follow the entry to the
  // stick.
  EXPECT_EQ(entries[1].LastUsedIDS, LastUsedIds{});
  EXPECT_TRUE(index.Find(entries, kCard, DriveKind::First).empty());
  // The UEFI store follows the new name: the byte 7 moves from Stick.fd to Renamed.fd.
  EXPECT_EQ(files.Contents(std::wstring(kDataFolder) + L"\\uefi\\Renamed.fd"), (std::vector<std::uint8_t>{7}));
  EXPECT_FALSE(files.FileExists(std::wstring(kDataFolder) + L"\\uefi\\Stick.fd"));
}

TEST_F(EntryEditorTest, AVirtualBoxEntryTakesItsVmFromTheRegistry) {
  auto editor = Open();
  Show(*editor);
  // The drop-down loads the names from the registry; item 2 is Linux, the second machine
  // registered.
  editor->VmNameDropDown();
  editor->SetVmName(2);
  editor->ChooseDrive(DriveListSide::First, ItemOf(editor->drive_lists().first, kCard));
  ASSERT_EQ(editor->CheckOk(), Focus::None);
  VMentry entry;
  // StoreInto writes the fields without Commit, filling the VM's id and path from the registry
  // entry of the chosen name.
  editor->StoreInto(entry);
  EXPECT_EQ(entry.VMName, L"Linux");
  EXPECT_EQ(entry.VMID, L"5d1f0c2e-8a41-4b7c-9e3d-2f6a7b8c9d01");
  EXPECT_EQ(entry.PathToVM, L"D:\\VMs\\Linux\\Linux.vbox");
  EXPECT_EQ(entry.ModeToLoadVM, LoadMode::VMName);
  EXPECT_EQ(entry.FirstDriveName, kCard);
}

TEST_F(EntryEditorTest, TheFirstFreePortInformationComesOncePerDialogForVirtualBoxDrives) {
  auto editor = Open();
  Show(*editor);
  // None shows nothing. The first real drive shows the information and sets DriveMessageShowed,
  // and a second choice in the same dialog shows nothing more.
  editor->ChooseDrive(DriveListSide::First, 0);
  EXPECT_TRUE(info.requests().empty()) << "not for None";
  editor->ChooseDrive(DriveListSide::First, 1);
  editor->ChooseDrive(DriveListSide::First, 2);
  ASSERT_EQ(info.requests().size(), 1u);
  EXPECT_EQ(info.requests()[0].caption, L"Information");
  EXPECT_EQ(info.requests()[0].check_caption, L"Don't show this next time");
  EXPECT_EQ(info.requests()[0].centre_on, kEditorWindow);
  EXPECT_TRUE(info.requests()[0].message.starts_with(L"It will add the drive to the first available port"));
  EXPECT_TRUE(settings.DriveMessageShowed);

  // Cleared so that a new dialog shows the message again. With the check box unticked on show, the
  // setting stays false.
  settings.DriveMessageShowed = false;
  info.UntickOnShow();
  auto again = Open();
  Show(*again);
  again->ChooseDrive(DriveListSide::First, 1);
  EXPECT_FALSE(settings.DriveMessageShowed);
  again->SwitchToQemu();
  auto qemu = ReadyQemu();  // QEMU entries never show it
  EXPECT_EQ(info.requests().size(), 2u);
}

TEST_F(EntryEditorTest, TheHardDiskImageByBrowsingAndDropping) {
  files.AddFile(L"D:\\img\\data.img", {});
  files.AddDirectory(L"D:\\img\\folder");
  auto editor = ReadyQemu();
  // The image field takes only one existing file per drop. A refused drop warns and leaves both
  // the field and the focus unchanged.
  EXPECT_EQ(editor->HddDropped({L"D:\\img\\data.img", L"D:\\img\\other.img"}), Focus::None);
  EXPECT_EQ(user.boxes().back(), Warning(L"Just one item at a time !"));
  EXPECT_EQ(editor->HddDropped({L"D:\\img\\folder"}), Focus::None);
  EXPECT_EQ(user.boxes().back(), Warning(L"This is not a file !"));
  EXPECT_EQ(editor->state().hdd, L"");
  EXPECT_EQ(editor->HddDropped({L"D:\\img\\data.img"}), Focus::Hdd);
  EXPECT_EQ(editor->state().hdd, L"D:\\img\\data.img");
  // After a drop the file dialog opens in the dropped file's folder with an empty file name.
  editor->hdd_dialog().PrepareToShow();
  EXPECT_EQ(editor->hdd_dialog().initial_folder, L"D:\\img");
  EXPECT_EQ(editor->hdd_dialog().file_name, L"");
  EXPECT_EQ(editor->HddPicked(L"E:\\x.qcow2"), Focus::Hdd);
  EXPECT_EQ(editor->state().hdd, L"E:\\x.qcow2");

  // The VM dialog first opens in the default machine folder from the VirtualBox settings. After a
  // pick it opens in the picked file's folder, with the trailing backslash kept.
  editor->PrepareVmDialog();
  EXPECT_EQ(editor->vm_dialog().initial_folder, L"D:\\VMs");
  EXPECT_EQ(editor->VmPathPicked(L"D:\\VMs\\XP\\XP.vbox"), Focus::VmPath);
  editor->PrepareVmDialog();
  EXPECT_EQ(editor->vm_dialog().initial_folder, L"D:\\VMs\\XP\\");
}

TEST_F(EntryEditorTest, AnIsoChosenAndTheDialogRemembersIt) {
  auto editor = ReadyQemu();
  // Item 2, Load ISO file..., returns true so that the caller opens the file dialog.
  EXPECT_TRUE(editor->ChooseCdrom(2)) << "Load ISO file... asks for the dialog";
  editor->IsoPicked(L"D:\\iso\\boot.iso");
  EXPECT_TRUE(editor->ChooseCdrom(2));
  EXPECT_EQ(editor->iso_dialog().initial_folder, L"D:\\iso");
  // Cancelling goes back to item 3, the ISO picked before, not to Load ISO file....
  editor->IsoCancelled();
  EXPECT_EQ(editor->cdrom().selected(), 3);
  files.AddFile(L"E:\\other.iso", {});
  // A dropped file replaces the ISO and also becomes the dialog's file name.
  EXPECT_EQ(editor->CdromDropped({L"E:\\other.iso"}), Focus::Cdrom);
  EXPECT_EQ(editor->iso_dialog().file_name, L"E:\\other.iso");
  VMentry entry;
  editor->StoreInto(entry);
  EXPECT_EQ(entry.CDDVDName, L"E:\\other.iso");
  EXPECT_EQ(entry.CDDVDType, CdDvdType::File);
}

TEST_F(EntryEditorTest, DrivesDroppedOnTheListsOrOnTheMainWindow) {
  settings.ShowSecondDriveOption = true;
  auto editor = Open();
  Show(*editor);
  editor->ChooseDrive(DriveListSide::First, ItemOf(editor->drive_lists().first, kCard));
  editor->DriveListDropped(DriveListSide::Second, {L"E:\\"});
  EXPECT_EQ(editor->drive_lists().second.selected, ItemOf(editor->drive_lists().second, kStick));
  EXPECT_EQ(editor->drive_lists().first.selected, ItemOf(editor->drive_lists().first, kCard));

  settings.ListOnlyUSBDrives = false;  // else the SATA system disk is refused as not USB
  editor->DriveListDropped(DriveListSide::First, {L"C:\\"});
  // C: is on drive 0, the system disk, so the drop is refused and the first list keeps the card.
  EXPECT_EQ(user.boxes().back(), Warning(L"This is the OS drive, can't use !"));
  EXPECT_EQ(editor->drive_lists().first.selected, ItemOf(editor->drive_lists().first, kCard));

  // Passing drive 2 as dropped opens the editor with that drive already chosen, as a drop on the
  // main window does.
  auto dropped = Open(std::nullopt, 2);
  Show(*dropped);
  EXPECT_EQ(dropped->drive_lists().first.selected, ItemOf(dropped->drive_lists().first, kStick));
  // Every handle opened for the drops must be closed again.
  EXPECT_EQ(disks.open_handles(), 0);
}

TEST_F(EntryEditorTest, ADroppedVolumeWhoseDeviceNumberIsNoDriveNumberIsRefused) {
  // Device numbers above a byte are no drive of the lists: 256 must not become drive 0.
  disks.AddVolume('G', {DriveType::Removable, 256u});
  auto editor = Open();
  Show(*editor);
  editor->DriveListDropped(DriveListSide::First, {L"G:\\"});
  // The refused drop leaves None selected and warns once, with system error 87 in the text.
  EXPECT_EQ(editor->drive_lists().first.selected, 0);
  ASSERT_EQ(user.boxes().size(), 1u);
  EXPECT_EQ(user.boxes().back(), Warning(L"Error accessing the drive !\r\n\r\nSystem message: System error 87."));
  EXPECT_EQ(disks.open_handles(), 0);
}

TEST_F(EntryEditorTest, TheVmNameListFollowsTheRegistryAndKeepsItsPosition) {
  auto editor = Open(0);
  // Linux is chosen as item 2, then the registry shrinks to Linux alone. After the drop-down
  // reloads, the selection follows the name to its new item 1.
  editor->SetVmName(2);
  const std::string fewer =
      "<?xml version=\"1.0\"?>\n<VirtualBox xmlns=\"http://www.virtualbox.org/\" version=\"1.12-windows\">\n"
      "  <Global>\n    <MachineRegistry>\n"
      "      <MachineEntry uuid=\"{5d1f0c2e-8a41-4b7c-9e3d-2f6a7b8c9d01}\" src=\"D:\\VMs\\Linux\\Linux.vbox\"/>\n"
      "    </MachineRegistry>\n  </Global>\n</VirtualBox>\n";
  // The file is removed and added again so that the new contents replace the old.
  files.RemoveFile(L"C:\\Users\\ann\\.VirtualBox\\VirtualBox.xml");
  files.AddFile(L"C:\\Users\\ann\\.VirtualBox\\VirtualBox.xml", {fewer.begin(), fewer.end()});
  editor->VmNameDropDown();
  EXPECT_EQ(editor->state().vm_names, (std::vector<std::wstring>{L"None", L"\"Linux\""}));
  EXPECT_EQ(editor->state().vm_name, 1);
}

}  // namespace
}  // namespace kelvane::testing
