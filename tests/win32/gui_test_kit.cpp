/*
 * Drives GUI tests from the test's own thread: it reads message boxes and list views, finds this
 * thread's windows, pumps messages, fakes keys, starts a second program and saves window images.
 * BoxAnswerer, WindowWatcher and WindowScript each start a thread timer that has no window and
 * register themselves in a thread-local map under the timer id. The static OnTimer looks that id
 * up and calls Poll or Tick, so these objects act only while some message loop on this thread
 * dispatches WM_TIMER, such as the modal loop of the window they wait for. Each must therefore be
 * built before the call that opens that window and must live until that call returns.
 * MessageFilter objects put a pointer to their filter on a thread-local list, and PumpMessages
 * consults that list before it dispatches each message.
 */
#include "gui_test_kit.h"

#include <commctrl.h>

#include <fstream>
#include <map>

namespace kelvane::testkit {
namespace {

// Texts longer than 1023 characters come back cut, and the zeroed buffer yields an empty string if
// the call fails.
std::wstring WindowText(HWND w) {
  wchar_t buf[1024] = {};
  ::GetWindowTextW(w, buf, 1024);
  return buf;
}

std::wstring ClassOf(HWND w) {
  wchar_t buf[256] = {};
  ::GetClassNameW(w, buf, 256);
  return buf;
}

// Timer ids are process-wide; the map lets the static callback find its answerer.
thread_local std::map<UINT_PTR, BoxAnswerer*> g_answerers;
// The same id lookup serves WindowWatcher and WindowScript; being thread_local, each map holds
// only the objects created on this thread.
thread_local std::map<UINT_PTR, WindowWatcher*> g_watchers;
thread_local std::map<UINT_PTR, WindowScript*> g_scripts;
// The filters of this thread's live MessageFilter objects, newest last.
thread_local std::vector<std::function<bool(MSG&)>*> g_filters;

// Filters are asked oldest first, and the first one that returns true consumes the message, so
// later filters never see it.
bool Filtered(MSG& msg) {
  for (auto* filter : g_filters) {
    if ((*filter)(msg)) return true;
  }
  return false;
}

}  // namespace

SeenBox ReadBox(HWND box) {
  SeenBox seen;
  seen.caption = WindowText(box);
  if (HWND text = ::GetDlgItem(box, 0xFFFF)) seen.text = WindowText(text);
  seen.owner = ::GetWindow(box, GW_OWNER);
  ::GetWindowRect(box, &seen.rect);
  // Buttons are collected in child window order, and hidden buttons are left out.
  for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (ClassOf(child) == L"Button" && ::IsWindowVisible(child)) seen.buttons.push_back(WindowText(child));
  }
  return seen;
}

