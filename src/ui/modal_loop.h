#pragma once
#include <windows.h>

namespace kelvane {

// A modal dialog's own message loop, run until `done` is set. `take` may handle a message first
// (the dialog's keys, dialog navigation) and returns true when it did. A WM_QUIT that ends the
// loop early is posted again, so that the main loop ends too.
template <typename Take>
void RunModalLoop(const bool& done, Take take) {
  MSG msg{};
  while (!done && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (take(msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (!done && msg.message == WM_QUIT) ::PostQuitMessage(static_cast<int>(msg.wParam));
}

}  // namespace kelvane
