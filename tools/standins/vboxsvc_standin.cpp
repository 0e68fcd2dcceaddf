// A stand-in for VBoxSVC.exe in tests: it logs its start (vbox_standin_common.h) and keeps the
// service's hidden window (class and title "VBoxPowerNotifyClass") for a while:
//   KELVANE_VBOXSVC_LIFETIME_MS  how long the window stays, then the program ends (default 1000)
#include "vbox_standin_common.h"

namespace {

LRESULT CALLBACK ServiceProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(window, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  standin::AppendLog();
  WNDCLASSW wc{};
  wc.lpfnWndProc = &ServiceProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"VBoxPowerNotifyClass";
  ::RegisterClassW(&wc);
  HWND window = ::CreateWindowExW(0, wc.lpszClassName, L"VBoxPowerNotifyClass", WS_OVERLAPPED, 0, 0,
                                  10, 10, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ::SetTimer(window, 1, standin::Number(L"KELVANE_VBOXSVC_LIFETIME_MS", 1000), nullptr);
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
  return 0;
}