HWND FindThreadWindow(const std::wstring& class_name) {
  struct Search {
    const std::wstring* name;
    HWND found;
  } search{&class_name, nullptr};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        // Only the calling thread's top-level windows are enumerated, and returning FALSE stops at
        // the first visible match, so with two matching windows the earlier one in enumeration
        // order wins.
        if (ClassOf(w) == *s->name && ::IsWindowVisible(w)) {
          s->found = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindThreadDialog() { return FindThreadWindow(L"#32770"); }

BoxAnswerer::BoxAnswerer(int button_id, std::function<void(HWND)> before_answer)
    : button_id_(button_id), before_answer_(std::move(before_answer)) {
  // Without a window, SetTimer picks a fresh id and returns it, and that id is the only key
  // OnTimer receives, hence the map entry; ticks come every 50 ms, but only while a loop on this
  // thread dispatches them.
  timer_ = ::SetTimer(nullptr, 0, 50, &BoxAnswerer::OnTimer);
  g_answerers[timer_] = this;
}

BoxAnswerer::~BoxAnswerer() {
  // The timer is killed before the map entry goes, so no later tick reaches this object once it is
  // destroyed.
  if (timer_) ::KillTimer(nullptr, timer_);
  g_answerers.erase(timer_);
}

// A tick for an id that is no longer in the map finds nothing and is ignored.
void CALLBACK BoxAnswerer::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = g_answerers.find(id);
  if (it != g_answerers.end()) it->second->Poll();
}

void BoxAnswerer::Poll() {
  if (answered_) return;
  HWND box = FindThreadDialog();
  if (!box) return;
  // answered_ is set and the timer killed before the callback runs, so a callback that pumps
  // messages cannot re-enter Poll and answer a second box.
  answered_ = true;
  ::KillTimer(nullptr, timer_);
  box_ = ReadBox(box);
  if (before_answer_) before_answer_(box);
  // BM_CLICK goes through the button's own handler, as a user click does; a box without that id is
  // closed by EndDialog, which returns the id instead.
  if (HWND button = ::GetDlgItem(box, button_id_)) {
    ::SendMessageW(button, BM_CLICK, 0, 0);
  } else {
    ::EndDialog(box, button_id_);
  }
}

WindowWatcher::WindowWatcher(std::wstring class_name, std::function<void(HWND)> action)
    : class_name_(std::move(class_name)), action_(std::move(action)) {
  timer_ = ::SetTimer(nullptr, 0, 50, &WindowWatcher::OnTimer);
  g_watchers[timer_] = this;
}

WindowWatcher::~WindowWatcher() {
  if (timer_) ::KillTimer(nullptr, timer_);
  g_watchers.erase(timer_);
}

void CALLBACK WindowWatcher::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = g_watchers.find(id);
  if (it != g_watchers.end()) it->second->Poll();
}

void WindowWatcher::Poll() {
  if (done_) return;
  HWND found = FindThreadWindow(class_name_);
  if (!found) return;
  // This is the same one-shot order as in BoxAnswerer::Poll: done_ and the killed timer keep the
  // action from running twice, even if the action pumps messages.
  done_ = true;
  ::KillTimer(nullptr, timer_);
  action_(found);
}

void PumpMessages(DWORD ms) {
  // end may wrap past 2^32, but the signed difference below still counts down: ms = 200 with the
  // tick at 4294967200 gives end = 104, and end - now stays a small positive number until the
  // deadline.
  const DWORD end = ::GetTickCount() + ms;
  // With ms = 0 the queue is drained once and the loop ends, because end - now is then zero or
  // negative.
  do {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (Filtered(msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    // Sleeping only when a wait was asked for keeps a zero-ms call from adding any delay.
    if (ms) ::Sleep(5);
  } while (static_cast<int>(end - ::GetTickCount()) > 0);
}

MessageFilter::MessageFilter(std::function<bool(MSG&)> filter) : filter_(std::move(filter)) {
  // The stored pointer refers to filter_ inside this object, so copying is deleted, and the
  // destructor removes exactly that pointer.
  g_filters.push_back(&filter_);
}

MessageFilter::~MessageFilter() { std::erase(g_filters, &filter_); }

void PressKey(HWND target, UINT vk, unsigned modifiers) {
  BYTE state[256] = {};
  ::GetKeyboardState(state);
  // The high bit 0x80 is what GetKeyState reports as pressed.
  auto set = [&](int key, bool down) { state[key] = down ? 0x80 : 0; };
  set(VK_CONTROL, modifiers & kCtrl);
  set(VK_SHIFT, modifiers & kShift);
  set(VK_MENU, modifiers & kAlt);
  ::SetKeyboardState(state);
  const bool alt = modifiers & kAlt;
  // The low bits carry a repeat count of 1, and bit 29, the context code, marks Alt as held, as
  // WM_SYSKEYDOWN expects; the release message adds bit 30 (the key was down) and bit 31 (it is
  // being released).
  const LPARAM down = 1 | (alt ? (1 << 29) : 0);
  const LPARAM up = down | (1u << 30) | (1u << 31);
  ::PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, down);
  ::PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, up);
  // The posted pair must be handled now, while the faked modifier state is in place; afterwards
  // Ctrl, Shift and Alt are cleared whatever their state was before.
  PumpMessages();
  set(VK_CONTROL, false);
  set(VK_SHIFT, false);
  set(VK_MENU, false);
  ::SetKeyboardState(state);
}

