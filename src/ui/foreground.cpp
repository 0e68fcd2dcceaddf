/*
 * Brings a window to the front, or flashes its taskbar button until it is, when Windows refuses.
 */
#include "ui/foreground.h"

namespace kelvane {

bool BringWindowToFront(HWND window, const ForegroundCalls& calls) {
  if (calls.set_foreground(window)) return true;
  FLASHWINFO info{};
  info.cbSize = sizeof(info);
  info.hwnd = window;
  info.dwFlags = FLASHW_TRAY | FLASHW_TIMERNOFG;
  calls.flash(info);
  return false;
}

}  // namespace kelvane
