#include "ui/fault_report.h"

#include <string>

#include "lang/messages.h"

namespace kelvane {
namespace {

// Exception texts are narrow; ours are ASCII, the runtime's are in the system code page.
std::wstring Widen(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), length);
  return wide;
}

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
