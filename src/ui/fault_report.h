#pragma once
// Where a C++ exception goes that reached a window procedure or the message loop. It must not
// unwind through user32 (those frames are not ours, and on x64 Windows may swallow it or end
// the process); the user learns of it in a message box, and the program keeps running with
// its entries.
#include <windows.h>

#include <exception>
#include <string_view>

#include "lang/language.h"
#include "platform/message_box.h"

namespace kelvane {

class FaultReport {
 public:
  FaultReport(MessageBoxes& boxes, const Language& language) : boxes_(boxes), language_(language) {}
  FaultReport(const FaultReport&) = delete;
  FaultReport& operator=(const FaultReport&) = delete;

  // The box is centred on `owner` while that window is shown (the main window), else it has none.
  void SetOwner(HWND owner) { owner_ = owner; }

  // Shows UnknownError with `what`, the exception's own text (none for an exception that is not
  // a std::exception). A fault while the box of an earlier one is still open is not shown again.
  void Report(std::string_view what) noexcept;
  // The exception being handled (call inside a catch block).
  void ReportCurrent() noexcept;

 private:
  MessageBoxes& boxes_;
  const Language& language_;
  HWND owner_ = nullptr;
  bool reporting_ = false;
};

// Runs `handle` and returns its result; an exception it throws is reported and `on_fault()`
// answers instead.
template <typename Handle, typename OnFault>
LRESULT Guarded(FaultReport& faults, Handle&& handle, OnFault&& on_fault) noexcept {
  try {
    return handle();
  } catch (...) {
    faults.ReportCurrent();
  }
  return on_fault();
}

}  // namespace kelvane
