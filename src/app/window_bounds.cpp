/*
 * Computes the centred default placement at the screen's scaling, and decides whether the launch
 * maximizes the window and whether that is remembered.
 */
#include "app/window_bounds.h"

#include "app/app_info.h"

namespace kelvane {

WindowBounds DefaultBounds(const Rect& work_area, int dpi) {
  WindowBounds b;
  // Adding 48, half of 96, rounds to the nearest pixel: a designed width of 100 at 144 dpi gives
  // (14400 + 48) / 96 = 150.
  b.width = (kDesignedWidth * dpi + 48) / 96;
  b.height = (kDesignedHeight * dpi + 48) / 96;
  // A window wider than the work area gets a negative offset and begins left of it.
  b.left = work_area.left + (work_area.width() - b.width) / 2;
  b.top = work_area.top + (work_area.height() - b.height) / 2;
  return b;
}

MaximizeDecision DecideMaximize(bool maximized_setting, const StartupInfo& startup) {
  // The show-command values the launch reports for maximized, minimize, and minimized without
  // activation.
  constexpr int kShowMaximized = 3, kMinimize = 6, kShowMinNoActive = 7;
  const bool asks_maximized = startup.uses_show_window && startup.show_command == kShowMaximized;
  const bool asks_minimized = startup.uses_show_window &&
                              (startup.show_command == kMinimize || startup.show_command == kShowMinNoActive);
  MaximizeDecision d;
  // A minimized launch overrides both the setting and a maximize request.
  d.maximize = (maximized_setting || asks_maximized) && !asks_minimized;
  // Only a maximize request with the setting off turns remembering off: setting false and command
  // 3 give maximize true and remember false.
  d.remember_maximized = maximized_setting || !asks_maximized;
  return d;
}

}  // namespace kelvane
