/*
 * Non-template helpers of the window binding: class registration that accepts an existing class
 * with the same procedure, and the fallback answer after a handler fault.
 */
#include "ui/window_binding.h"

namespace kelvane {

bool RegisterWindowClass(HINSTANCE instance, const WindowClassInfo& window_class, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = window_class.style;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = window_class.icon;
  wc.hIconSm = window_class.small_icon;
  wc.hCursor = window_class.cursor ? window_class.cursor : ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = window_class.background;
  wc.lpszClassName = window_class.name;
  if (::RegisterClassExW(&wc) != 0) return true;
  const DWORD error = ::GetLastError();
  if (error != ERROR_CLASS_ALREADY_EXISTS) return false;
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  // An existing class counts as success only when its window procedure is this one.
  return ::GetClassInfoExW(instance, window_class.name, &existing) && existing.lpfnWndProc == procedure;
}

LRESULT FaultAnswer(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  switch (message) {
    case WM_NCCREATE: return FALSE;
    // Like FALSE from WM_NCCREATE, -1 here makes CreateWindowExW fail and return null.
    case WM_CREATE: return -1;
    default: return ::DefWindowProcW(window, message, wp, lp);
  }
}

}  // namespace kelvane
