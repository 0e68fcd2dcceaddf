// A stand-in for VirtualBox.exe and VirtualBoxVM.exe in tests. It logs its start
// (vbox_standin_common.h) and shows one visible window as the real program of its version does:
//   VirtualBoxVM.exe --startvm X   the window of the running VM X
//   VirtualBox.exe --startvm X     before 6.0 the VM's window; from 6.0 on VirtualBox.exe is only
//                                  the Manager: it refuses with an error box, then shows the Manager
//   VirtualBox.exe                 the Manager
// The window's class is "QWidget" before 6.0 (Qt 4), "Qt5QWindowIcon" for 6.0 to 7.0 and
// "Qt672QWindowIcon" from 7.1 (Qt 6); the product in its title is "Oracle VM VirtualBox", from
// 7.1 "Oracle VirtualBox": "<product> Manager", or "<VM name> [Running] - <product>".
// Variables, with <role> MANAGER or VM:
//   KELVANE_VBOX_<role>_LIFETIME_MS   the window closes itself after this long and the program
//                                     ends (default: VM 1000, Manager 60000)
//   KELVANE_VBOX_<role>_IGNORE_CLOSE  1: WM_CLOSE is ignored
//   KELVANE_VBOX_<role>_CLASS, KELVANE_VBOX_<role>_TITLE   another class or title
//   KELVANE_VBOX_VM_NAME              the VM's name in its title (default: the stem of the
//                                     --startvm value when it is a path, else the value)
//   KELVANE_VBOX_VM_COPY              a file the VM copies to "<file>.during" when it starts
#include "vbox_standin_common.h"

#include <shellapi.h>

#include <optional>

namespace {

bool g_ignore_close = false;

LRESULT CALLBACK StandinProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE:
      if (!g_ignore_close) ::DestroyWindow(window);
      return 0;
    case WM_TIMER:
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window, msg, wp, lp);
}

// The value after --startvm, if any.
std::optional<std::wstring> StartVmValue() {
  int count = 0;
  wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::optional<std::wstring> value;
  for (int i = 1; args && i + 1 < count; ++i) {
    if (::lstrcmpW(args[i], L"--startvm") == 0) {
      value = args[i + 1];
      break;
    }
  }
  if (args) ::LocalFree(args);
  return value;
}

std::wstring VmName(const std::wstring& target) {
  const std::wstring named = standin::Variable(L"KELVANE_VBOX_VM_NAME");
  if (!named.empty()) return named;
  const std::size_t slash = target.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return target;
  const std::wstring file = target.substr(slash + 1);
  return file.substr(0, file.rfind(L'.'));
}

std::wstring Setting(const std::wstring& role, const wchar_t* what, const std::wstring& fallback) {
  const std::wstring value = standin::Variable((L"KELVANE_VBOX_" + role + L"_" + what).c_str());
  return value.empty() ? fallback : value;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  standin::AppendLog();
  const standin::Version version = standin::OwnVersion();
  const bool since_6_0 = version.major >= 6;
  const bool since_7_1 = version.major > 7 || (version.major == 7 && version.minor >= 1);
  const std::wstring product = since_7_1 ? L"Oracle VirtualBox" : L"Oracle VM VirtualBox";
  const std::wstring default_class =
      since_7_1 ? L"Qt672QWindowIcon" : (since_6_0 ? L"Qt5QWindowIcon" : L"QWidget");

  std::wstring name = standin::OwnName();
  for (wchar_t& c : name) c = static_cast<wchar_t>(::towlower(c));
  const bool runner = name == L"virtualboxvm.exe";
  const std::optional<std::wstring> target = StartVmValue();
  if (runner && !target) return 1;
  bool vm = target.has_value();
  if (vm && !runner && since_6_0) {
    ::MessageBoxW(nullptr,
                  L"--startvm is an option for the VirtualBox VM runner (VirtualBoxVM) application, "
                  L"not the VirtualBox Manager",
                  L"VirtualBox - Error", MB_OK | MB_ICONERROR);
    vm = false;
  }

  const std::wstring role = vm ? L"VM" : L"MANAGER";
  if (vm) {
    const std::wstring copy = standin::Variable(L"KELVANE_VBOX_VM_COPY");
    if (!copy.empty()) ::CopyFileW(copy.c_str(), (copy + L".during").c_str(), FALSE);
  }
  g_ignore_close = Setting(role, L"IGNORE_CLOSE", L"0") == L"1";
  const std::wstring class_name = Setting(role, L"CLASS", default_class);
  const std::wstring title = Setting(role, L"TITLE", vm ? VmName(*target) + L" [Running] - " + product
                                                         : product + L" Manager");
  WNDCLASSW wc{};
  wc.lpfnWndProc = &StandinProc;
  wc.hInstance = instance;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = class_name.c_str();
  ::RegisterClassW(&wc);
  HWND window = ::CreateWindowExW(0, class_name.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW, 40, 40,
                                  320, 200, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ::ShowWindow(window, show);
  ::SetTimer(window, 1, standin::Number((L"KELVANE_VBOX_" + role + L"_LIFETIME_MS").c_str(), vm ? 1000 : 60000),
             nullptr);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
