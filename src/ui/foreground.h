#pragma once
// Bringing a window of ours to the front when the user's last input went to another program
// (the VM, after a Start), which Windows may refuse.
#include <windows.h>

#include <functional>

namespace kelvane {

struct ForegroundCalls {
  std::function<bool(HWND)> set_foreground = [](HWND w) { return ::SetForegroundWindow(w) != FALSE; };
  std::function<void(const FLASHWINFO&)> flash = [](const FLASHWINFO& info) {
    FLASHWINFO copy = info;
    ::FlashWindowEx(&copy);
  };
};

// Brings `window` to the front; when Windows refuses, its taskbar button flashes until the user
// comes to it. True when the window is in front.
bool BringWindowToFront(HWND window, const ForegroundCalls& calls = {});

}  // namespace kelvane
