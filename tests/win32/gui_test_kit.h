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

// The first visible window of class `class_name` of this thread, or null.
HWND FindThreadWindow(const std::wstring& class_name);
// The first visible #32770 window (a message box, a system dialog) of this thread, or null.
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

// Keys typed as a user types them (SendInput): Windows hands them to the focused window of the
// window in front, through its thread's message loop. Tests that use them share the desktop's
// lock (every Wine test holds it), so no other test takes the front meanwhile.
void SendKey(UINT vk, unsigned modifiers = kNone);
void SendText(const std::wstring& text);

// Runs `steps` on the first visible window of class `class_name` that this thread shows, one
// step per tick of a thread timer: between two steps the window's own message loop handles what
// a step caused (the keys it sent, say). A step that returns false is tried again at the next
// tick (it waits for something to happen). Arm it before the call that shows the window.
class WindowScript {
 public:
  using Step = std::function<bool(HWND)>;
  WindowScript(std::wstring class_name, std::vector<Step> steps);
  ~WindowScript();
  WindowScript(const WindowScript&) = delete;
  WindowScript& operator=(const WindowScript&) = delete;

  // Every step ran.
  bool done() const { return next_ == steps_.size(); }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
  void Tick();

  std::wstring class_name_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  HWND window_ = nullptr;
  UINT_PTR timer_ = 0;
  bool running_ = false;
};

// Another program with a window of its own (Wine's Notepad), for tests that activate it and
// come back; it ends with the object.
class OtherProgram {
 public:
  OtherProgram();
  ~OtherProgram();
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  // Its visible top-level window, or null.
  HWND window() const { return window_; }

 private:
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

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
