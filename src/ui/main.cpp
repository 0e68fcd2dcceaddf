// kelvane.exe: builds the Windows services, fixes the file locations and runs start-up.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "app/file_locations.h"
#include "app/startup.h"
#include "platform/win32/administrator_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/disk_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/fonts_win32.h"
#include "platform/win32/locale_win32.h"
#include "platform/win32/resources_win32.h"
#include "platform/win32/environment_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/instance_mapping_win32.h"
#include "platform/win32/message_box_win32.h"
#include "platform/win32/top_level_windows_win32.h"
#include "platform/win32/unique_handle.h"
#include "ui/main_form.h"
#include "ui/message_box_centring.h"

namespace {

std::optional<std::vector<std::wstring>> SplitCommandLine() {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!argv) return std::nullopt;
  kelvane::win32::UniqueLocal owner(reinterpret_cast<HLOCAL>(argv));
  return std::vector<std::wstring>(argv, argv + count);
}

// The runtime's own arguments; element 0 is the full module path, as the runtime reports it.
std::vector<std::wstring> RuntimeArguments() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return {path};
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace kelvane;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  if (!MainForm::RegisterClasses(instance)) return 1;

  win32::Win32Environment environment;
  win32::Win32FileSystem files;
  win32::Win32Desktop desktop;
  win32::Win32InstanceMapping mapping;
  win32::Win32AdministratorCheck administrator;
  win32::Win32TopLevelWindows windows;
  win32::Win32MessageBoxes system_boxes;
  CentringMessageBoxes boxes(system_boxes);
  StartupServices services{environment, files, desktop, mapping, administrator, windows, boxes};

  StartupState state;
  state.arguments = BuildArgumentList(SplitCommandLine(), RuntimeArguments());
  FixFileLocations(services, state.arguments[0], state);

  win32::Win32ErrorTexts error_texts;
  win32::Win32Locale locale;
  win32::Win32Fonts fonts;
  win32::Win32ProgramResources resources;
  win32::Win32DiskService disks;
  ProgramData data({files, boxes, error_texts, locale, fonts, resources, disks}, state);
  MainForm form(instance, services, data, boxes);
  WindowList window_list;
  int exit_code = 0;
  RunStartup(services, form, state, window_list, exit_code);
  return exit_code;
}
