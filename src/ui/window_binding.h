#pragma once
// The one way a window of ours meets the object that handles it, and the one way a system
// control (the list view, a combo box) is subclassed:
//
//   class ProgressForm {
//     LRESULT HandleMessage(HWND, UINT, WPARAM, LPARAM);  // falls back to DefWindowProcW
//     BoundWindow<ProgressForm, &ProgressForm::HandleMessage> window_{*this, faults};
//   };
//   BoundWindow<...>::Register(instance, {L"TfrmProgress", ...});  // once, checked
//   window_.Create(instance, L"TfrmProgress", {...});               // binds at WM_NCCREATE
//
// The object gets every message from WM_NCCREATE to WM_NCDESTROY; an exception it throws is
// reported and never unwinds through user32. The binding owns the window: its destructor
// destroys a window that still exists.
#include <windows.h>
#include <commctrl.h>

#include "ui/fault_report.h"

namespace kelvane {

// A window class of ours; the window procedure comes from the binding.
struct WindowClassInfo {
  const wchar_t* name = nullptr;
  UINT style = 0;
  HICON icon = nullptr;
  HICON small_icon = nullptr;
  HCURSOR cursor = nullptr;  // none: the arrow
  HBRUSH background = nullptr;
};

// Registers the class `window_class` with `procedure`. True when the class is registered with that
// procedure afterwards: a second registration of the same class is no failure, a class of the
// same name with another procedure is.
bool RegisterWindowClass(HINSTANCE instance, const WindowClassInfo& window_class, WNDPROC procedure);

// What CreateWindowExW needs besides the class.
struct WindowCreateArgs {
  DWORD ex_style = 0;
  const wchar_t* title = L"";
  DWORD style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  HWND parent = nullptr;  // or owner
  UINT id = 0;            // a child's control identifier
};

// What a window procedure answers when its handler failed: a failed creation fails the
// creation, anything else gets the default handling (so a failed WM_PAINT still validates).
LRESULT FaultAnswer(HWND window, UINT message, WPARAM wp, LPARAM lp);

template <typename Owner, LRESULT (Owner::*Handler)(HWND, UINT, WPARAM, LPARAM)>
class BoundWindow {
 public:
  BoundWindow(Owner& owner, FaultReport& faults) : owner_(owner), faults_(faults) {}
  ~BoundWindow() { Destroy(); }
  // The window holds this object's address.
  BoundWindow(const BoundWindow&) = delete;
  BoundWindow& operator=(const BoundWindow&) = delete;

  static bool Register(HINSTANCE instance, const WindowClassInfo& window_class) {
    return RegisterWindowClass(instance, window_class, &Procedure);
  }

  // Creates a window of the class `class_name` (registered through Register). Null on failure.
  HWND Create(HINSTANCE instance, const wchar_t* class_name, const WindowCreateArgs& args) {
    if (window_) return nullptr;
    HMENU id = (args.style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(args.id)) : nullptr;
    return ::CreateWindowExW(args.ex_style, class_name, args.title, args.style, args.x, args.y, args.width,
                             args.height, args.parent, id, instance, this);
  }

  HWND get() const { return window_; }
  explicit operator bool() const { return window_ != nullptr; }

  // Destroys the window unless it is gone already; the owner sees WM_DESTROY.
  void Destroy() {
    if (window_) ::DestroyWindow(window_);
  }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_NCCREATE) {
      auto* binding = static_cast<BoundWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams);
      binding->window_ = window;
      ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(binding));
    }
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) find no object yet.
    auto* self = reinterpret_cast<BoundWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wp, lp);
    const LRESULT result = Guarded(
        self->faults_, [&] { return (self->owner_.*Handler)(window, message, wp, lp); },
        [&] { return FaultAnswer(window, message, wp, lp); });
    if (message == WM_NCDESTROY) {
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      self->window_ = nullptr;
    }
    return result;
  }

  Owner& owner_;
  FaultReport& faults_;
  HWND window_ = nullptr;
};

// A system control subclassed for `Owner`: the handler falls back to DefSubclassProc.
template <typename Owner, LRESULT (Owner::*Handler)(HWND, UINT, WPARAM, LPARAM)>
class SubclassedControl {
 public:
  SubclassedControl(Owner& owner, FaultReport& faults) : owner_(owner), faults_(faults) {}
  ~SubclassedControl() {
    if (control_) ::RemoveWindowSubclass(control_, &Procedure, kSubclassId);
  }
  SubclassedControl(const SubclassedControl&) = delete;
  SubclassedControl& operator=(const SubclassedControl&) = delete;

  // False when SetWindowSubclass failed; the control then has none of the owner's handling.
  bool Install(HWND control) {
    if (control_ || !control) return false;
    if (!::SetWindowSubclass(control, &Procedure, kSubclassId, reinterpret_cast<DWORD_PTR>(this))) return false;
    control_ = control;
    return true;
  }

  HWND get() const { return control_; }

 private:
  static constexpr UINT_PTR kSubclassId = 1;

  static LRESULT CALLBACK Procedure(HWND control, UINT message, WPARAM wp, LPARAM lp, UINT_PTR,
                                    DWORD_PTR binding) {
    auto* self = reinterpret_cast<SubclassedControl*>(binding);
    const LRESULT result = Guarded(
        self->faults_, [&] { return (self->owner_.*Handler)(control, message, wp, lp); },
        [&] { return ::DefSubclassProc(control, message, wp, lp); });
    if (message == WM_NCDESTROY) {
      ::RemoveWindowSubclass(control, &Procedure, kSubclassId);
      self->control_ = nullptr;
    }
    return result;
  }

  Owner& owner_;
  FaultReport& faults_;
  HWND control_ = nullptr;
};

}  // namespace kelvane
