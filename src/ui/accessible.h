#pragma once
// What a window of ours tells an accessibility client (a screen reader) beyond the standard
// answer Windows gives for any window: its role, name, description, default action (and doing
// it), keyboard shortcut and state, for the window itself (child 0) and for its items (child
// ids from 1, as the standard object of a list counts its rows). Where an answer gives nothing,
// the standard object answers.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace kelvane {

struct AccessibleAnswers {
  std::function<std::optional<long>(long child)> role = {};
  std::function<std::optional<std::wstring>(long child)> name = {};
  std::function<std::optional<std::wstring>(long child)> description = {};
  std::function<std::optional<std::wstring>(long child)> default_action = {};
  std::function<std::optional<std::wstring>(long child)> keyboard_shortcut = {};
  std::function<std::optional<long>(long child)> state = {};
  // Does the default action (true), or leaves it to the standard object (false).
  std::function<bool(long child)> do_default_action = {};
};

// The object a window gives for WM_GETOBJECT(OBJID_CLIENT): the window's standard object with
// the answers over it. Made when a client first asks; disconnected from its clients when this
// object goes (with the window), so that a client holding it gets an error, never a dead window.
class AccessibleWindow {
 public:
  explicit AccessibleWindow(AccessibleAnswers answers) : answers_(std::move(answers)) {}
  ~AccessibleWindow() { Disconnect(); }
  AccessibleWindow(const AccessibleWindow&) = delete;
  AccessibleWindow& operator=(const AccessibleWindow&) = delete;

  // The window's procedure first: WM_GETOBJECT gets the object (nothing for other objects and
  // when COM cannot hand it out: then DefWindowProc gives the standard one), WM_DESTROY
  // disconnects it. Nothing for every other message.
  std::optional<LRESULT> Handle(HWND window, UINT msg, WPARAM wp, LPARAM lp);
  // The window is being destroyed.
  void Disconnect();

 private:
  class Object;
  Object* object_ = nullptr;
  AccessibleAnswers answers_;
};

}  // namespace kelvane
