#include "ui/window_binding.h"

namespace kelvane {

bool RegisterWindowClass(HINSTANCE instance, const WindowClassSpec& spec, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = spec.style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = spec.icon;
  wc.hIconSm = spec.small_icon;
  wc.hCursor = spec.cursor ? spec.cursor : ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = spec.background;
  wc.lpszClassName = spec.name;
  if (::RegisterClassExW(&wc) != 0) return true;
  const DWORD error = ::GetLastError();
  if (error != ERROR_CLASS_ALREADY_EXISTS) return false;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  return ::GetClassInfoExW(instance, spec.name, &existing) && existing.lpfnWndProc == procedure;
}

LRESULT FaultAnswer(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_NCCREATE: return FALSE;
    case WM_CREATE: return -1;
    default: return ::DefWindowProcW(window, message, wp, lp);
  }
}

}  // namespace kelvane
