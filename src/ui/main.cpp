// kelvane.exe: builds the Windows services, fixes the file locations and runs start-up.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include "app/file_locations.h"
#include "app/startup.h"
#include "platform/win32/unique_handle.h"
#include "ui/main_form.h"
#include "ui/win32_services.h"

namespace {

// The GUI thread's COM apartment, for the whole run: the accessible objects that our windows
// hand to screen readers are marshalled through COM.
class ComApartment {
 public:
  ComApartment() : ok_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (ok_) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool ok_;
};

std::optional<std::vector<std::wstring>> SplitCommandLine() {
  int count = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!argv) return std::nullopt;
  kelvane::win32::UniqueLocal owner(reinterpret_cast<HLOCAL>(argv));
  return std::vector<std::wstring>(argv, argv + count);
}

// The runtime's own arguments; element 0 is the full module path, as the runtime reports it.
std::vector<std::wstring> RuntimeArguments(const kelvane::Desktop& desktop) { return {desktop.ProgramFile()}; }

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace kelvane;
  const ComApartment com;
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  if (!MainForm::RegisterClasses(instance)) return 1;

  Win32Services os;
  StartupState state;
  state.arguments = BuildArgumentList(SplitCommandLine(), RuntimeArguments(os.desktop));
  FixFileLocations(os.startup, state.arguments[0], state);

  ProgramData data(os.data, state);
  MainForm form(instance, os, data, os.boxes);
  WindowList window_list;
  int exit_code = 0;
  RunStartup(os.startup, form, state, window_list, exit_code);
  return exit_code;
}
