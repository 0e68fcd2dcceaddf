#pragma once
// In-process helpers for GUI tests under Wine: answer message boxes, press keys,
// send commands and read list views of windows that live on the test's own thread.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvane::testkit {

// What a message box showed before it was answered.
struct SeenBox {
  std::wstring caption;
  std::wstring text;
  std::vector<std::wstring> buttons;  // captions in tab order
  HWND owner = nullptr;
  RECT rect{};
};

// Answers the next message box (or other #32770 dialog) that this thread opens by pressing the
// button `button_id` (IDOK, IDYES, IDNO, IDCANCEL, ...). Arm it before the call that shows the box;
// the box is found by a thread timer that the box's own modal loop dispatches.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(int button_id, std::function<void(HWND)> before_answer = {});
  ~BoxAnswerer();
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;

  bool answered() const { return answered_; }
  const SeenBox& box() const { return box_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
  void Poll();

  int button_id_;
  std::function<void(HWND)> before_answer_;
  UINT_PTR timer_ = 0;
  bool answered_ = false;
  SeenBox box_;
};

// Runs `action` once on the first visible window of class `class_name` that this thread shows
// (a dialog of ours in its own modal loop, say). Arm it before the call that shows the window;
// a thread timer finds it.
class WindowWatcher {
 public:
  WindowWatcher(std::wstring class_name, std::function<void(HWND)> action);
  ~WindowWatcher();
  WindowWatcher(const WindowWatcher&) = delete;
  WindowWatcher& operator=(const WindowWatcher&) = delete;

  bool done() const { return done_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
  void Poll();

  std::wstring class_name_;
  std::function<void(HWND)> action_;
  UINT_PTR timer_ = 0;
  bool done_ = false;
};

// Reads what a message box window shows.
SeenBox ReadBox(HWND box);

// The first visible #32770 window of this thread, or null.
HWND FindThreadDialog();

// Handles every pending message of this thread; then waits `ms` more while still pumping.
void PumpMessages(DWORD ms = 0);

// While it lives, PumpMessages (and so PressKey) offers each message to `filter` before
// translating and dispatching it, as a window's own message loop does (the main window's key
// translation, say); a filter that returns true has used the message.
class MessageFilter {
 public:
  explicit MessageFilter(std::function<bool(MSG&)> filter);
  ~MessageFilter();
  MessageFilter(const MessageFilter&) = delete;
  MessageFilter& operator=(const MessageFilter&) = delete;

 private:
  std::function<bool(MSG&)> filter_;
};

// Presses a key on `target` (WM_KEYDOWN/WM_KEYUP, or the WM_SYS* pair with Alt), with the
// keyboard state of Ctrl, Shift and Alt set so that accelerators and GetKeyState see them.
enum Modifier : unsigned { kNone = 0, kCtrl = 1, kShift = 2, kAlt = 4 };
void PressKey(HWND target, UINT vk, unsigned modifiers = kNone);

// Sends WM_COMMAND with a menu or accelerator identifier.
void SendCommand(HWND window, UINT id);

// The texts of every row of a report list view, one vector of column texts per row.
std::vector<std::vector<std::wstring>> ReadListRows(HWND list);

// Every top-level window of `process`, visible or not, in EnumWindows order.
std::vector<HWND> TopLevelWindowsOf(DWORD process);

// SendMessageTimeoutW(..., SMTO_BLOCK, limit_ms) from the calling thread, as another program
// sends to a window it does not own: whether the window answered in time, and how long it took.
struct SentMessage {
  bool answered = false;
  DWORD ms = 0;
};
SentMessage SendWithLimit(HWND window, UINT message, WPARAM wp, LPARAM lp, UINT limit_ms);

// The window's class name.
std::wstring ClassNameOf(HWND window);

// Captures the window's current image (BitBlt from its DC) into a 24-bit BMP file.
bool SaveWindowBitmap(HWND window, const std::wstring& path);

}  // namespace kelvane::testkit
