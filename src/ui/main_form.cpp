#include "ui/main_form.h"

#include <commctrl.h>
#include <shellapi.h>

#include <array>

#include "app/app_info.h"
#include "lang/language.h"

namespace kelvane {
namespace {

constexpr wchar_t kPropThis[] = L"Kelvane.MainForm";

struct ButtonSpec {
  MainCommand id;
  const char* key;
  const char* english;
};
constexpr std::array<ButtonSpec, 6> kButtons{{
    {kIdStart, "Start", "Start"},
    {kIdAdd, "Add", "Add"},
    {kIdEdit, "Edit", "Edit"},
    {kIdDelete, "Delete", "Delete"},
    {kIdOptions, "Options", "Options"},
    {kIdExit, "Exit", "Exit"},
}};

struct ColumnSpec {
  const wchar_t* caption;
  int width;
  int format;
};
// Icon column, number column, then Name, VM name and Drive as designed.
constexpr std::array<ColumnSpec, 5> kColumns{{
    {L"", 22, LVCFMT_LEFT},
    {L"#", 25, LVCFMT_CENTER},
    {L"Name", 200, LVCFMT_LEFT},
    {L"VM name", 150, LVCFMT_LEFT},
    {L"Drive", 250, LVCFMT_LEFT},
}};

MainForm* FromWindow(HWND hwnd) { return static_cast<MainForm*>(::GetPropW(hwnd, kPropThis)); }

}  // namespace

MainForm::MainForm(HINSTANCE instance, const StartupServices& services, Persistence& persistence)
    : instance_(instance), services_(services), persistence_(persistence) {}

MainForm::~MainForm() {
  if (main_) ::DestroyWindow(main_);
  if (application_) ::DestroyWindow(application_);
}

bool MainForm::RegisterClasses(HINSTANCE instance) {
  HICON icon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
  WNDCLASSEXW app{};
  app.cbSize = sizeof(app);
  app.lpfnWndProc = &MainForm::ApplicationProc;
  app.hInstance = instance;
  app.hIcon = icon;
  app.lpszClassName = kApplicationWindowClass.data();
  WNDCLASSEXW main{};
  main.cbSize = sizeof(main);
  main.style = CS_DBLCLKS;
  main.lpfnWndProc = &MainForm::MainProc;
  main.hInstance = instance;
  main.hIcon = icon;
  main.hIconSm = icon;
  main.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  main.lpszClassName = kMainWindowClass.data();
  return ::RegisterClassExW(&app) != 0 && ::RegisterClassExW(&main) != 0;
}

bool MainForm::Create(StartupState& state) {
  state_ = &state;
  // The application window: zero-sized, visible while the interface is shown, so that another
  // instance can tell a shown interface from a hidden one.
  application_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, kApplicationWindowClass.data(),
                                   kApplicationTitle.data(), WS_POPUP | WS_SYSMENU, 0, 0, 0, 0,
                                   nullptr, nullptr, instance_, nullptr);
  if (!application_) return false;
  ::SetPropW(application_, kPropThis, this);
  main_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, kMainWindowClass.data(), kApplicationTitle.data(),
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME |
                                WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, kDesignedWidth, kDesignedHeight, nullptr,
                            nullptr, instance_, this);
  if (!main_) return false;
  ::DragAcceptFiles(main_, TRUE);
  const std::wstring title = std::wstring(kApplicationTitle) + std::wstring(kVersionSuffix);
  ::SetWindowTextW(main_, title.c_str());
  ::SetWindowTextW(application_, title.c_str());

  FixCreationState(services_, state);
  state.configuration_loaded = persistence_.LoadConfiguration(state);
  if (!persistence_.LoadLanguage(reinterpret_cast<WindowHandle>(application_))) return false;
  LayOut();
  persistence_.LoadEntries();
  AppendSystemMenu();
  escape_closes_ = persistence_.EscapeKeyClosesMain();
  return true;
}

void MainForm::CreateControls() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  LOGFONTW list_font{};
  list_font.lfHeight = -13;
  list_font.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynW(list_font.lfFaceName, L"Tahoma", LF_FACESIZE);
  list_font_.reset(::CreateFontIndirectW(&list_font));
  LOGFONTW bold = metrics.lfMessageFont;
  bold.lfWeight = FW_BOLD;
  bold_font_.reset(::CreateFontIndirectW(&bold));
  HFONT gui_font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

  list_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL |
                                LVS_SHOWSELALWAYS,
                            0, 0, 10, 10, main_, reinterpret_cast<HMENU>(kIdList), instance_, nullptr);
  ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_SUBITEMIMAGES);
  ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(list_font_.get()), FALSE);
  for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = const_cast<wchar_t*>(kColumns[i].caption);
    column.cx = kColumns[i].width;
    column.fmt = kColumns[i].format;
    ListView_InsertColumn(list_, i, &column);
  }
  for (const ButtonSpec& b : kButtons) {
    HWND button = ::CreateWindowExW(0, WC_BUTTONW, std::wstring(b.english, b.english + strlen(b.english)).c_str(),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0,
                                    button_width_, button_height_, main_,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(b.id)), instance_, nullptr);
    ::SendMessageW(button, WM_SETFONT,
                   reinterpret_cast<WPARAM>(b.id == kIdStart ? bold_font_.get() : gui_font), FALSE);
  }
}