std::vector<HWND> TopLevelWindowsOf(DWORD process) {
  struct Search {
    DWORD process;
    std::vector<HWND> found;
  } search{process, {}};
  ::EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        DWORD pid = 0;
        ::GetWindowThreadProcessId(w, &pid);
        // There is no visibility or owner check here, so hidden and owned top-level windows are
        // included.
        if (pid == s->process) s->found.push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

SentMessage SendWithLimit(HWND window, UINT message, WPARAM wp, LPARAM lp, UINT limit_ms) {
  const ULONGLONG start = ::GetTickCount64();
  DWORD_PTR result = 0;
  // SMTO_BLOCK keeps the calling thread from handling other sent messages while it waits; the
  // reply value is dropped, and only success and elapsed time are kept.
  const bool answered = ::SendMessageTimeoutW(window, message, wp, lp, SMTO_BLOCK, limit_ms, &result) != 0;
  // The 64-bit tick count cannot wrap here; after a timeout the elapsed time is close to limit_ms.
  return {answered, static_cast<DWORD>(::GetTickCount64() - start)};
}

std::wstring ClassNameOf(HWND window) { return ClassOf(window); }

namespace {

INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  // Both the virtual key and its scan code are filled in, so receivers that read either one see
  // the key.
  in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

// The window in front handles its queue before the next key: the keys arrive in order.
void Send(std::vector<INPUT> inputs) { ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)); }

}  // namespace

void SendKey(UINT vk, unsigned modifiers) {
  std::vector<INPUT> inputs;
  std::vector<WORD> held;
  if (modifiers & kCtrl) held.push_back(VK_CONTROL);
  if (modifiers & kShift) held.push_back(VK_SHIFT);
  if (modifiers & kAlt) held.push_back(VK_MENU);
  // Modifiers go down in the order Ctrl, Shift, Alt and come up in reverse, so Ctrl+Shift+S makes
  // six events: Ctrl, Shift and S down, then S, Shift and Ctrl up.
  for (WORD m : held) inputs.push_back(KeyInput(m, false));
  inputs.push_back(KeyInput(static_cast<WORD>(vk), false));
  inputs.push_back(KeyInput(static_cast<WORD>(vk), true));
  for (auto m = held.rbegin(); m != held.rend(); ++m) inputs.push_back(KeyInput(*m, true));
  // One SendInput call delivers the whole sequence without other input mixed in.
  Send(std::move(inputs));
}

void SendText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    for (bool up : {false, true}) {
      INPUT in{};
      in.type = INPUT_KEYBOARD;
      // With KEYEVENTF_UNICODE the UTF-16 unit travels in wScan and wVk stays 0; each unit,
      // surrogates included, becomes a down and an up event, so "ab" sends four events.
      in.ki.wScan = c;
      in.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0);
      inputs.push_back(in);
    }
  }
  Send(std::move(inputs));
}

WindowScript::WindowScript(std::wstring class_name, std::vector<Step> steps)
    : class_name_(std::move(class_name)), steps_(std::move(steps)) {
  // This timer ticks every 30 ms, faster than the watchers' 50 ms.
  timer_ = ::SetTimer(nullptr, 0, 30, &WindowScript::OnTimer);
  g_scripts[timer_] = this;
}

WindowScript::~WindowScript() {
  if (timer_) ::KillTimer(nullptr, timer_);
  g_scripts.erase(timer_);
}

void CALLBACK WindowScript::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = g_scripts.find(id);
  if (it != g_scripts.end()) it->second->Tick();
}

void WindowScript::Tick() {
  // With an empty step list, done() is already true, so steps_ is never indexed.
  if (done()) return;
  // The window is looked up once and then kept for every later step.
  if (!window_) window_ = FindThreadWindow(class_name_);
  if (!window_) return;
  // A step may run a loop of its own (a box it answers): no other step runs inside it.
  if (running_) return;
  running_ = true;
  const bool finished = steps_[next_](window_);
  running_ = false;
  // next_ advances only when the step returns true, and the timer is killed after the last step,
  // which leaves done() true.
  if (finished && ++next_ == steps_.size()) ::KillTimer(nullptr, timer_);
}

