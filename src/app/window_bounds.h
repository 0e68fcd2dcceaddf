#pragma once
#include "platform/desktop.h"
#include "platform/geometry.h"

namespace kelvane {

struct WindowBounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool maximized = false;
  friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

// The designed size at the screen's scaling (`dpi`, 96 for 100 %) centred on the work area
// (integer halves truncate toward zero).
WindowBounds DefaultBounds(const Rect& work_area, int dpi = 96);

struct MaximizeDecision {
  bool maximize = false;            // send SC_MAXIMIZE at start-up
  bool remember_maximized = true;   // whether a maximized window is saved as such
};

// A window maximized only because its shortcut asked for it is not remembered as maximized.
MaximizeDecision DecideMaximize(bool maximized_setting, const StartupInfo& startup);

}  // namespace kelvane