void MainForm::AppendSystemMenu() {
  HMENU menu = ::GetSystemMenu(main_, FALSE);
  if (!menu) return;
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  for (std::size_t i = 0; i < kSystemMenuItems.size(); ++i) {
    if (i == 2) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kSystemMenuItems[i].id, kSystemMenuItems[i].caption);
  }
}

void MainForm::LayOut() {
  if (!main_ || !list_) return;
  RECT client{};
  ::GetClientRect(main_, &client);
  RECT window{};
  ::GetWindowRect(main_, &window);
  POINT origin{0, 0};
  ::ClientToScreen(main_, &origin);
  const int border = origin.x - window.left;
  const int cw = client.right;
  const int list_top = list_margin_;
  const int list_height = client.bottom - 2 * list_top;
  const int list_width = static_cast<int>(cw - button_width_ * 11.0 / 9.0 - list_margin_ + border + 0.5);
  const int buttons_left = static_cast<int>(cw - button_width_ * 10.0 / 9.0 + border + 0.5);
  ::MoveWindow(list_, list_margin_, list_top, list_width, list_height, TRUE);
  // Start at the list's top, Exit at its bottom, the others spread evenly between.
  const int count = static_cast<int>(kButtons.size());
  const int span = list_height - button_height_;
  for (int i = 0; i < count; ++i) {
    const int top = list_top + (count > 1 ? span * i / (count - 1) : 0);
    ::MoveWindow(button(kButtons[i].id), buttons_left, top, button_width_, button_height_, TRUE);
  }
}

WindowHandle MainForm::ApplicationWindow() const { return reinterpret_cast<WindowHandle>(application_); }
const Language& MainForm::CurrentLanguage() const { return persistence_.CurrentLanguage(); }
bool MainForm::MaximizedSetting() const { return persistence_.MaximizedSetting(); }
bool MainForm::EscapeKeyClosesMain() const { return escape_closes_; }
void MainForm::DisableSaving() { saving_enabled_ = false; }

void MainForm::PrepareColumns(bool configuration_loaded) {
  if (!configuration_loaded) {
    // Three digit widths for the number column, measured in the list's font.
    HDC dc = ::GetDC(list_);
    HGDIOBJ old = ::SelectObject(dc, list_font_.get());
    SIZE digit{};
    ::GetTextExtentPoint32W(dc, L"0", 1, &digit);
    ::SelectObject(dc, old);
    ::ReleaseDC(list_, dc);
    ListView_SetColumnWidth(list_, 1, 3 * digit.cx);
  }
}

void MainForm::ProbeVirtualBoxVersion() {}

WindowBounds MainForm::Show(const WindowBounds& bounds) {
  ::SetWindowPos(main_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(application_, SW_SHOWNA);
  ::ShowWindow(main_, SW_SHOW);
  ::SetForegroundWindow(main_);
  RECT r{};
  ::GetWindowRect(main_, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top, false};
}

void MainForm::Maximize() {
  ::SendMessageW(main_, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ::SetActiveWindow(application_);
}

void MainForm::RemoveEscapeShortcut() { escape_closes_ = false; }
void MainForm::SetRememberMaximized(bool remember) { remember_maximized_ = remember; }

int MainForm::RunMessageLoop() {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && escape_closes_ &&
        (msg.hwnd == main_ || ::IsChild(main_, msg.hwnd))) {
      ::DestroyWindow(main_);
      continue;
    }
    if (::IsDialogMessageW(main_, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

void MainForm::OnCommand(UINT id) {
  if (id == kIdExit) ::DestroyWindow(main_);
}

void MainForm::OnDestroy() {
  if (saving_enabled_ && state_) {
    persistence_.SaveEntries();
    persistence_.SaveConfiguration(*state_);
  }
  ::PostQuitMessage(0);
}

LRESULT CALLBACK MainForm::ApplicationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  MainForm* self = FromWindow(hwnd);
  if (self && self->main_) {
    // Another instance restores and activates this window: pass both on to the main window.
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_RESTORE) {
      if (::IsIconic(self->main_)) ::ShowWindow(self->main_, SW_RESTORE);
      return 0;
    }
    if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE && ::IsWindowVisible(self->main_)) {
      ::SetForegroundWindow(self->main_);
      return 0;
    }
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

LRESULT CALLBACK MainForm::MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* self = static_cast<MainForm*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    ::SetPropW(hwnd, kPropThis, self);
    self->main_ = hwnd;
  }
  MainForm* self = FromWindow(hwnd);
  if (!self) return ::DefWindowProcW(hwnd, msg, wp, lp);
  return self->HandleMain(msg, wp, lp);
}

LRESULT MainForm::HandleMain(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      CreateControls();
      return 0;
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      info->ptMinTrackSize.x = 400;
      if (list_) {
        RECT window{}, client{};
        ::GetWindowRect(main_, &window);
        ::GetClientRect(main_, &client);
        info->ptMinTrackSize.y = 2 * list_margin_ + 6 * button_height_ +
                                 ((window.bottom - window.top) - client.bottom);
      }
      return 0;
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wp));
      return 0;
    case WM_SYSCOMMAND:
      for (const SystemMenuItem& item : kSystemMenuItems) {
        if ((wp & 0xFFFF) == item.id) {
          ::ShellExecuteW(main_, L"open", item.address, nullptr, nullptr, SW_SHOWNORMAL);
          return 0;
        }
      }
      break;
    case WM_DESTROY:
      ::RemovePropW(main_, kPropThis);
      OnDestroy();
      main_ = nullptr;
      return 0;
  }
  return ::DefWindowProcW(main_, msg, wp, lp);
}

}  // namespace kelvane
