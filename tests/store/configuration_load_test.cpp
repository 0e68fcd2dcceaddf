/*
 * Tests how configuration text becomes Settings and column header items. ValueRules runs a table
 * of cases. For each one, Apply seeds a known window position, lets the case adjust the starting
 * values, and calls ApplyConfigurationText with the case's work area and fallback font; the case's
 * check then inspects the outcome. The later tests cover the locale's decimal separator, how often
 * fonts are enumerated, how column keys follow the header items, and LoadConfiguration reading a
 * file and reporting read errors through StoreWorld's fake user.
 */
#include <gtest/gtest.h>

#include <functional>

#include "store/configuration_file.h"
#include "store_test_kit.h"

namespace kelvane {
namespace {

using testing::StoreWorld;

constexpr wchar_t kPath[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.cfg";
const Rect kFullHd{0, 0, 1920, 1040};

// Prepends the U+FEFF mark and joins the lines with CRLF, with no trailing break; {A=1, B=2} gives
// the mark, A=1, CRLF, B=2.
std::wstring ConfigText(std::initializer_list<std::wstring_view> lines) {
  std::wstring text(1, L'\xFEFF');
  bool first = true;
  for (std::wstring_view line : lines) {
    if (!first) text.append(L"\r\n");
    text.append(line);
    first = false;
  }
  return text;
}

// headers starts from DefaultHeaderItems(25), and result holds the return value of
// ApplyConfigurationText.
struct Loaded {
  Settings settings;
  std::vector<HeaderItem> headers = DefaultHeaderItems(25);
  bool result = false;
};

struct ConfigCase {
  const char* name;
  std::wstring text;
  std::function<void(Settings&)> arrange;  // the values before loading
  Rect work_area;
  std::function<void(const Loaded&)> check;
};

// Left 574 and Top 397 are set first so a case can tell a kept position from a recomputed one;
// Tahoma in the context is the name a case falls back to when a font is not installed.
Loaded Apply(StoreWorld& world, const ConfigCase& c) {
  Loaded loaded;
  loaded.settings.Left = 574;
  loaded.settings.Top = 397;
  if (c.arrange) c.arrange(loaded.settings);
  const ConfigurationContext context{c.work_area, "Tahoma"};
  loaded.result = ApplyConfigurationText(c.text, loaded.settings, loaded.headers, context,
                                         world.locale, world.fonts);
  return loaded;
}

TEST(ConfigurationLoadTest, ValueRules) {
  const ConfigCase cases[] = {
      {"without the mark the first line loses its first character",
       L"Width=500\r\nHeight=300", nullptr, kFullHd,
       [](const Loaded& l) {
         // The first character is dropped as if it were the mark, so the key reads idth and Width
         // keeps 771, the value it has whenever no Width line applies.
         EXPECT_TRUE(l.result);
         EXPECT_EQ(l.settings.Width, 771);
         EXPECT_EQ(l.settings.Height, 300);
       }},
      {"a mark alone yields no line; an unknown line still counts as one",
       L"\xFEFF", nullptr, kFullHd, [](const Loaded& l) { EXPECT_FALSE(l.result); }},
      {"an unknown line", ConfigText({L"Nothing=1"}), nullptr, kFullHd,
       [](const Loaded& l) {
         // A line with an unknown key is ignored but still makes the result true, whereas a text
         // holding only the mark yields false.
         EXPECT_TRUE(l.result);
         Settings expected;
         expected.Left = 574;
         expected.Top = 397;
         EXPECT_EQ(l.settings, expected);
       }},
      {"Width and Height: minimum, work area, unparsable keeps",
       ConfigText({L"Width=100", L"Height=5000"}), nullptr, kFullHd,
       [](const Loaded& l) {
         // Width is raised to its minimum of 400, and Height is lowered to the work area's height
         // of 1040.
         EXPECT_EQ(l.settings.Width, 400);
         EXPECT_EQ(l.settings.Height, 1040);
       }},
      {"Width larger than the work area, Height unparsable",
       ConfigText({L"Width=5000", L"Height=tall"}), nullptr, kFullHd,
       [](const Loaded& l) {
         // 5000 is capped at the area's width of 1920, and the unparsable Height keeps its 246.
         EXPECT_EQ(l.settings.Width, 1920);
         EXPECT_EQ(l.settings.Height, 246);
       }},
      {"Left as a fraction of another work area, kept inside by the Width before it",
       ConfigText({L"Width=400", L"Left=5000", L"Top=5000"}), nullptr, Rect{0, 0, 1280, 1024},
       [](const Loaded& l) {
         // Positions are read as parts of 10000 of the work area: 5000 of 1280 gives Left 640 and
         // 5000 of 1024 gives Top 512, and 640 plus the 400 width still fits.
         EXPECT_EQ(l.settings.Left, 640);
         EXPECT_EQ(l.settings.Top, 512 - 0);  // 1024 / 2, the height 246 fits below
       }},
      {"a wide window is moved left to end at the work area's edge",
       ConfigText({L"Width=771", L"Left=5000"}), nullptr, Rect{0, 0, 1280, 1024},
       [](const Loaded& l) { EXPECT_EQ(l.settings.Left, 1280 - 771); }},
      {"Left uses the Width in effect at its line",
       ConfigText({L"Left=9000", L"Width=400"}), nullptr, Rect{0, 0, 1280, 1024},
       [](const Loaded& l) {
         // Left 9000 of 1280 is 1152, which the 771 width in effect at that line pulls back to
         // 509; the later Width line does not move it again.
         EXPECT_EQ(l.settings.Left, 1280 - 771);
         EXPECT_EQ(l.settings.Width, 400);
       }},
      {"taskbar at the left: 0 and a window as wide as the area both place at 60",
       ConfigText({L"Top=0", L"Left=0"}), nullptr, Rect{60, 0, 1920, 1040},
       [](const Loaded& l) { EXPECT_EQ(l.settings.Left, 60); }},
      {"taskbar at the left, full-width window",
       ConfigText({L"Width=9999", L"Left=5000"}), nullptr, Rect{60, 0, 1920, 1040},
       [](const Loaded& l) {
         // Width is capped at the area's 1860, and Left 5000 gives 60 + 930 = 990, which the
         // full-width window pulls back to the area's left edge at 60.
         EXPECT_EQ(l.settings.Width, 1860);
         EXPECT_EQ(l.settings.Left, 60);
       }},
      {"halves go to the even neighbour",
       ConfigText({L"Width=400", L"Left=5", L"Top=15"}), nullptr, Rect{0, 0, 1000, 1000},
       [](const Loaded& l) {
         // Rounding goes half to even: 5 of 1000 is 0.5, giving 0, and 15 of 1000 is 1.5, giving
         // 2.
         EXPECT_EQ(l.settings.Left, 0);  // 0.5
         EXPECT_EQ(l.settings.Top, 2);   // 1.5
       }},
      {"halves from a negative work-area origin",
       ConfigText({L"Width=400", L"Left=25"}), nullptr, Rect{-1920, 0, -920, 1000},
       [](const Loaded& l) { EXPECT_EQ(l.settings.Left, -1918); }},  // -1917.5
      {"an unparsable Left keeps the current position",
       ConfigText({L"Left=abc", L"Top=-"}), nullptr, kFullHd,
       [](const Loaded& l) {
         EXPECT_EQ(l.settings.Left, 574);
         EXPECT_EQ(l.settings.Top, 397);
       }},
      {"column widths: at least 10, at most the Width at that line; shown flags",
       ConfigText({L"#ColumnWidth=3", L"NameColumnWidth=2000", L"Width=500",
                   L"VMNameColumnWidth=2000", L"DriveColumnWidth=x", L"DriveColumnShow=0",
                   L"SecondDriveColumnShow=1", L"SecondDriveColumnWidth=260"}),
       nullptr, kFullHd,
       [](const Loaded& l) {
         // Each header's Tag is its width. #ColumnWidth=3 is raised to 10. NameColumnWidth=2000 is
         // capped by the default 771 because Width=500 comes later. VMNameColumnWidth is capped by
         // that 500, and the unparsable DriveColumnWidth keeps 300.
         EXPECT_EQ(l.headers[0].Tag, 10);
         EXPECT_EQ(l.headers[1].Tag, 771);
         EXPECT_EQ(l.headers[2].Tag, 500);
         EXPECT_EQ(l.headers[3].Tag, 300);
         EXPECT_FALSE(l.headers[3].Checked);
         EXPECT_TRUE(l.headers[4].Checked);
         EXPECT_EQ(l.headers[4].Tag, 260);
       }},
      {"the boolean rule",
       ConfigText({L"LockTheVolumes=0", L"ShowSecondDriveOption=2", L"BackupOldEntries=0.0",
                   L"DontWarn=TRUE", L"ListOnlyUSBDrives=fAlSe", L"AutomaticFont=yes",
                   L"FontBold=-1.5e3", L"FontItalic=1,5", L"EscapeKeyClosesMain= ",
                   L"RemoveDriveAfterClosing=+.5"}),
       // Values the rule does not read must keep what was there, so start from non-defaults.
       [](Settings& s) {
         s.AutomaticFont = false;
         s.EscapeKeyClosesMain = false;
       },
       kFullHd,
       [](const Loaded& l) {
         // True or false in any letter case is read, as is a number in the locale's format, with
         // nonzero meaning true; yes, a blank value and 1,5 under a '.' separator are not read as
         // numbers.
         EXPECT_FALSE(l.settings.LockTheVolumes);
         EXPECT_TRUE(l.settings.ShowSecondDriveOption);
         EXPECT_FALSE(l.settings.BackupOldEntries);
         EXPECT_TRUE(l.settings.DontWarn);
         EXPECT_FALSE(l.settings.ListOnlyUSBDrives);
         EXPECT_FALSE(l.settings.AutomaticFont);   // kept
         EXPECT_TRUE(l.settings.FontBold);
         EXPECT_FALSE(l.settings.FontItalic);      // not a number with '.' as separator
         EXPECT_FALSE(l.settings.EscapeKeyClosesMain);  // kept: the line has no value
         EXPECT_TRUE(l.settings.RemoveDriveAfterClosing);
       }},
      {"Maximized is not cut",
       ConfigText({L"Maximized=" + std::wstring(100, L'0') + L"1"}), nullptr, kFullHd,
       [](const Loaded& l) { EXPECT_TRUE(l.settings.Maximized); }},
      {"other values are cut to 100 characters before trimming",
       ConfigText({L"FontSize=12" + std::wstring(98, L' ') + L"9",
                   L"DriveMessageShowed=" + std::wstring(100, L'0') + L"1"}),
       nullptr, kFullHd,
       [](const Loaded& l) {
         // The 101-character value (12, 98 blanks, 9) is cut to 100 before trimming, so the 9 is
         // dropped and 12 remains; 100 zeros then 1 loses the 1 and reads false, whereas Maximized
         // reads the same length whole.
         EXPECT_EQ(l.settings.FontSize, 12);
         EXPECT_FALSE(l.settings.DriveMessageShowed);
       }},
      {"wait time abc gives 500, not the previous value; -5 gives 0",
       ConfigText({L"WaitTimeToFlush=1000", L"WaitTimeToFlush=abc"}), nullptr, kFullHd,
       [](const Loaded& l) { EXPECT_EQ(l.settings.WaitTimeToFlush, 500); }},
      {"wait time -5 and 30000",
       ConfigText({L"WaitTimeToFlush=-5", L"FontScript=300", L"FontSize=-1"}), nullptr, kFullHd,
       [](const Loaded& l) {
         // Out-of-range numbers are clamped: WaitTimeToFlush -5 to 0 and 30000 to 20000,
         // FontScript 300 to 255, FontSize -1 to 0 and 300 to 256; an unparsable wait time becomes
         // 500 instead of keeping an earlier 1000.
         EXPECT_EQ(l.settings.WaitTimeToFlush, 0);
         EXPECT_EQ(l.settings.FontScript, 255);
         EXPECT_EQ(l.settings.FontSize, 0);
       }},
      {"fonts: size 300, a known name in other letters, colour",
       ConfigText({L"FontSize=300", L"FontName=  courier NEW ", L"FontColor=-16777211",
                   L"WaitTimeToFlush=30000"}),
       nullptr, kFullHd,
       [](const Loaded& l) {
         EXPECT_EQ(l.settings.FontSize, 256);
         // The name is trimmed and matched regardless of letter case, but it is stored in the
         // letters the file used.
         EXPECT_EQ(l.settings.FontName, "courier NEW");
         EXPECT_EQ(l.settings.FontColor, -16777211);
         EXPECT_EQ(l.settings.WaitTimeToFlush, 20000);
       }},
      {"a font that is not installed falls back to the list's font",
       ConfigText({L"FontName=Comic Sans MS", L"FontColor=x"}),
       [](Settings& s) { s.FontName = "Arial"; }, kFullHd,
       [](const Loaded& l) {
         // A name the font list does not contain becomes the context's Tahoma, not the Arial set
         // beforehand, and an unparsable colour becomes -16777208.
         EXPECT_EQ(l.settings.FontName, "Tahoma");
         EXPECT_EQ(l.settings.FontColor, -16777208);
       }},
      {"default type: only QEMU in capitals",
       ConfigText({L"DefaultVMType=Qemu"}), nullptr, kFullHd,
       [](const Loaded& l) { EXPECT_EQ(l.settings.DefaultVMType, VMType::VirtualBox); }},
      {"default type QEMU, then any other word leaves it",
       ConfigText({L"DefaultVMType=QEMU", L"DefaultVMType=VirtualBox"}), nullptr, kFullHd,
       [](const Loaded& l) { EXPECT_EQ(l.settings.DefaultVMType, VMType::Qemu); }},
      {"update method: the two texts, anything else autodetect",
       ConfigText({L"MethodToUpdateTheVM=Use VBoxManage.exe command line (slower)"}),
       [](Settings& s) { s.MethodToUpdateTheVM = UpdateMethod::Direct; }, kFullHd,
       [](const Loaded& l) {
         // The exact VBoxManage text replaces the Direct set beforehand.
         EXPECT_EQ(l.settings.MethodToUpdateTheVM, UpdateMethod::VBoxManage);
       }},
      {"update method unrecognised",
       ConfigText({L"MethodToUpdateTheVM=Directly (faster, but VB Manager must be closed)",
                   L"MethodToUpdateTheVM=directly"}),
       nullptr, kFullHd,
       [](const Loaded& l) {
         // The last line wins, and lowercase directly matches neither text, so the method ends as
         // Autodetect.
         EXPECT_EQ(l.settings.MethodToUpdateTheVM, UpdateMethod::Autodetect);
       }},
      {"text lengths: language 64 of 70, paths 512, parameters 10240",
       ConfigText({L"CurrLanguageFile=" + std::wstring(70, L'l'),
                   L"VirtualBoxPath= " + std::wstring(600, L'v'),
                   L"QemuPath=" + std::wstring(2100, L'q'),
                   L"QemuDefaultParameters=" + std::wstring(20000, L'p')}),
       nullptr, kFullHd,
       [](const Loaded& l) {
         // Texts are cut: the language name to 64 of its 70 characters, each path to 512 with
         // VirtualBoxPath's leading blank gone, and the parameters to 10240.
         EXPECT_EQ(l.settings.CurrLanguageFile, std::wstring(64, L'l'));
         EXPECT_EQ(l.settings.VirtualBoxPath, std::wstring(512, L'v'));
         EXPECT_EQ(l.settings.QemuPath, std::wstring(512, L'q'));
         EXPECT_EQ(l.settings.QemuDefaultParameters, std::wstring(10240, L'p'));
       }},
      {"empty values keep the defaults",
       ConfigText({L"VirtualBoxPath=", L"QemuPath=   ", L"QemuDefaultParameters=",
                   L"CurrLanguageFile=", L"Width=", L"FontName="}),
       [](Settings& s) {
         s.VirtualBoxPath = L"C:\\VB\\VirtualBox.exe";
         s.QemuPath = L"C:\\qemu\\qemu.exe";
       },
       kFullHd,
       [](const Loaded& l) {
         // Empty or blank values leave the arranged paths and the default parameters in place.
         EXPECT_EQ(l.settings.VirtualBoxPath, L"C:\\VB\\VirtualBox.exe");
         EXPECT_EQ(l.settings.QemuPath, L"C:\\qemu\\qemu.exe");
         EXPECT_EQ(l.settings.QemuDefaultParameters, Settings{}.QemuDefaultParameters);
         EXPECT_EQ(l.settings.CurrLanguageFile, L"ENGLISH");
         EXPECT_EQ(l.settings.FontName, "Tahoma");
       }},
      {"selection -7 gives -1; unparsable gives 0; cut to 10 characters",
       ConfigText({L"LastSelected=-7"}), nullptr, kFullHd,
       [](const Loaded& l) { EXPECT_EQ(l.settings.LastSelected, -1); }},
      {"selection unparsable",
       ConfigText({L"LastSelected=12", L"LastSelected=x"}), nullptr, kFullHd,
       [](const Loaded& l) { EXPECT_EQ(l.settings.LastSelected, 0); }},
      {"selection long",
       ConfigText({L"LastSelected=12345678901"}), nullptr, kFullHd,
       [](const Loaded& l) { EXPECT_EQ(l.settings.LastSelected, 65535); }},
      {"keys are case-sensitive and need no blank before =; the last value wins",
       ConfigText({L"width=500", L"Height =300", L"DontWarn=1", L"DontWarn=0",
                   L"StartMessageShowed=1"}),
       nullptr, kFullHd,
       [](const Loaded& l) {
         // Lowercase width and a Height followed by a blank match no key, leaving 771 and 246; of
         // the two DontWarn lines, the later 0 wins.
         EXPECT_EQ(l.settings.Width, 771);
         EXPECT_EQ(l.settings.Height, 246);
         EXPECT_FALSE(l.settings.DontWarn);
         EXPECT_TRUE(l.settings.StartMessageShowed);
       }},
  };
  for (const ConfigCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh StoreWorld so fake state, such as the font enumeration count, does
    // not carry over.
    StoreWorld world;
    c.check(Apply(world, c));
  }
}

TEST(ConfigurationLoadTest, TheBooleanRuleReadsTheSystemsDecimalSeparator) {
  StoreWorld world;
  // With ',' as the separator, 0,5 is a nonzero number and reads true, 0,0 reads false, and 0.5 is
  // not a number, so the false set beforehand is kept.
  world.locale.SetDecimalSeparator(L',');
  Loaded loaded;
  loaded.settings.BackupOldEntries = false;
  ApplyConfigurationText(ConfigText({L"FontItalic=0,5", L"LockTheVolumes=0,0",
                                     L"BackupOldEntries=0.5"}),
                         loaded.settings, loaded.headers, {kFullHd, "Tahoma"}, world.locale,
                         world.fonts);
  EXPECT_TRUE(loaded.settings.FontItalic);
  EXPECT_FALSE(loaded.settings.LockTheVolumes);
  EXPECT_FALSE(loaded.settings.BackupOldEntries);  // kept: not a number here
}

// A crafted file may repeat a key any number of times: the installed fonts are enumerated once
// per load (and not at all without a FontName line), not once per line.
TEST(ConfigurationLoadTest, ManyFontNameLinesEnumerateTheFontsOnce) {
  StoreWorld world;
  Loaded loaded;
  ApplyConfigurationText(ConfigText({L"FontSize=12"}), loaded.settings, loaded.headers,
                         {kFullHd, "Tahoma"}, world.locale, world.fonts);
  // A text without any FontName line never enumerates fonts.
  EXPECT_EQ(world.fonts.enumerations(), 0);

  std::wstring text = ConfigText({L"FontSize=12"});
  // The counter runs across both loads, so 1 means this second load enumerated exactly once; the
  // last of the 30001 FontName lines decides the name.
  for (int i = 0; i < 30'000; ++i) text += L"\r\nFontName=Arial";
  text += L"\r\nFontName=courier new";
  ApplyConfigurationText(text, loaded.settings, loaded.headers, {kFullHd, "Tahoma"},
                         world.locale, world.fonts);
  EXPECT_EQ(world.fonts.enumerations(), 1);
  EXPECT_EQ(loaded.settings.FontName, "courier new");
}

TEST(ConfigurationLoadTest, ColumnKeysComeFromTheHeaderItems) {
  StoreWorld world;
  Settings settings;
  // Here the first item answers to the '#' keys and xxNotes to the Notes keys; NameColumnWidth
  // matches no item, so mmCrt keeps width 25 and both items end hidden.
  std::vector<HeaderItem> headers = {{L"mmCrt", 25, true}, {L"xxNotes", 100, true}};
  ApplyConfigurationText(ConfigText({L"NotesColumnWidth=120", L"NotesColumnShow=0",
                                     L"NameColumnWidth=50", L"#ColumnShow=0"}),
                         settings, headers, {kFullHd, "Tahoma"}, world.locale, world.fonts);
  EXPECT_EQ(headers, (std::vector<HeaderItem>{{L"mmCrt", 25, false}, {L"xxNotes", 120, false}}));
}

TEST(ConfigurationLoadTest, TheFileIsReadAndReadErrorsAreFixedEnglish) {
  StoreWorld world;
  world.files.AddTextFile(kPath, ConfigText({L"Width=800"}));
  ConfigurationFile file(world.services, world.fonts);
  Settings settings;
  std::vector<HeaderItem> headers = DefaultHeaderItems(25);
  // LoadConfiguration reads the file through world.services, returns true, keeps the whole text
  // including the mark in last_text, closes its handle and shows no message.
  EXPECT_TRUE(file.LoadConfiguration(kPath, settings, headers, {kFullHd, "Tahoma"}, 9));
  EXPECT_EQ(settings.Width, 800);
  EXPECT_EQ(file.last_text(), ConfigText({L"Width=800"}));
  EXPECT_EQ(world.files.open_handles(), 0);
  EXPECT_TRUE(world.user.boxes().empty());

  // An injected Read failure shows one box; Fail then targets OpenForReading, so the next load
  // stops before reading and shows the second box.
  world.files.Fail(fakes::FsCall::Read, 23);
  EXPECT_FALSE(file.LoadConfiguration(kPath, settings, headers, {kFullHd, "Tahoma"}, 9));
  world.files.Fail(fakes::FsCall::OpenForReading, 5);
  EXPECT_FALSE(file.LoadConfiguration(kPath, settings, headers, {kFullHd, "Tahoma"}, 9));
  // An empty file loads as false without a message box, which is why only two boxes are expected.
  world.files.AddFile(kPath, {});
  world.files.ClearFailures();
  EXPECT_FALSE(file.LoadConfiguration(kPath, settings, headers, {kFullHd, "Tahoma"}, 9));

  ASSERT_EQ(world.user.boxes().size(), 2u);
  // Messages are fixed English, with the quoted path and the code in System error N. form, in the
  // order the failures happened.
  EXPECT_EQ(world.user.boxes()[0].text,
            L"Could not read from \"" + std::wstring(kPath) +
                L"\" !\r\n\r\nSystem message: System error 23.");
  EXPECT_EQ(world.user.boxes()[1].text,
            L"Could not open \"" + std::wstring(kPath) +
                L"\" for reading !\r\n\r\nSystem message: System error 5.");
  // Every box is an OK-only error box captioned Error and owned by the 9 passed as the last
  // argument.
  for (const MessageBoxRequest& box : world.user.boxes()) {
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.owner, 9u);
  }
  EXPECT_EQ(world.files.open_handles(), 0);
}

}  // namespace
}  // namespace kelvane
