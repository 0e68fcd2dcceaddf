/*
 * Tests the options dialog model without a window. FillOptions turns Settings into OptionsValues.
 * CheckOptions and CheckDroppedExe validate the values against a fake file system and a Language,
 * and return a problem or refusal with the message box to show. ApplyOptions writes the values
 * back into Settings, the entries and the drive index, and asks an OptionsApplyPort to refresh
 * things in a fixed order. RecordingWindow turns those requests into strings so the order can be
 * compared, and the last test runs the whole apply over ProgramData on a fake machine to check
 * which files are written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/program_data.h"
#include "fakes/fake_machine.h"
#include "ui/model/options_apply.h"
#include "ui/model/options_model.h"

namespace kelvane {
namespace {

// Any handle serves; the tests only compare it with the owner stored in each expected message box
// request.
constexpr WindowHandle kDialog = 0x0707;
// The order matters: index 0 is a language file and index 1 the built-in identifier, and
// FillOptions returns the position of the entry whose display_text matches.
const std::vector<LanguageChoice> kLanguages = {
    {L"Deutsch, translated by Kelvane-Übersetzerteam", L"Deutsch.lng"},
    {L"English, translated by the Kelvane developers", L"ENGLISH"},
};

MessageBoxRequest Warning(std::wstring text) {
  // The expected box for every refusal: an Ok button, a warning icon and kDialog as its owner.
  return {std::move(text), L"Warning", MessageButtons::Ok, MessageIcon::Warning, 1, kDialog};
}

TEST(OptionsFill, ShowsTheSettingsAndSelectsTheLanguageInUse) {
  Settings s;
  s.WaitTimeToFlush = 1200;
  s.DefaultVMType = VMType::Qemu;
  s.MethodToUpdateTheVM = UpdateMethod::Direct;
  s.FontName = "Verdana";
  s.FontColor = 255;
  s.VirtualBoxPath = L"C:\\VB\\VirtualBox.exe";
  // The language is chosen by comparing the document's display text with each display_text, which
  // gives index 1 here.
  const OptionsValues v = FillOptions(s, kLanguages, kLanguages[1].display_text);
  EXPECT_EQ(v.wait_time, L"1200");
  EXPECT_EQ(v.default_type, VMType::Qemu);
  EXPECT_EQ(v.method, UpdateMethod::Direct);
  EXPECT_EQ(v.font.name, "Verdana");
  EXPECT_EQ(v.font.colour, 255);
  EXPECT_EQ(v.language, 1);
  EXPECT_EQ(v.virtualbox_path, s.VirtualBoxPath);
  // QemuDefaultParameters was left at its default, and the field shows kDesignedQemuParameters.
  EXPECT_EQ(v.default_parameters, kDesignedQemuParameters);
  // A document whose text no item has (a translation whose file was removed): nothing selected.
  EXPECT_EQ(FillOptions(s, kLanguages, L"Pirate, translated by Anne").language, -1);
  // No loaded document at all also leaves no language selected.
  EXPECT_EQ(FillOptions(s, kLanguages, std::nullopt).language, -1);
}

TEST(OptionsMethodBoxes, ExactlyOneStaysChecked) {
  using M = UpdateMethod;
  // Clicking an unchecked box moves the check to it. Clicking the checked box moves the check on
  // instead (Autodetect to VBoxManage, VBoxManage to Direct, Direct to VBoxManage), so no click
  // leaves all three unchecked.
  const struct { M current, clicked, after; } cases[] = {
      {M::Autodetect, M::VBoxManage, M::VBoxManage}, {M::Autodetect, M::Direct, M::Direct},
      {M::Direct, M::Autodetect, M::Autodetect},     {M::Autodetect, M::Autodetect, M::VBoxManage},
      {M::VBoxManage, M::VBoxManage, M::Direct},     {M::Direct, M::Direct, M::VBoxManage},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MethodAfterClick(c.current, c.clicked), c.after)
        << static_cast<int>(c.current) << " clicked " << static_cast<int>(c.clicked);
  }
}

TEST(OptionsWaitTime, DecimalNumbersOnly) {
  // Surrounding spaces, a sign and leading zeros are accepted, and -1 marks anything else,
  // including a value too large for an int. -5 parses here because the range is checked later, by
  // CheckOptions.
  const struct { const wchar_t* text; int value; } cases[] = {
      {L"500", 500}, {L" 20000 ", 20000}, {L"0", 0}, {L"007", 7}, {L"-5", -5}, {L"+12", 12},
      {L"", -1},     {L"abc", -1},        {L"12a", -1}, {L"1 2", -1}, {L"99999999999", -1}, {L"-", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseWaitTime(c.text), c.value) << c.text;
}

TEST(OptionsHint, OnlyBesideTheDesignedDefault) {
  // The hint compares the text with the designed default after trimming spaces; a different memory
  // size or an empty field hides it.
  EXPECT_TRUE(DefaultParametersHintShown(L"  -name \"Kelvane Test\" -boot c -m 512 -soundhw sb16 "));
  EXPECT_FALSE(DefaultParametersHintShown(L"-name \"Kelvane Test\" -boot c -m 1024 -soundhw sb16"));
  EXPECT_FALSE(DefaultParametersHintShown(L""));
}

class OptionsCheckTest : public ::testing::Test {
 protected:
  // The fake file system holds both program files and the QEMU folder as a directory, which the "a
  // folder is not a file" case needs. `good` passes every check.
  OptionsCheckTest() {
    files.AddFile(L"C:\\VB\\VirtualBox.exe", {});
    files.AddFile(L"C:\\QEMU\\qemu-system-x86_64.exe", {});
    files.AddDirectory(L"C:\\QEMU");
    good.wait_time = L"500";
    good.virtualbox_path = L"C:\\VB\\VirtualBox.exe";
    good.qemu_path = L"C:\\QEMU\\qemu-system-x86_64.exe";
    good.language = 0;
  }
  // Every check uses the English defaults and kDialog, so the expected boxes come from Warning().
  std::optional<OptionsProblem> Check(const OptionsValues& v) { return CheckOptions(v, files, english, kDialog); }

  fakes::FakeFileSystem files;
  Language english;  // no document: every text is its English default
  OptionsValues good;
};

TEST_F(OptionsCheckTest, EachCheckWithItsMessageAndFocusInOrder) {
  const std::wstring wait = L"Please set a proper value for the wait time (0..20000) !";
  // Builds the refusal for a path that is not an existing file; the program name is inserted into
  // the second sentence.
  const auto missing = [](const wchar_t* path, const wchar_t* program) {
    return std::wstring(L"The file \"") + path + L"\" doesn't exist !\r\nPlease clear the " + program +
           L" Exe Path from the edit box if you don't want to use it...";
  };
  struct Case {
    const char* what;
    std::function<void(OptionsValues&)> change;
    std::optional<OptionsProblem> problem;
  };
  // Each case starts from `good`, makes one change and names the expected field to focus along
  // with its box. The cases show the order of the checks: wait time, then the VirtualBox path,
  // then the QEMU path, then the language. Paths are trimmed before the check and in the message,
  // and blank paths pass.
  const std::vector<Case> cases = {
      {"all good", [](OptionsValues&) {}, std::nullopt},
      {"0 and 20000 are accepted", [](OptionsValues& v) { v.wait_time = L"0"; }, std::nullopt},
      {"20000", [](OptionsValues& v) { v.wait_time = L"20000"; }, std::nullopt},
      {"empty paths are accepted",
       [](OptionsValues& v) { v.virtualbox_path = L"  "; v.qemu_path.clear(); }, std::nullopt},
      {"20001", [](OptionsValues& v) { v.wait_time = L"20001"; }, OptionsProblem{OptionsField::WaitTime, Warning(wait)}},
      {"empty wait time", [](OptionsValues& v) { v.wait_time.clear(); },
       OptionsProblem{OptionsField::WaitTime, Warning(wait)}},
      {"pasted letters", [](OptionsValues& v) { v.wait_time = L"abc"; },
       OptionsProblem{OptionsField::WaitTime, Warning(wait)}},
      {"the wait time is checked first",
       [](OptionsValues& v) { v.wait_time = L"-1"; v.virtualbox_path = L"C:\\gone.exe"; v.language = -1; },
       OptionsProblem{OptionsField::WaitTime, Warning(wait)}},
      {"missing VirtualBox, trimmed",
       [](OptionsValues& v) { v.virtualbox_path = L" C:\\VB\\Gone.exe "; v.qemu_path = L"C:\\gone.exe"; },
       OptionsProblem{OptionsField::VirtualBoxPath, Warning(missing(L"C:\\VB\\Gone.exe", L"VirtualBox"))}},
      {"a folder is not a file", [](OptionsValues& v) { v.qemu_path = L"C:\\QEMU"; },
       OptionsProblem{OptionsField::QemuPath, Warning(missing(L"C:\\QEMU", L"QEMU"))}},
      {"no language", [](OptionsValues& v) { v.language = -1; },
       OptionsProblem{OptionsField::Language, Warning(L"A language for the interface must be selected...!")}},
  };
  for (const Case& c : cases) {
    // A fresh copy of `good` for each case keeps one case's change out of the next.
    OptionsValues v = good;
    c.change(v);
    EXPECT_EQ(Check(v), c.problem) << c.what;
  }
}

TEST_F(OptionsCheckTest, TheMessagesAreTranslatedExceptTheLanguageOne) {
  // This local `english` holds the bytes of Languages/Deutsch.lng from the source tree and hides
  // the fixture member of the same name.
  const std::string english = [] {
    std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/Languages/Deutsch.lng", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  fakes::FakeResources resources;
  files.AddFile(L"C:\\L\\Deutsch.lng", {english.begin(), english.end()});
  fakes::ScriptedUser user;
  std::wstring file = L"Deutsch.lng";
  // The built-in English document is registered as resource ENGLISH under Languages, beside the
  // German file placed in C:\L.
  resources.Add(L"Languages", L"ENGLISH", [] {
    std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/src/lang/English.xml", std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }());
  Language german;
  ASSERT_EQ(german.LoadLanguage(file, {files, resources, L"C:\\L"}, user, kNoWindow), LoadLanguageResult::Loaded);
  OptionsValues v = good;
  v.wait_time = L"x";
  const auto problem = CheckOptions(v, files, german, kDialog);
  ASSERT_TRUE(problem);
  // With German loaded the wait-time message differs from the English one, and the caption comes
  // from the Warning key of the MessagesType section.
  EXPECT_NE(problem->box.text, L"Please set a proper value for the wait time (0..20000) !");
  EXPECT_EQ(problem->box.caption, german.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning"));
  v = good;
  v.language = -1;
  // The message asking for a language stays in English even with German loaded.
  EXPECT_EQ(CheckOptions(v, files, german, kDialog)->box,
            Warning(L"A language for the interface must be selected...!"));
}

TEST_F(OptionsCheckTest, DropsTakeOneExistingFile) {
  // One existing file is accepted: its path is returned and there is no refusal. Two items are
  // refused whatever they are, and a folder and a missing path both get the "not a file" refusal.
  const DroppedExe one = CheckDroppedExe({L"C:\\VB\\VirtualBox.exe"}, files, english, kDialog);
  EXPECT_EQ(one.path, L"C:\\VB\\VirtualBox.exe");
  EXPECT_FALSE(one.refusal);
  EXPECT_EQ(CheckDroppedExe({L"C:\\VB\\VirtualBox.exe", L"C:\\QEMU\\qemu-system-x86_64.exe"}, files, english, kDialog)
                .refusal,
            Warning(L"Just one item at a time !"));
  EXPECT_EQ(CheckDroppedExe({L"C:\\QEMU"}, files, english, kDialog).refusal, Warning(L"This is not a file !"));
  EXPECT_EQ(CheckDroppedExe({L"C:\\nowhere.exe"}, files, english, kDialog).refusal, Warning(L"This is not a file !"));
}

TEST(OptionsBrowse, StartsInProgramFilesThenInTheFolderOfTheLastPick) {
  ExeBrowseState browse;
  // Until a pick is remembered, BeginBrowse returns the folder it is given.
  EXPECT_EQ(browse.BeginBrowse(L"C:\\Program Files"), L"C:\\Program Files");
  // Cancelled: the next browse starts there again.
  EXPECT_EQ(browse.BeginBrowse(L"C:\\Program Files"), L"C:\\Program Files");
  browse.Remember(L"D:\\Apps\\VB\\VirtualBox.exe");
  // Remember keeps the folder of the picked path, and later browses start there instead of in the
  // given folder.
  EXPECT_EQ(browse.BeginBrowse(L"C:\\Program Files"), L"D:\\Apps\\VB");
  EXPECT_EQ(browse.file_name(), L"");
  // Once a folder was used, cancelling keeps it.
  EXPECT_EQ(browse.BeginBrowse(L"C:\\Program Files"), L"D:\\Apps\\VB");
}

// The main window's side, as a list of what was asked in order.
struct RecordingWindow : OptionsApplyPort {
  // Requests in the order ApplyOptions made them.
  std::vector<std::string> calls;
  // This must point at the Settings being applied before any apply. RefreshDrivePresence and
  // LoadLanguage read it, so their records show what ApplyOptions had already written when it made
  // the call.
  const Settings* settings = nullptr;
  void ShowSecondDrive(bool on) override { calls.push_back(on ? "ShowSecondDrive(on)" : "ShowSecondDrive(off)"); }
  void SaveEntries() override { calls.push_back("SaveEntries"); }
  void RefreshDrivePresence() override {
    calls.push_back(settings->ListOnlyUSBDrives ? "Refresh(USB only)" : "Refresh(all drives)");
  }
  void ApplyListFont() override { calls.push_back("ApplyListFont"); }
  void SetEscapeShortcut(bool on) override { calls.push_back(on ? "Esc(on)" : "Esc(off)"); }
  void LoadLanguage() override { calls.push_back("LoadLanguage(" + std::string(settings->CurrLanguageFile.begin(), settings->CurrLanguageFile.end()) + ")"); }
  void ProbeVirtualBoxVersion() override { calls.push_back("Probe"); }
  void SaveConfiguration() override { calls.push_back("SaveConfiguration"); }
};

class OptionsApplyTest : public ::testing::Test {
 protected:
  // Entry a names a first and a second drive, and entry b's first drive has the same name as a's
  // second. The index is built with second drives included, and `chosen` is filled from the
  // unchanged settings, so an Apply without edits changes nothing.
  OptionsApplyTest() {
    VMentry a;
    a.FirstDriveName = "Acme Flash, 14.9 GB";
    a.SecondDriveName = "Acme Card, 7.45 GB";
    VMentry b;
    b.FirstDriveName = "Acme Card, 7.45 GB";
    entries = {a, b};
    settings.ShowSecondDriveOption = true;
    index.Build(entries, true);
    window.settings = &settings;
    chosen = FillOptions(settings, kLanguages, kLanguages[1].display_text);
  }
  void Apply() {
    // The document in use matches kLanguages[1], so the language is reloaded only when
    // `chosen.language` points elsewhere.
    ApplyOptions(chosen, kLanguages, kLanguages[1].display_text, {settings, entries, index}, window);
  }

  Settings settings;
  EntryList entries;
  DriveNameIndex index;
  RecordingWindow window;
  OptionsValues chosen;
};

TEST_F(OptionsApplyTest, NothingChangedSavesOnlyTheConfigurationAndKeepsTheLanguage) {
  const Settings before = settings;
  Apply();
  // The list font, the version probe and the configuration save are asked for even when no value
  // changed.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"ApplyListFont", "Probe", "SaveConfiguration"}));
  EXPECT_EQ(settings, before);
}

TEST_F(OptionsApplyTest, EverythingChangedInItsOrder) {
  chosen.second_drive = false;
  chosen.lock_volumes = false;
  chosen.wait_time = L" 1500 ";
  chosen.backup = false;
  chosen.dont_warn = true;
  chosen.default_type = VMType::Qemu;
  chosen.only_usb = false;
  chosen.automatic_font = false;
  chosen.font = {"Verdana", 12, true, true, false, true, 0x0000FF, 0};
  chosen.escape_closes = false;
  chosen.language = 0;
  chosen.virtualbox_path = L"  D:\\VB\\VirtualBox.exe ";
  chosen.method = UpdateMethod::VBoxManage;
  chosen.cpu_virtualization = true;
  chosen.remove_drive = true;
  chosen.qemu_path = L"D:\\Q\\qemu.exe ";
  chosen.default_parameters = L" -m 1024 ";
  Apply();
  // The entries are saved before the second-drive column is hidden. The refresh record shows
  // ListOnlyUSBDrives was already written as false, and the language is reloaded after
  // CurrLanguageFile was stored.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"SaveEntries", "ShowSecondDrive(off)", "Refresh(all drives)",
                                                    "ApplyListFont", "Esc(off)", "LoadLanguage(Deutsch.lng)", "Probe",
                                                    "SaveConfiguration"}));
  // The expected values start from a default Settings. The wait time, paths and parameters are
  // stored trimmed, and the font's fields are copied one by one.
  Settings expected;
  expected.LockTheVolumes = false;
  expected.WaitTimeToFlush = 1500;
  expected.BackupOldEntries = false;
  expected.DontWarn = true;
  expected.DefaultVMType = VMType::Qemu;
  expected.ListOnlyUSBDrives = false;
  expected.AutomaticFont = false;
  expected.FontName = "Verdana";
  expected.FontSize = 12;
  expected.FontBold = expected.FontItalic = expected.FontStrikeOut = true;
  expected.FontColor = 0x0000FF;
  expected.FontScript = 0;
  expected.EscapeKeyClosesMain = false;
  expected.CurrLanguageFile = L"Deutsch.lng";
  expected.VirtualBoxPath = L"D:\\VB\\VirtualBox.exe";
  expected.MethodToUpdateTheVM = UpdateMethod::VBoxManage;
  expected.ShowCPUVirtualizationOption = true;
  expected.RemoveDriveAfterClosing = true;
  expected.QemuPath = L"D:\\Q\\qemu.exe";
  expected.QemuDefaultParameters = L"-m 1024";
  EXPECT_EQ(settings, expected);
}

TEST_F(OptionsApplyTest, SecondDriveOffAndOnAgainLeavesNoEntryWithASecondDrive) {
  entries[0].SecondDrivePresent = true;
  chosen.second_drive = false;
  Apply();
  // Turning the option off clears each second drive name and its presence mark, and leaves the
  // first drive untouched.
  EXPECT_EQ(entries[0].SecondDriveName, "");
  EXPECT_FALSE(entries[0].SecondDrivePresent);
  EXPECT_EQ(entries[0].FirstDriveName, "Acme Flash, 14.9 GB");
  DriveNameIndex without_second;
  without_second.Build(entries, false);
  // The index is rebuilt as if built without second drives, so the card's name is still found as
  // entry b's first drive but never as a second drive.
  EXPECT_TRUE(index.SameContents(without_second));
  EXPECT_TRUE(index.Find(entries, "Acme Card, 7.45 GB", DriveKind::Second).empty());

  // Cleared so that only the calls of the second apply are checked.
  window.calls.clear();
  chosen.second_drive = true;
  Apply();
  EXPECT_EQ(window.calls.front(), "ShowSecondDrive(on)");
  EXPECT_EQ(entries[0].SecondDriveName, "");
  EXPECT_TRUE(settings.ShowSecondDriveOption);
  // Turned on, the entries file is not written: nothing in it changed.
  EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "SaveEntries"), 0);
}

TEST_F(OptionsApplyTest, TurnedOnTheSecondDrivesOfTheEntriesAreNotMarkedPresent) {
  // Entries may name second drives while the option is off (a file of another version): turned
  // on, their column shows without marks until the drives are looked at again.
  settings.ShowSecondDriveOption = false;
  // The option starts off while entry a still names a second drive.
  chosen.second_drive = true;
  Apply();
  EXPECT_EQ(window.calls.front(), "ShowSecondDrive(on)");
  EXPECT_EQ(entries[0].SecondDriveName, "Acme Card, 7.45 GB");
  EXPECT_FALSE(entries[0].SecondDrivePresent);
  EXPECT_FALSE(entries[1].SecondDrivePresent);
  // No USB-only refresh is recorded, and no entry is marked present.
  EXPECT_EQ(std::count(window.calls.begin(), window.calls.end(), "Refresh(USB only)"), 0);
  // The index now finds entry 0 again by its second drive's name.
  EXPECT_EQ(index.Find(entries, "Acme Card, 7.45 GB", DriveKind::Second), (std::vector<std::size_t>{0}));
}

TEST_F(OptionsApplyTest, TheLanguageIsReloadedOnlyForAnotherChoice) {
  // The same identifier, but the document in use shows another text (its file was replaced).
  ApplyOptions(chosen, kLanguages, L"English, translated by somebody else", {settings, entries, index}, window);
  EXPECT_EQ(window.calls, (std::vector<std::string>{"ApplyListFont", "LoadLanguage(ENGLISH)", "Probe",
                                                    "SaveConfiguration"}));
}

TEST_F(OptionsApplyTest, AWaitTimeThatIsNoNumberStoresTheDefault) {
  settings.WaitTimeToFlush = 900;
  chosen.wait_time = L"abc";
  Apply();
  // A wait time that does not parse stores 500 rather than keeping the previous 900.
  EXPECT_EQ(settings.WaitTimeToFlush, 500);
}

// The whole apply over the program's own data on a disk: which files are written and what they
// hold, and the language in use afterwards.
TEST(OptionsApplyFiles, TheConfigurationIsSavedAndTheEntriesWhenTheyLostTheirSecondDrives) {
  // Reads a file from the source tree; a missing file gives an empty vector.
  const auto read = [](const std::string& relative) {
    std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  fakes::FakeMachine m;
  m.resources.Add(L"Languages", L"ENGLISH", read("src/lang/English.xml"));
  m.files.AddDirectory(L"C:\\data");
  m.files.AddFile(L"C:\\K\\Languages\\Deutsch.lng", read("Languages/Deutsch.lng"));
  StartupState state;
  state.entries_file = L"C:\\data\\kelvane.vml";
  state.configuration_file = L"C:\\data\\kelvane.cfg";
  state.languages_folder = L"C:\\K\\Languages";
  ProgramData data(m.DataServices(), state);
  data.settings().ShowSecondDriveOption = true;
  ASSERT_TRUE(data.LoadLanguage(kNoWindow));
  VMentry e;
  e.Name = L"Stick";
  e.FirstDriveName = "Acme Flash, 14.9 GB";
  e.SecondDriveName = "Acme Card, 7.45 GB";
  data.entries() = {e};
  data.index().Build(data.entries(), true);
  // This first save replaces the entries file once, which the count at 528 relies on.
  data.SaveEntries(kNoWindow);

  // Forwards saving and language loading to the real ProgramData, while the other requests are
  // still only recorded.
  struct ProgramWindow : RecordingWindow {
    ProgramData* data = nullptr;
    void SaveEntries() override { data->SaveEntries(kNoWindow); }
    void LoadLanguage() override { ASSERT_TRUE(data->LoadLanguage(kNoWindow)); }
    void SaveConfiguration() override {
      MainWindowState w;
      // Fixed window bounds, so that SaveConfiguration has a main window state to write.
      w.bounds = w.restore_bounds = {574, 397, 574 + 771, 397 + 246};
      w.work_area = {0, 0, 1920, 1040};
      data->SaveConfiguration(w, kNoWindow);
    }
  } window;
  window.settings = &data.settings();
  window.data = &data;
  const std::vector<LanguageChoice> languages =
      ListLanguages({m.files, m.resources, state.languages_folder});
  ASSERT_EQ(languages.size(), 2u);
  OptionsValues chosen = FillOptions(data.settings(), languages, data.language().DisplayText());
  ASSERT_EQ(languages[static_cast<std::size_t>(chosen.language)].identifier, L"ENGLISH");
  chosen.second_drive = false;
  chosen.language = 0;
  chosen.wait_time = L"2000";
  // Counts the MoveReplacing calls on the fake file system whose call string ends with the given
  // destination path.
  const auto replaced = [&](const std::wstring& path) {
    return std::count_if(m.files.calls().begin(), m.files.calls().end(), [&](const std::wstring& call) {
      return call.starts_with(L"MoveReplacing ") && call.ends_with(L" " + path);
    });
  };
  ASSERT_EQ(replaced(state.entries_file), 1);
  ApplyOptions(chosen, languages, data.language().DisplayText(), {data.settings(), data.entries(), data.index()},
               window);

  // Losing the second drives writes the entries file once more, and the configuration is written
  // once.
  EXPECT_EQ(replaced(state.entries_file), 2);
  EXPECT_EQ(replaced(state.configuration_file), 1);
  const std::wstring saved_entries = *m.files.TextContents(state.entries_file);
  EXPECT_EQ(saved_entries.find(L"Acme Card"), std::wstring::npos);
  EXPECT_NE(saved_entries.find(L"Acme Flash"), std::wstring::npos);
  const std::wstring configuration = *m.files.TextContents(state.configuration_file);
  EXPECT_NE(configuration.find(L"\r\nCurrLanguageFile=Deutsch.lng\r\n"), std::wstring::npos);
  EXPECT_NE(configuration.find(L"\r\nWaitTimeToFlush=2000\r\n"), std::wstring::npos);
  EXPECT_NE(configuration.find(L"\r\nShowSecondDriveOption=0\r\n"), std::wstring::npos);
  // After the apply the German document is in use, and no message box was shown along the way.
  EXPECT_EQ(data.language().GetLangText(LangSection::Main, {"Buttons", "Start"}, "Start"), L"Starten");
  EXPECT_TRUE(m.user.boxes().empty());
}

}  // namespace
}  // namespace kelvane
