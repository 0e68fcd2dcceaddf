/*
 * Reads screen scaling and the message font, turns client sizes into window sizes, lists the
 * monitors and places windows over their owner. Calls that only newer systems have are looked up
 * once on first use, with older calls behind them. SystemDpi is the fallback whenever a window's
 * or monitor's own DPI is missing. PlaceOver chains DisplayMonitors, the owner's rectangle and its
 * DPI into one placement, then moves the window.
 */
#include "ui/dpi.h"

#include <algorithm>

namespace kelvane {
namespace {

// Falls back to kDesignDpi when no screen DC is had or the DC reports zero, so callers never
// divide by zero.
int SystemDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

// Calls of newer systems, looked up at run time: the program also runs on systems older than them.
template <typename Fn>
Fn Lookup(const wchar_t* module, const char* name) {
  // An already loaded module is reused. One loaded here is never freed, so the returned pointer
  // stays valid while the program runs.
  HMODULE m = ::GetModuleHandleW(module);
  if (!m) m = ::LoadLibraryW(module);
  return m ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(m, name))) : nullptr;
}

LOGFONTW MessageLogFont(int dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  LOGFONTW font = metrics.lfMessageFont;
  // The metrics are the system DPI's: scaled to the window's.
  font.lfHeight = ::MulDiv(font.lfHeight, dpi, SystemDpi());
  return font;
}

}  // namespace

int WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // The static local does the lookup once per process; later calls reuse the pointer, even when it
  // is null.
  static const auto get_dpi_for_window = Lookup<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  // A null window, an old system or a zero answer all lead to the system DPI.
  if (get_dpi_for_window && window) {
    const UINT dpi = get_dpi_for_window(window);
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return SystemDpi();
}

HFONT CreateMessageFont(int dpi, bool bold) {
  LOGFONTW font = MessageLogFont(dpi);
  if (bold) font.lfWeight = FW_BOLD;
  return ::CreateFontIndirectW(&font);
}

int MessageFontPixels(int dpi) {
  // Heights may come as negative character heights or positive cell heights; either way the
  // magnitude is returned.
  const LONG height = MessageLogFont(dpi).lfHeight;
  return height < 0 ? -height : height;
}

void AdjustFrame(RECT& client, DWORD style, DWORD ex_style, int dpi) {
  using AdjustForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  // Where the DPI-aware call is missing or fails, the frame is the one of the system DPI.
  static const auto adjust_for_dpi = Lookup<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  if (!adjust_for_dpi || !adjust_for_dpi(&client, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    ::AdjustWindowRectEx(&client, style, FALSE, ex_style);
  }
}

Size FramedSize(HWND window, int width, int height, int dpi) {
  RECT r{0, 0, width, height};
  // The frame is computed from the window's current styles, so a style change before this call
  // changes the result. No menu bar is counted.
  AdjustFrame(r, static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE)),
              static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi);
  return {r.right - r.left, r.bottom - r.top};
}

std::vector<MonitorArea> DisplayMonitors() {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // Monitor DPIs come from shcore.dll where it has the call; without it every monitor gets the
  // system DPI.
  static const auto get_dpi_for_monitor = Lookup<GetDpiForMonitorFn>(L"shcore.dll", "GetDpiForMonitor");
  std::vector<MonitorArea> monitors;
  struct Context {
    std::vector<MonitorArea>* monitors;
    GetDpiForMonitorFn dpi_for;
    // The callback gets these through its LPARAM, because a capture-less lambda is needed to
    // convert to the callback pointer.
    int system_dpi;
  } context{&monitors, get_dpi_for_monitor, SystemDpi()};
  ::EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR monitor, HDC, RECT*, LPARAM p) -> BOOL {
        auto* c = reinterpret_cast<Context*>(p);
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        // A monitor whose information cannot be read is skipped, and enumeration goes on.
        if (!::GetMonitorInfoW(monitor, &info)) return TRUE;
        UINT x = 0, y = 0;
        // MDT_EFFECTIVE_DPI
        const int dpi = c->dpi_for && SUCCEEDED(c->dpi_for(monitor, 0, &x, &y)) && y > 0 ? static_cast<int>(y)
                                                                                         : c->system_dpi;
        const MonitorArea area{{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right, info.rcMonitor.bottom},
                               {info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom},
                               dpi};
        // The primary monitor is inserted at the front, so `front()` is the primary however the
        // system orders the monitors.
        if (info.dwFlags & MONITORINFOF_PRIMARY) {
          c->monitors->insert(c->monitors->begin(), area);
        } else {
          c->monitors->push_back(area);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));
  // When enumeration yields nothing, one monitor spanning the primary screen from the origin
  // stands in, with the system work area and DPI.
  if (monitors.empty()) {
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const Rect screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    monitors.push_back({screen, {work.left, work.top, work.right, work.bottom}, SystemDpi()});
  }
  return monitors;
}

Rect WindowRect(HWND window) {
  RECT r{};
  ::GetWindowRect(window, &r);
  return {r.left, r.top, r.right, r.bottom};
}

// Each call lists the monitors afresh. `size_at` may resize the window at the DPI chosen, and the
// size it returns decides the placement.
int PlaceOver(HWND window, HWND owner, const std::function<Size(int dpi)>& size_at, int owner_dpi) {
  std::vector<MonitorArea> monitors = DisplayMonitors();
  // Without an owner: centred on the primary work area.
  const bool owned = owner && ::IsWindow(owner);
  // A handle that no longer names a window counts as no owner.
  const Rect over = owned ? WindowRect(owner) : monitors.front().work;
  // Only the copied list is changed: the monitor that MonitorOf picks for the owner's rectangle
  // takes the owner's layout DPI, so the window is sized as the owner is drawn.
  if (owned && owner_dpi > 0) monitors[MonitorOf(over, monitors)].dpi = owner_dpi;
  const Placement place = PlaceOverOwner(over, monitors, size_at);
  ::SetWindowPos(window, nullptr, place.window.left, place.window.top, place.window.width(), place.window.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // The result tells the caller which DPI the window was last sized for.
  return place.dpi;
}

}  // namespace kelvane
