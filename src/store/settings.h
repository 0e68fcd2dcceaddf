#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/vm_entry.h"

namespace kelvane {

// How the VM's settings file is changed before a start.
enum class UpdateMethod : std::uint8_t { Autodetect = 0, VBoxManage = 1, Direct = 2 };

// The words of MethodToUpdateTheVM and DefaultVMType in the configuration file.
inline constexpr std::wstring_view kUpdateMethodVBoxManageWord =
    L"Use VBoxManage.exe command line (slower)";
inline constexpr std::wstring_view kUpdateMethodDirectWord =
    L"Directly (faster, but VB Manager must be closed)";
inline constexpr std::wstring_view kUpdateMethodAutodetectWord = L"Autodetect";
inline constexpr std::wstring_view kDefaultTypeQemuWord = L"QEMU";
inline constexpr std::wstring_view kDefaultTypeVirtualBoxWord = L"VirtualBox";

// Limits the configuration loader applies.
inline constexpr int kMinWindowWidth = 400;
inline constexpr int kMinWindowHeight = 194;
inline constexpr int kMinColumnWidth = 10;
inline constexpr int kMaxWaitTimeToFlush = 20000;
inline constexpr int kDefaultWaitTimeToFlush = 500;
inline constexpr int kMaxFontSize = 256;
inline constexpr int kMaxFontScript = 255;
inline constexpr int kMaxLastSelected = 65535;
inline constexpr std::size_t kMaxFontNameLength = 100;
inline constexpr std::size_t kMaxLanguageFileLength = 64;
inline constexpr std::size_t kMaxExecutablePathLength = 512;
inline constexpr std::size_t kMaxQemuDefaultParametersLength = 10240;

// The program's settings, named after their configuration keys, with their defaults.
// Values that start-up finds (the centred Left/Top, the executable paths, the list's design
// font) are filled by start-up before the configuration is read.
// The column keys (#ColumnWidth, NameColumnShow, ...) live in the header items below.
struct Settings {
  // Main window in its normal state, screen pixels. Width: 400 to the work-area width;
  // Height: 194 to the work-area height. The file stores Left and Top as 1/10000 of the work
  // area.
  int Width = 771;
  int Height = 246;
  int Left = 0;  // start-up: centred on the work area
  int Top = 0;
  bool Maximized = false;

  int WaitTimeToFlush = kDefaultWaitTimeToFlush;  // ms, 0 to 20000
  bool LockTheVolumes = true;
  bool ShowSecondDriveOption = false;
  bool BackupOldEntries = true;
  bool DontWarn = false;
  VMType DefaultVMType = VMType::VirtualBox;
  bool ListOnlyUSBDrives = true;
  bool AutomaticFont = true;
  std::string FontName = "Tahoma";  // 8-bit; start-up: the list's design font
  int FontSize = 10;                // points, 0 to 256
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  bool FontStrikeOut = false;
  std::int32_t FontColor = -16777208;  // the system's window-text colour
  int FontScript = 1;                  // character set, 0 to 255 (1: default)
  bool EscapeKeyClosesMain = true;
  std::wstring CurrLanguageFile = L"ENGLISH";  // at most 64 characters
  std::wstring VirtualBoxPath;                 // start-up: found; at most 512 characters
  UpdateMethod MethodToUpdateTheVM = UpdateMethod::Autodetect;
  bool ShowCPUVirtualizationOption = false;
  bool RemoveDriveAfterClosing = false;
  std::wstring QemuPath;  // start-up: found; at most 512 characters
  std::wstring QemuDefaultParameters = L"-name \"Kelvane Test\" -boot c -m 512 -soundhw sb16";
  int LastSelected = 0;  // -1 to 65535
  bool DriveMessageShowed = false;
  bool StartMessageShowed = false;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// One item of the main list's header menu, which stands for the list column with tag = its
// index. The configuration stores `Tag` (the column's width while hidden) and `Checked` (the
// column is shown) under keys built from `Component`: item 0 uses the prefix "#", every other
// item its component name without the first two letters ("mmName" -> "NameColumnWidth" and
// "NameColumnShow").
struct HeaderItem {
  std::wstring Component;
  int Tag = 0;
  bool Checked = true;
  friend bool operator==(const HeaderItem&, const HeaderItem&) = default;
};

// The five header items as designed: number, name, VM name, drive, second drive.
// `number_column_width` is three digit widths of the list font (measured at start-up).
std::vector<HeaderItem> DefaultHeaderItems(int number_column_width);

// The key prefix of header item `index` ("#", "Name", ...).
std::wstring HeaderKeyPrefix(const std::vector<HeaderItem>& items, std::size_t index);

}  // namespace kelvane
