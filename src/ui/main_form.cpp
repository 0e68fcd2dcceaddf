#include "ui/main_form.h"

#include <commctrl.h>
#include <shellapi.h>

#include <array>

#include "app/app_info.h"
#include "drives/system_drive.h"
#include "lang/language.h"
#include "lang/main_window_texts.h"
#include "platform/environment.h"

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

constexpr char kListFontName[] = "Tahoma";

struct ColumnSpec {
  const wchar_t* caption;
  int width;
  int format;
  int tag;
};
// Icon column, number column, then Name, VM name and Drive as designed.
constexpr std::array<ColumnSpec, 5> kColumns{{
    {L"", 22, LVCFMT_LEFT, -100},
    {L"#", 25, LVCFMT_CENTER, 0},
    {L"Name", 200, LVCFMT_LEFT, 1},
    {L"VM name", 150, LVCFMT_LEFT, 2},
    {L"Drive", 250, LVCFMT_LEFT, 3},
}};

MainForm* FromWindow(HWND hwnd) { return static_cast<MainForm*>(::GetPropW(hwnd, kPropThis)); }

}  // namespace

MainForm::MainForm(HINSTANCE instance, const StartupServices& services, ProgramData& data)
    : instance_(instance), services_(services), data_(data) {}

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
  state.system_drive_number =
      DetermineSystemDriveNumber(data_.disks(), services_.environment.Get(L"SystemDrive"));
  data_.SetStartupDefaults(state, kListFontName, NumberColumnDefaultWidth());
  const WindowHandle owner = reinterpret_cast<WindowHandle>(application_);
  state.configuration_loaded =
      data_.LoadConfiguration(services_.desktop.WorkArea(), kListFontName, owner);
  if (state.configuration_loaded) {
    const Settings& s = data_.settings();
    state.default_bounds = {s.Left, s.Top, s.Width, s.Height, s.Maximized};
  }
  if (!data_.LoadLanguage(owner)) return false;
  ApplyLanguageTexts();
  LayOut();
  data_.LoadEntries(owner);
  FillList();
  AppendSystemMenu();
  escape_closes_ = data_.settings().EscapeKeyClosesMain;
  return true;
}

int MainForm::NumberColumnDefaultWidth() const {
  // Three digit widths of the list's font: "0" plus two more.
  HDC dc = ::GetDC(list_);
  HGDIOBJ old = ::SelectObject(dc, list_font_.get());
  SIZE digit{};
  ::GetTextExtentPoint32W(dc, L"0", 1, &digit);
  ::SelectObject(dc, old);
  ::ReleaseDC(list_, dc);
  return 3 * digit.cx;
}

void MainForm::ApplyLanguageTexts() {
  MainWindowMetrics metrics;
  metrics.start_button_width = button_width_;
  metrics.start_button_margin = button_margin_;
  RECT client{}, window{};
  ::GetClientRect(main_, &client);
  ::GetWindowRect(main_, &window);
  POINT origin{0, 0};
  ::ClientToScreen(main_, &origin);
  metrics.client_width = client.right;
  metrics.list_left = list_margin_;
  metrics.border = origin.x - window.left;
  metrics.show_second_drive_option = data_.settings().ShowSecondDriveOption;
  for (const ColumnSpec& c : kColumns) metrics.column_tags.push_back(c.tag);
  const MainWindowTexts texts = ComputeMainWindowTexts(data_.language(), metrics);
  if (texts.button_width) button_width_ = *texts.button_width;
  if (texts.button_margin) button_margin_ = *texts.button_margin;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    ::SetWindowTextW(button(kButtons[i].id), texts.button_captions[i].c_str());
  }
  for (std::size_t i = 0; i < texts.column_captions.size(); ++i) {
    if (!texts.column_captions[i]) continue;
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<wchar_t*>(texts.column_captions[i]->c_str());
    ListView_SetColumn(list_, static_cast<int>(i), &column);
  }
}

void MainForm::FillList() {
  ListView_DeleteAllItems(list_);
  const EntryList& entries = data_.entries();
  const int count = static_cast<int>(entries.size());
  for (int i = 0; i < count; ++i) {
    const VMentry& e = entries[i];
    std::wstring number = std::to_wstring(i + 1);
    if (count > 9 && i < 9) number = L"0" + number;
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = const_cast<wchar_t*>(L"");
    ListView_InsertItem(list_, &item);
    const std::wstring drive = data_.locale().FromCodePage(e.FirstDriveName);
    const std::wstring* cells[] = {&number, &e.Name, &e.VMName, &drive};
    for (int c = 0; c < 4; ++c) ListView_SetItemText(list_, i, c + 1, const_cast<wchar_t*>(cells[c]->c_str()));
  }
  const int selected = data_.settings().LastSelected;
  if (selected >= 0 && selected < count) {
    ListView_SetItemState(list_, selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list_, selected, FALSE);
  }
}

MainWindowState MainForm::CurrentWindowState() const {
  MainWindowState w;
  w.show = ::IsZoomed(main_)   ? MainWindowState::Show::Maximized
           : ::IsIconic(main_) ? MainWindowState::Show::Minimized
                               : MainWindowState::Show::Normal;
  RECT r{};
  ::GetWindowRect(main_, &r);
  w.bounds = {r.left, r.top, r.right, r.bottom};
  if (state_) {
    const WindowBounds& n = state_->restore_bounds;
    w.restore_bounds = {n.left, n.top, n.left + n.width, n.top + n.height};
  }
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (w.show != MainWindowState::Show::Normal && ::GetWindowPlacement(main_, &placement)) {
    const RECT& n = placement.rcNormalPosition;
    w.restore_bounds = {n.left, n.top, n.right, n.bottom};
  }
  w.remember_maximized = remember_maximized_;
  w.work_area = services_.desktop.WorkArea();
  for (int i = 0; i < static_cast<int>(kColumns.size()); ++i) {
    w.columns.push_back({kColumns[i].tag, ListView_GetColumnWidth(list_, i)});
  }
  w.selection = ListView_GetNextItem(list_, -1, LVNI_SELECTED);
  return w;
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
const Language& MainForm::CurrentLanguage() const { return data_.language(); }
bool MainForm::MaximizedSetting() const { return data_.settings().Maximized; }
bool MainForm::EscapeKeyClosesMain() const { return escape_closes_; }
void MainForm::DisableSaving() { saving_enabled_ = false; }

void MainForm::PrepareColumns(bool configuration_loaded) {
  if (!configuration_loaded) ListView_SetColumnWidth(list_, 1, NumberColumnDefaultWidth());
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
    const WindowHandle owner = reinterpret_cast<WindowHandle>(application_);
    data_.SaveEntries(owner);
    data_.SaveConfiguration(CurrentWindowState(), owner);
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