OtherProgram::OtherProgram() {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // CreateProcessW may write into its command line, so it gets a writable array rather than a
  // literal.
  wchar_t command[] = L"notepad.exe";
  // If the start fails, process_ stays zeroed and window_ stays null, and both the destructor and
  // window() depend on that.
  if (!::CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_)) return;
  ::WaitForInputIdle(process_.hProcess, 10000);
  // This polls up to 200 times with 25 ms pauses, about 5 s in all, for a visible top-level window
  // of the new process that has no owner.
  for (int tries = 0; tries < 200 && !window_; ++tries) {
    struct Search {
      DWORD process;
      HWND found;
    } search{process_.dwProcessId, nullptr};
    ::EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* s = reinterpret_cast<Search*>(p);
          DWORD process = 0;
          ::GetWindowThreadProcessId(w, &process);
          if (process == s->process && ::IsWindowVisible(w) && !::GetWindow(w, GW_OWNER)) {
            s->found = w;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    window_ = search.found;
    if (!window_) ::Sleep(25);
  }
}

OtherProgram::~OtherProgram() {
  if (!process_.hProcess) return;
  ::TerminateProcess(process_.hProcess, 0);
  ::WaitForSingleObject(process_.hProcess, 5000);
  ::CloseHandle(process_.hThread);
  ::CloseHandle(process_.hProcess);
}

// A high word of 0 marks the command as coming from a menu, and an lParam of 0 means no control
// sent it; SendMessageW returns after the handler does.
void SendCommand(HWND window, UINT id) { ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

std::vector<std::vector<std::wstring>> ReadListRows(HWND list) {
  std::vector<std::vector<std::wstring>> rows;
  HWND header = ListView_GetHeader(list);
  // A list without a header is read as a single column.
  const int columns = header ? Header_GetItemCount(header) : 1;
  const int count = ListView_GetItemCount(list);
  for (int row = 0; row < count; ++row) {
    std::vector<std::wstring> cells;
    for (int col = 0; col < columns; ++col) {
      wchar_t buf[512] = {};
      // Cell texts longer than 511 characters are cut.
      ListView_GetItemText(list, row, col, buf, 512);
      cells.emplace_back(buf);
    }
    rows.push_back(std::move(cells));
  }
  return rows;
}

bool SaveWindowBitmap(HWND window, const std::wstring& path) {
  RECT rc{};
  ::GetWindowRect(window, &rc);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // An empty or inverted rectangle writes no file.
  if (w <= 0 || h <= 0) return false;
  // The window DC covers the non-client frame too, so the caption bar is part of the image.
  HDC screen = ::GetWindowDC(window);
  HDC mem = ::CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = w;
  // A positive height makes a bottom-up DIB, which is the row order a BMP file stores, so the bits
  // can be written as they are.
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bmp = ::CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, bmp);
  ::BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  ::GdiFlush();
  // Each row is padded to a multiple of 4 bytes: w = 101 gives 303 bytes of pixels and a stride of
  // 304.
  const int stride = ((w * 3 + 3) / 4) * 4;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  // At 24 bits there is no colour table, so the pixels start right after the two headers.
  fh.bfOffBits = sizeof(fh) + sizeof(bi.bmiHeader);
  fh.bfSize = fh.bfOffBits + stride * h;
  std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fh), sizeof(fh));
  out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof(bi.bmiHeader));
  out.write(static_cast<const char*>(bits), stride * h);
  // ok reflects the open and every write; the GDI objects are released whatever its value.
  const bool ok = static_cast<bool>(out);
  ::SelectObject(mem, old);
  ::DeleteObject(bmp);
  ::DeleteDC(mem);
  ::ReleaseDC(window, screen);
  return ok;
}

}  // namespace kelvane::testkit
