/*
 * Checks how ConfigurationFile and the free functions ConfigurationText and ApplyConfigurationText
 * turn settings, header items and a MainWindowState into configuration text and back. Saves are
 * compared byte for byte with golden files, and loaded golden files are saved again to prove a
 * round trip. Every key is checked for its first-start value and for one other value that must
 * survive a load and save on its own. Geometry is traced through the window state: restore bounds
 * while minimized, the maximized flag, and positions stored as ten-thousandths of the work area
 * with halves rounded to even. A ConfigurationFile remembers the last text it wrote, so the tests
 * order their saves to reach the Unchanged outcome and the retry after a failure.
 */
#include <gtest/gtest.h>

#include <functional>

#include "store/configuration_file.h"
#include "store_test_kit.h"

namespace kelvane {
namespace {

using testing::GoldenBytes;
using testing::StoreWorld;

constexpr wchar_t kFolder[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane";
constexpr wchar_t kPath[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.cfg";
// The two work areas differ in origin and height: kFullHd starts at x 0 and is 1040 high,
// kTaskbarLeft starts at x 60 and is 1050 high.
const Rect kFullHd{0, 0, 1920, 1040};
const Rect kTaskbarLeft{60, 0, 1920, 1050};

// Sets only Left, Top and VirtualBoxPath on a default-constructed Settings.
Settings DefaultSettings() {
  Settings s;
  s.Left = 574;
  s.Top = 397;
  s.VirtualBoxPath = L"C:\\Program Files\\Oracle\\VirtualBox\\VirtualBox.exe";
  return s;
}

// The window of a default start: normal, centred, the list's columns as designed except a
// narrower name column.
MainWindowState DefaultWindow() {
  MainWindowState w;
  // The extents, 771 by 246, match the Width and Height that the key table lists as first-start
  // values.
  w.bounds = {574, 397, 574 + 771, 397 + 246};
  w.restore_bounds = {0, 0, 500, 500};  // not used while the window is normal
  w.work_area = kFullHd;
  // Column -100 of width 22 leads every column list, as WindowFrom also builds it; the others pair
  // a header index with its shown width, here 180 for the name column against a first-start 200.
  w.columns = {{-100, 22}, {0, 25}, {1, 180}, {2, 150}, {3, 300}};
  w.selection = 0;
  return w;
}

// Starts from DefaultSettings and changes the options, font, language, paths and flags so the
// custom golden file holds non-default values.
Settings CustomSettings() {
  Settings s = DefaultSettings();
  s.WaitTimeToFlush = 2500;
  s.LockTheVolumes = false;
  s.ShowSecondDriveOption = true;
  s.BackupOldEntries = false;
  s.DontWarn = true;
  s.DefaultVMType = VMType::Qemu;
  s.ListOnlyUSBDrives = false;
  s.AutomaticFont = false;
  s.FontName = "Courier New";
  s.FontSize = 12;
  s.FontBold = s.FontItalic = s.FontUnderline = s.FontStrikeOut = true;
  s.FontColor = 255;
  s.FontScript = 204;
  s.EscapeKeyClosesMain = false;
  s.CurrLanguageFile = L"Deutsch.lng";
  s.VirtualBoxPath = L"D:\\Tools\\VirtualBox\\VirtualBox.exe";
  s.MethodToUpdateTheVM = UpdateMethod::Direct;
  s.ShowCPUVirtualizationOption = true;
  s.RemoveDriveAfterClosing = true;
  s.QemuPath = L"C:\\Program Files\\qemu\\qemu-system-x86_64.exe";
  s.QemuDefaultParameters = L"-boot c -m 1024 -vga std";
  s.LastSelected = 3;  // the window's selection is what counts
  s.DriveMessageShowed = s.StartMessageShowed = true;
  return s;
}

// The matching window columns are in CustomWindow: index 0 is absent because header 0 is
// unchecked, and shown headers 3 and 4 appear there at 260 and 240, not at the Tag of 123 or 999
// set here.
std::vector<HeaderItem> CustomHeaders() {
  std::vector<HeaderItem> h = DefaultHeaderItems(33);
  h[0].Checked = false;
  h[2] = {L"mmVMName", 90, false};  // hidden: keeps the width it had
  h[3].Tag = 123;                   // shown: the column's width counts
  h[4] = {L"mmSecondDrive", 999, true};
  return h;
}

// Maximized on a work area that starts at 60, with the normal bounds in the restore bounds.
MainWindowState CustomWindow() {
  MainWindowState w;
  w.show = MainWindowState::Show::Maximized;
  // While maximized the bounds cover the whole work area, so the normal geometry can only come
  // from restore_bounds.
  w.bounds = {60, 0, 1920, 1050};
  w.restore_bounds = {300, 120, 1200, 520};
  w.work_area = kTaskbarLeft;
  w.columns = {{-100, 22}, {1, 220}, {3, 260}, {4, 240}};
  // The written LastSelected follows this -1, not the settings' LastSelected of 3.
  w.selection = -1;
  return w;
}

// Saves each case into a fresh world where only the folder exists, compares the whole file with
// its golden bytes and checks that no file handle is left open.
TEST(ConfigurationSaveTest, WritesTheGoldenBytes) {
  const struct {
    const char* file;
    Settings settings;
    std::vector<HeaderItem> headers;
    MainWindowState window;
  } cases[] = {
      {"configuration_defaults.cfg", DefaultSettings(), DefaultHeaderItems(25), DefaultWindow()},
      {"configuration_custom.cfg", CustomSettings(), CustomHeaders(), CustomWindow()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    StoreWorld world;
    world.files.AddDirectory(kFolder);
    ConfigurationFile file(world.services, world.fonts);
    // Written rather than Unchanged because this ConfigurationFile has written nothing yet.
    EXPECT_EQ(file.SaveConfiguration(kPath, c.settings, c.headers, c.window, true, kNoWindow),
              SaveOutcome::Written);
    EXPECT_EQ(world.files.Contents(kPath), GoldenBytes(c.file));
    EXPECT_EQ(world.files.open_handles(), 0);
  }
}

// What the main window shows after loading: the loaded bounds and the ticked columns.
MainWindowState WindowFrom(const Settings& s, const std::vector<HeaderItem>& headers,
                           const Rect& work_area) {
  MainWindowState w;
  w.show = s.Maximized ? MainWindowState::Show::Maximized : MainWindowState::Show::Normal;
  // The normal rectangle is rebuilt from the pixel values as left, top, left plus width, top plus
  // height; Left 574 and Width 771 give a right edge of 1345.
  w.restore_bounds = {s.Left, s.Top, s.Left + s.Width, s.Top + s.Height};
  // A maximized window covers the work area, as CustomWindow's bounds cover kTaskbarLeft.
  w.bounds = s.Maximized ? work_area : w.restore_bounds;
  w.work_area = work_area;
  // Column -100 of width 22 always comes first; each checked header follows with its index and its
  // Tag as width, so unchecked headers leave gaps in the indices.
  w.columns.push_back({-100, 22});
  for (std::size_t i = 0; i < headers.size(); ++i) {
    if (headers[i].Checked) w.columns.push_back({static_cast<int>(i), headers[i].Tag});
  }
  w.selection = s.LastSelected;
  return w;
}

// Loads each golden file into first-start settings and headers, then saves with a fresh
// ConfigurationFile to another path in the same folder, which must reproduce the golden bytes; the
// work area must be the one the file was written for, since positions are stored relative to it.
TEST(ConfigurationSaveTest, FilesTheProgramWroteRoundTrip) {
  const struct {
    const char* file;
    Rect work_area;
  } cases[] = {{"configuration_defaults.cfg", kFullHd}, {"configuration_custom.cfg", kTaskbarLeft}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    StoreWorld world;
    world.files.AddFile(kPath, GoldenBytes(c.file));
    Settings settings;
    std::vector<HeaderItem> headers = DefaultHeaderItems(25);
    ConfigurationFile(world.services, world.fonts)
        .LoadConfiguration(kPath, settings, headers, {c.work_area, "Tahoma"}, kNoWindow);

    const std::wstring copy = std::wstring(kFolder) + L"\\copy.cfg";
    ConfigurationFile fresh(world.services, world.fonts);
    fresh.SaveConfiguration(copy, settings, headers, WindowFrom(settings, headers, c.work_area),
                            true, kNoWindow);
    EXPECT_EQ(world.files.Contents(copy), GoldenBytes(c.file));
  }
}

// Every key of the file in the order it is written: the value a first start writes (the
// settings' defaults, the designed columns, a window at the work area's corner), and another
// value that must load and be written back unchanged without touching any other key.
TEST(ConfigurationSaveTest, EveryKeyHasItsDefaultAndRoundTrips) {
  struct KeyCase {
    std::wstring key;
    std::wstring default_value;
    std::wstring other_value;
  };
  // The array order is the order of keys in the written file; the expected texts are built line by
  // line from it.
  const KeyCase keys[] = {
      {L"Width", L"771", L"900"},
      {L"Height", L"246", L"300"},
      {L"Left", L"0", L"1000"},  // 192 pixels on a 1920-pixel work area
      {L"Top", L"0", L"1000"},   // 104 of 1040
      {L"Maximized", L"0", L"1"},
      {L"#ColumnWidth", L"25", L"40"},
      {L"#ColumnShow", L"1", L"0"},
      {L"NameColumnWidth", L"200", L"180"},
      {L"NameColumnShow", L"1", L"0"},
      {L"VMNameColumnWidth", L"150", L"120"},
      {L"VMNameColumnShow", L"1", L"0"},
      {L"DriveColumnWidth", L"300", L"310"},
      {L"DriveColumnShow", L"1", L"0"},
      {L"SecondDriveColumnWidth", L"300", L"260"},
      {L"SecondDriveColumnShow", L"0", L"1"},
      {L"WaitTimeToFlush", L"500", L"2500"},
      {L"LockTheVolumes", L"1", L"0"},
      {L"ShowSecondDriveOption", L"0", L"1"},
      {L"BackupOldEntries", L"1", L"0"},
      {L"DontWarn", L"0", L"1"},
      {L"DefaultVMType", L"VirtualBox", L"QEMU"},
      {L"ListOnlyUSBDrives", L"1", L"0"},
      {L"AutomaticFont", L"1", L"0"},
      {L"FontName", L"Tahoma", L"Courier New"},
      {L"FontSize", L"10", L"12"},
      {L"FontBold", L"0", L"1"},
      {L"FontItalic", L"0", L"1"},
      {L"FontUnderline", L"0", L"1"},
      {L"FontStrikeOut", L"0", L"1"},
      {L"FontColor", L"-16777208", L"255"},
      {L"FontScript", L"1", L"204"},
      {L"EscapeKeyClosesMain", L"1", L"0"},
      {L"CurrLanguageFile", L"ENGLISH", L"Deutsch.lng"},
      {L"VirtualBoxPath", L"", L"D:\\Tools\\VirtualBox.exe"},
      {L"MethodToUpdateTheVM", L"Autodetect", L"Directly (faster, but VB Manager must be closed)"},
      {L"ShowCPUVirtualizationOption", L"0", L"1"},
      {L"RemoveDriveAfterClosing", L"0", L"1"},
      {L"QemuPath", L"", L"C:\\qemu\\qemu-system-x86_64.exe"},
      {L"QemuDefaultParameters", L"-name \"Kelvane Test\" -boot c -m 512 -soundhw sb16",
       L"-boot c -m 1024"},
      {L"LastSelected", L"0", L"7"},
      {L"DriveMessageShowed", L"0", L"1"},
      {L"StartMessageShowed", L"0", L"1"},
  };
  StoreWorld world;
  // Loads `text` over a first start's settings and writes them back.
  auto round_trip = [&world](const std::wstring& text) {
    Settings settings;
    std::vector<HeaderItem> headers = DefaultHeaderItems(25);
    // Settings and headers built from scratch stand for a first start; only the keys present in
    // text change them.
    ApplyConfigurationText(text, settings, headers, {kFullHd, "Tahoma"}, world.locale,
                           world.fonts);
    return ConfigurationText(settings, headers, WindowFrom(settings, headers, kFullHd),
                             world.locale);
  };
  auto file = [](const std::vector<std::wstring>& lines) {
    // Every expected text starts with U+FEFF; the size check skips the CRLF before the first line,
    // so lines are joined but the last one has no CRLF after it.
    std::wstring text(1, L'\xFEFF');
    for (const std::wstring& line : lines) {
      if (text.size() > 1) text.append(L"\r\n");
      text.append(line);
    }
    return text;
  };

  std::vector<std::wstring> defaults;
  for (const KeyCase& k : keys) defaults.push_back(k.key + L"=" + k.default_value);
  // Empty text changes nothing, so the output is the first-start file built from every default.
  EXPECT_EQ(round_trip(L""), file(defaults));
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    SCOPED_TRACE(std::string(keys[i].key.begin(), keys[i].key.end()));
    std::vector<std::wstring> expected = defaults;
    expected[i] = keys[i].key + L"=" + keys[i].other_value;
    // The input holds only key i; the output must equal the defaults with only line i replaced,
    // which proves the key loads, is written back unchanged and disturbs no other key.
    EXPECT_EQ(round_trip(file({expected[i]})), file(expected));
  }
}

TEST(ConfigurationSaveTest, GeometryFollowsTheWindowState) {
  StoreWorld world;
  const Settings settings = DefaultSettings();
  const std::vector<HeaderItem> headers = DefaultHeaderItems(25);
  // The key is searched after a line break so it cannot match the tail of a longer key, such as
  // Width inside NameColumnWidth; the first key follows only the mark, hence the search without
  // the break as fallback. The value ends at the CR of CRLF.
  auto line = [&](const MainWindowState& w, const std::wstring& key) {
    const std::wstring text = ConfigurationText(settings, headers, w, world.locale);
    const std::size_t at = text.find(L"\n" + key + L"=");
    const std::size_t from = at == std::wstring::npos ? text.find(key + L"=") : at + 1;
    return text.substr(from, text.find(L'\r', from) - from);
  };

  MainWindowState w = DefaultWindow();
  w.bounds = {960, 0, 1460, 300};  // the middle of a 1920-pixel work area
  // 960 / 1920 = 0.5 of the work area, stored as 5000 ten-thousandths.
  EXPECT_EQ(line(w, L"Left"), L"Left=5000");
  // Width stays in pixels: 1460 - 960 = 500.
  EXPECT_EQ(line(w, L"Width"), L"Width=500");

  w.show = MainWindowState::Show::Minimized;
  w.restore_bounds = {100, 50, 700, 450};
  // While minimized the written geometry comes from restore_bounds, not bounds: 700 - 100 = 600
  // wide.
  EXPECT_EQ(line(w, L"Width"), L"Width=600");
  EXPECT_EQ(line(w, L"Top"), L"Top=481");  // 50 / 1040 = 0.048077
  // A minimized window is not written as maximized.
  EXPECT_EQ(line(w, L"Maximized"), L"Maximized=0");

  w.show = MainWindowState::Show::Maximized;
  EXPECT_EQ(line(w, L"Maximized"), L"Maximized=1");
  // With remember_maximized off even a maximized window writes 0.
  w.remember_maximized = false;
  EXPECT_EQ(line(w, L"Maximized"), L"Maximized=0");

  w.show = MainWindowState::Show::Normal;
  w.work_area = {0, 0, 4000, 1040};
  w.bounds = {2, 0, 502, 300};  // 2 / 4000 * 10000 = 5 exactly
  // Across 4000 pixels one stored unit is 0.4 pixels, so these one-pixel steps land on whole
  // values or exact halves.
  EXPECT_EQ(line(w, L"Left"), L"Left=5");
  w.bounds = {1, 0, 501, 300};  // 2.5 -> 2
  EXPECT_EQ(line(w, L"Left"), L"Left=2");
  w.bounds = {3, 0, 503, 300};  // 7.5 -> 8
  EXPECT_EQ(line(w, L"Left"), L"Left=8");

  w.selection = -1;
  EXPECT_EQ(line(w, L"LastSelected"), L"LastSelected=-1");
}

// A second save of the same text returns Unchanged and opens no file, yet it still makes sure the
// folder exists: a removed folder is created again without the file being written, and a folder
// that cannot be made fails the save with one message naming it.
TEST(ConfigurationSaveTest, TheFolderIsCheckedEvenWhenNothingChanged) {
  StoreWorld world;
  world.files.AddDirectory(kFolder);
  ConfigurationFile file(world.services, world.fonts);
  const Settings settings = DefaultSettings();
  const auto headers = DefaultHeaderItems(25);
  EXPECT_EQ(file.SaveConfiguration(kPath, settings, headers, DefaultWindow(), true, 0),
            SaveOutcome::Written);
  EXPECT_EQ(file.SaveConfiguration(kPath, settings, headers, DefaultWindow(), true, 0),
            SaveOutcome::Unchanged);
  // One CreateForWriting across both saves: the Unchanged save never opens the file.
  EXPECT_EQ(world.files.CountCalls(L"CreateForWriting"), 1);

  world.files.RemoveTree(kFolder);
  EXPECT_EQ(file.SaveConfiguration(kPath, settings, headers, DefaultWindow(), true, 0),
            SaveOutcome::Unchanged);
  EXPECT_TRUE(world.files.DirectoryExists(kFolder));
  EXPECT_FALSE(world.files.FileExists(kPath));  // the text did not change: nothing written

  world.files.RemoveTree(kFolder);
  world.files.Fail(fakes::FsCall::MakeDirectory, fakes::file_errors::kAccessDenied);
  // The folder check still runs for unchanged text, so a folder that cannot be made turns this
  // save into Failed with one prompt.
  EXPECT_EQ(file.SaveConfiguration(kPath, settings, headers, DefaultWindow(), true, 4),
            SaveOutcome::Failed);
  ASSERT_EQ(world.user.boxes().size(), 1u);
  EXPECT_EQ(world.user.boxes()[0].text, L"Could not create \"" + std::wstring(kFolder) + L"\" !");
}

// Each failure, at folder creation, file creation or a short write, is tried with DontWarn off and
// on: off shows one Error box owned by the window passed last, on shows none. Either way no handle
// stays open and last_text stays empty, so once the fault is cleared the same text counts as new
// and the next save returns Written.
TEST(ConfigurationSaveTest, FailuresAreReportedAndTheNextSaveTriesAgain) {
  const std::wstring path = kPath;
  const struct {
    const char* name;
    std::function<void(fakes::FakeFileSystem&)> arrange;
    std::wstring message;
  } cases[] = {
      {"folder cannot be created",
       [](fakes::FakeFileSystem& fs) {
         // Only the top folder exists, so the configuration folder must be made and MakeDirectory
         // fails.
         fs.AddDirectory(L"C:\\Users");
         fs.Fail(fakes::FsCall::MakeDirectory, fakes::file_errors::kAccessDenied);
       },
       L"Could not create \"" + std::wstring(kFolder) + L"\" !"},
      {"file cannot be created",
       [](fakes::FakeFileSystem& fs) {
         fs.AddDirectory(kFolder);
         fs.Fail(fakes::FsCall::CreateForWriting, fakes::file_errors::kSharingViolation);
       },
       L"Could not create or open \"" + path +
           L"\" for writing !\r\n\r\nSystem message: System error 32."},
      {"short write",
       [](fakes::FakeFileSystem& fs) {
         fs.AddDirectory(kFolder);
         // Writes stop after 100 bytes, far less than the configuration text, so the write comes
         // up short.
         fs.LimitWrites(100);
       },
       L"Could not write into \"" + path + L"\" !\r\n\r\nSystem message: System error 112."},
  };
  for (const auto& c : cases) {
    for (bool dont_warn : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (dont_warn ? " (DontWarn)" : ""));
      StoreWorld world;
      c.arrange(world.files);
      Settings settings = DefaultSettings();
      settings.DontWarn = dont_warn;
      const auto headers = DefaultHeaderItems(25);
      ConfigurationFile file(world.services, world.fonts);
      EXPECT_EQ(file.SaveConfiguration(kPath, settings, headers, DefaultWindow(), true, 6),
                SaveOutcome::Failed);
      EXPECT_EQ(file.last_text(), L"");
      EXPECT_EQ(world.files.open_handles(), 0);
      if (dont_warn) {
        EXPECT_TRUE(world.user.boxes().empty());
      } else {
        ASSERT_EQ(world.user.boxes().size(), 1u);
        EXPECT_EQ(world.user.boxes()[0].text, c.message);
        EXPECT_EQ(world.user.boxes()[0].caption, L"Error");
        EXPECT_EQ(world.user.boxes()[0].icon, MessageIcon::Error);
        EXPECT_EQ(world.user.boxes()[0].owner, 6u);
      }
      world.files.ClearFailures();
      // SIZE_MAX lifts the write limit.
      world.files.LimitWrites(SIZE_MAX);
      EXPECT_EQ(file.SaveConfiguration(kPath, settings, headers, DefaultWindow(), true, 6),
                SaveOutcome::Written);
      EXPECT_FALSE(file.last_text().empty());
    }
  }
}

}  // namespace
}  // namespace kelvane
