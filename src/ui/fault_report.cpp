#include "ui/fault_report.h"

#include <string>

#include "lang/messages.h"
#include "platform/win32/locale_win32.h"

namespace kelvane {
namespace {

// Exception texts are narrow; ours are ASCII, the runtime's are in the system code page. The
// locale service holds no state, so the report makes its own rather than depend on the program's.
std::wstring Widen(std::string_view text) { return win32::Win32Locale().FromCodePage(text); }

}  // namespace

void FaultReport::Report(std::string_view what) noexcept {
  if (reporting_) return;
  reporting_ = true;
  try {
    const HWND owner = owner_ && ::IsWindowVisible(owner_) ? owner_ : nullptr;
    ShowUnexpectedError(boxes_, language_, reinterpret_cast<WindowHandle>(owner), Widen(what));
  } catch (...) {
    // Nothing is left to tell the user with; the program goes on.
  }
  reporting_ = false;
}

void FaultReport::ReportCurrent() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Report(e.what());
  } catch (...) {
    Report({});
  }
}

}  // namespace kelvane
