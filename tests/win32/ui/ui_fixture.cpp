/*
 * Builds the main-window fixture that UI tests run in process. StickRoom fills a fake disk room
 * with a SATA system disk as C: and a removable drive 2 as E:. TenEntries supplies ten VirtualBox
 * and Qemu entries. UiProgram::Open makes a fresh temporary folder and points the startup state's
 * files there. It then writes the entries file with the program's own ProgramData saver, and only
 * after that creates and shows the form. SavedEntries reads that file back through a second
 * ProgramData, and the destructor turns saving off before deleting the files and the folder.
 */
#include "ui_fixture.h"

#include <commctrl.h>

#include <fstream>
#include <iterator>

#include "gui_test_kit.h"

namespace kelvane::testing_ui {
namespace {

// Every entry built here loads its VM by name; the Qemu rows pass an empty VM name and one row an
// empty first drive name.
VMentry Entry(const wchar_t* name, VMType type, const wchar_t* vm, const char* drive) {
  VMentry e;
  e.Name = name;
  e.Type = type;
  e.VMName = vm;
  e.ModeToLoadVM = LoadMode::VMName;
  e.FirstDriveName = drive;
  return e;
}

// Process id plus tick count keeps concurrent or repeated runs apart; the result carries no
// trailing backslash, so callers add "\\" before file names.
std::wstring FreshFolder() {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"kelvane-ui-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                        std::to_wstring(::GetTickCount());
  ::CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

}  // namespace

StickRoom::StickRoom() {
  // Drive 0 is the SATA system disk behind C:; drive 2 is a default FakeDrive behind the removable
  // E:, and no drive 1 is added.
  fakes::FakeDrive system;
  system.vendor = "Disko";
  system.product = "System";
  system.bus_type = ioctl::kBusTypeSata;
  room.AddDrive(0, system);
  room.AddVolume('C', {DriveType::Fixed, 0u, ioctl::kBusTypeSata});
  room.AddDrive(2, fakes::FakeDrive{});
  room.AddVolume('E', {DriveType::Removable, 2u});
}

EntryList TenEntries() {
  return {
      Entry(L"Debian live", VMType::VirtualBox, L"Debian 12", "SanDisk Cruzer Blade, 16 GB"),
      Entry(L"Windows To Go", VMType::VirtualBox, L"Win10 USB", "Samsung T7, 500 GB"),
      Entry(L"Rescue stick", VMType::Qemu, L"", "Kingston DataTraveler, 8 GB"),
      Entry(L"Ubuntu installer", VMType::VirtualBox, L"Ubuntu 24.04", "Verbatim Store n Go, 32 GB"),
      Entry(L"FreeDOS tools", VMType::Qemu, L"", "Generic Flash Disk, 2 GB"),
      Entry(L"Backup disk", VMType::VirtualBox, L"Backup VM", "WD Elements, 1 TB"),
      Entry(L"Arch test", VMType::Qemu, L"", "Lexar JumpDrive, 64 GB"),
      Entry(L"Fedora spin", VMType::VirtualBox, L"Fedora 40", ""),
      Entry(L"Firmware update", VMType::Qemu, L"", "Transcend JetFlash, 4 GB"),
      Entry(L"Old laptop disk", VMType::VirtualBox, L"XP mode", "Toshiba MQ01, 320 GB"),
  };
}

UiProgram::UiProgram(const EntryList& entries) { Open(entries); }

// `disks` is declared before `services`, so rebinding it here to `room` makes the
// ProgramDataServices built next use the test's drives instead of os.disks.
UiProgram::UiProgram(const EntryList& entries, DiskService& room) : disks(room) { Open(entries); }

// The state's three paths must be set before the writer saves and before form.Create, which both
// read them from `state`.
void UiProgram::Open(const EntryList& entries) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  ::InitCommonControlsEx(&controls);
  MainForm::RegisterClasses(::GetModuleHandleW(nullptr));
  folder = FreshFolder();
  state.entries_file = folder + L"\\kelvane.vml";
  state.configuration_file = folder + L"\\kelvane.cfg";
  state.languages_folder = folder + L"\\Languages";
  {
    // The fixture file, written by the program's own saver.
    ProgramData writer{os.data, state};
    // The writer lives only in this block, so its copy of the entries is gone before the form
    // loads the file it wrote.
    writer.entries() = entries;
    writer.SaveEntries(kNoWindow);
  }
  // If Create fails, no columns are prepared, nothing is shown and no messages are pumped.
  if (!form.Create(state)) return;
  form.PrepareColumns(false);
  state.restore_bounds = form.Show(state.default_bounds);
  // Lets the new window handle its pending messages before a test begins driving it.
  testkit::PumpMessages(100);
}

void UiProgram::PutGermanTranslation() {
  ::CreateDirectoryW(state.languages_folder.c_str(), nullptr);
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/Languages/Deutsch.lng", std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::ofstream out((state.languages_folder + L"\\Deutsch.lng").c_str(), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void UiProgram::UseGerman() {
  // The file must be in place and named in the settings before LoadLanguage reads it.
  PutGermanTranslation();
  data.settings().CurrLanguageFile = L"Deutsch.lng";
  form.LoadLanguage();
}

UiProgram::~UiProgram() {
  // The form member is destroyed only after this body, so saving is switched off before the files
  // below are removed.
  form.DisableSaving();
  ::DeleteFileW((state.languages_folder + L"\\Deutsch.lng").c_str());
  ::RemoveDirectoryW(state.languages_folder.c_str());
  ::DeleteFileW(state.entries_file.c_str());
  ::DeleteFileW(state.configuration_file.c_str());
  ::RemoveDirectoryW(folder.c_str());
}

// A separate ProgramData reads the file from disk, so the result shows what was saved, not what
// the form holds in memory.
EntryList UiProgram::SavedEntries() {
  ProgramData reader{os.data, state};
  reader.LoadEntries(kNoWindow);
  return reader.entries();
}

int ImageOf(HWND list, int row, int column) {
  // Zero-initialised, so if ListView_GetItem fails the returned image is 0.
  LVITEMW item{};
  item.mask = LVIF_IMAGE;
  item.iItem = row;
  item.iSubItem = column;
  ListView_GetItem(list, &item);
  return item.iImage;
}

}  // namespace kelvane::testing_ui
