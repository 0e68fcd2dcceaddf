/*
 * Builds and runs the main window: a zero-sized application window plus the main window, which
 * holds the list view and six side buttons. Create sets everything up in a fixed order (windows,
 * start-up state, configuration, language, layout, entries, menus and accelerators), and it
 * records state_, which later calls read and write. HandleMain routes the main window's messages;
 * WM_CREATE builds the controls, and resizing, DPI changes and language changes all end in LayOut,
 * which places the controls from button_pixels_ and button_height_. Destroying the main window
 * saves the entries and then the configuration, and ends the message loop.
 */
#include "ui/main_form.h"

#include <shellapi.h>

#include "app/app_info.h"
#include "drives/device_change.h"
#include "drives/drive_presence.h"
#include "drives/system_disks.h"
#include "lang/language.h"
#include "lang/main_window_texts.h"
#include "platform/environment.h"
#include "ui/dialog_text.h"
#include "ui/dpi.h"
#include "ui/drop_target.h"
#include "ui/foreground.h"
#include "ui/model/accessible_texts.h"
#include "ui/model/layout.h"
#include "ui/model/web_page.h"
#include "ui/resource_ids.h"
#include "ui/speed_button.h"
#include "ui/start_entry.h"
#include "vbox/version_probe.h"

namespace kelvane {
namespace {

// The font name that start-up defaults and LoadConfiguration fall back on for the list.
constexpr char kListFontName[] = "Tahoma";

struct ButtonRow {
  MainCommand id;
  const wchar_t* caption;
  int glyph;
};
// The order here is the order of buttons_, of the captions ApplyLanguageTexts sets by index, and
// of the layout from top to bottom: Start first, at the list's top, and Exit last, at its bottom.
constexpr std::array<ButtonRow, 6> kButtons{{
    {kIdStart, L"Start", IDI_BUTTON_START},
    {kIdAdd, L"Add", IDI_BUTTON_ADD},
    {kIdEdit, L"Edit", IDI_BUTTON_EDIT},
    {kIdDelete, L"Delete", IDI_BUTTON_DELETE},
    {kIdOptions, L"Options", IDI_BUTTON_OPTIONS},
    {kIdExit, L"Exit", IDI_BUTTON_EXIT},
}};

}  // namespace

// A null filter means the services' own message filter; AcceptDroppedFiles in Create uses
// whichever one is stored.
MainForm::MainForm(HINSTANCE instance, Win32Services& services, ProgramData& data,
                   CentringMessageBoxes& boxes, WindowMessageFilter* filter)
    : instance_(instance),
      services_(services),
      data_(data),
      boxes_(boxes),
      faults_(boxes, data.language()),
      model_(data.entries(), data.index(), data.settings(), data.headers(), data.locale()),
      list_view_(model_, data.settings(), data.locale(), faults_),
      filter_(filter ? filter : &services.message_filter) {}

// The main window goes first: its WM_DESTROY saves through the application window as owner, so
// that window must still exist.
MainForm::~MainForm() {
  // While every member still lives: destroying the main window saves the data files.
  main_.Destroy();
  application_.Destroy();
}

// Resource icon 1 serves both classes. The && short-circuits, so if an earlier registration fails
// the later ones are never attempted, and the whole call returns false.
bool MainForm::RegisterClasses(HINSTANCE instance) {
  HICON icon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
  const bool application = decltype(application_)::Register(
      instance, {.name = kApplicationWindowClass.data(), .icon = icon});
  const bool main = decltype(main_)::Register(
      instance, {.name = kMainWindowClass.data(), .style = CS_DBLCLKS, .icon = icon, .small_icon = icon,
                 .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
  return application && main && SpeedButton::Register(instance) && DriveNotifications::Register(instance);
}

// state_ is set before anything else because CurrentWindowState, ProbeVirtualBoxVersion and
// OnSystemCommand read it. The language loads before ApplyLanguageTexts and LayOut, and the
// entries load after them.
bool MainForm::Create(StartupState& state) {
  state_ = &state;
  // The application window: zero-sized, visible while the interface is shown, so that another
  // instance can tell a shown interface from a hidden one.
  if (!application_.Create(instance_, kApplicationWindowClass.data(),
                           {.ex_style = WS_EX_TOOLWINDOW, .title = kApplicationTitle.data(),
                            .style = WS_POPUP | WS_SYSMENU})) {
    return false;
  }
  if (!main_.Create(instance_, kMainWindowClass.data(),
                    {.ex_style = WS_EX_CONTROLPARENT, .title = kApplicationTitle.data(),
                     .style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME |
                              WS_CLIPCHILDREN,
                     .x = CW_USEDEFAULT, .y = CW_USEDEFAULT, .width = kDesignedWidth,
                     .height = kDesignedHeight})) {
    return false;
  }
  faults_.SetOwner(main_.get());
  AcceptDroppedFiles(main_.get(), *filter_);
  // Both windows get the same title: the application title followed by the version suffix.
  const std::wstring title = std::wstring(kApplicationTitle) + std::wstring(kVersionSuffix);
  ::SetWindowTextW(main_.get(), title.c_str());
  ::SetWindowTextW(application_.get(), title.c_str());

  FixCreationState(services_.startup, state, dpi_);
  state.system_disks = DetermineSystemDisks(data_.disks(), services_.registry,
                                            services_.environment.Get(L"SystemDrive"));
  data_.SetStartupDefaults(state, kListFontName, NumberColumnDefaultWidth());
  const WindowHandle owner = reinterpret_cast<WindowHandle>(application_.get());
  // When a configuration was read, its saved position, size and maximized flag become the default
  // bounds.
  state.configuration_loaded =
      data_.LoadConfiguration(services_.desktop.WorkArea(), kListFontName, owner);
  if (state.configuration_loaded) {
    const Settings& s = data_.settings();
    state.default_bounds = {s.Left, s.Top, s.Width, s.Height, s.Maximized};
    // Only a configured, non-automatic font replaces the list's font.
    if (!s.AutomaticFont) list_view_.ApplyFont(true);
  }
  // Without a language the start-up cannot continue, so Create fails; a failure to load entries
  // does not stop it.
  if (!data_.LoadLanguage(owner)) return false;
  ApplyLanguageTexts();
  LayOut();
  data_.LoadEntries(owner);
  list_view_.UseDesignedColumns(header_captions_, NumberColumnDefaultWidth());
  list_view_.Select(data_.settings().LastSelected);
  AppendSystemMenu();
  // Without the component the marks still follow Refresh and every Start.
  notifications_.Create(instance_);
  BuildMenus();
  BuildAccelerators();
  return true;
}

int MainForm::NumberColumnDefaultWidth() const {
  // Three digit widths of the list's font ("0" plus two more), as a cell that shows them whole.
  return list_view_.CellWidth(L"000");
}

// Each caption is measured in its button's own font, or in the default GUI font when the button
// has none. The widest caption, with margins, glyph, gap and padding added, gives the width shared
// by all buttons. Missing buttons are skipped, and captions are read up to 127 characters.
int MainForm::SideButtonPixels() const {
  int widest = 0;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    HWND b = button(kButtons[i].id);
    if (!b) continue;
    wchar_t caption[128] = {};
    ::GetWindowTextW(b, caption, 128);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(b, WM_GETFONT, 0, 0));
    HDC dc = ::GetDC(b);
    HGDIOBJ old = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT rc{0, 0, 0, 0};
    ::DrawTextW(dc, caption, -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::ReleaseDC(b, dc);
    widest = std::max(widest, static_cast<int>(rc.right));
  }
  const SideButtonSpace space{Scaled(button_margin_), glyph_size_, SpeedButton::CaptionGap(dpi_),
                              SpeedButton::RightPad(dpi_) + Scaled(2)};
  return SideButtonWidth(Scaled(button_width_), space, widest);
}

// New fonts are made before the old ones are released, so no button is ever left holding a deleted
// font. Start gets the bold font and the other five the plain one.
void MainForm::ApplyScaling() {
  win32::UniqueGdiObject font(CreateMessageFont(dpi_));
  win32::UniqueGdiObject bold(CreateMessageFont(dpi_, true));
  glyph_size_ = ArtworkSize(dpi_);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonRow& b = kButtons[i];
    buttons_[i]->SetArtwork(LoadArtwork(instance_, b.glyph, glyph_size_), glyph_size_, dpi_);
    ::SendMessageW(buttons_[i]->handle(), WM_SETFONT,
                   reinterpret_cast<WPARAM>(b.id == kIdStart ? bold.get() : font.get()), TRUE);
    ::SendMessageW(buttons_[i]->handle(), kSpeedButtonSetMargin, static_cast<WPARAM>(Scaled(button_margin_)), 0);
  }
  // The buttons hold the new fonts now; the old ones can go.
  button_font_ = std::move(font);
  bold_font_ = std::move(bold);
  list_margin_ = Scaled(8);
  // The designed 25 pixels, or the bold caption's line with the designed room around it.
  button_height_ = std::max(Scaled(25), LineHeight(main_.get(), static_cast<HFONT>(bold_font_.get())) + Scaled(8));
  // This comes after the fonts change, because SideButtonPixels measures with each button's
  // current font.
  button_pixels_ = SideButtonPixels();
}

// A button's key name comes from the list menu's shortcuts. Exit, when it has none, takes the
// close key's name, and an empty name leaves the description empty too.
void MainForm::DescribeButtons() {
  const AccessibleTexts texts = LoadAccessibleTexts(data_.language());
  list_view_.SetAccessibleTexts(texts);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const std::optional<Shortcut> key = KeyOfButton(kButtons[i].id, list_menu_);
    // Without Esc, Exit is what the window's close key does.
    const std::wstring name = key ? KeyboardName(*key) : kButtons[i].id == kIdExit ? CloseKeyName() : L"";
    const std::wstring description = name.empty() ? L"" : KeyDescription(data_.language(), name);
    buttons_[i]->SetAccessibleTexts(texts.press, description, name);
  }
}

// Ignores a DPI of zero or less. Fonts, artwork and the number column are rescaled first, then the
// window moves to the suggested rectangle, and only then do layout and column widths follow.
void MainForm::OnDpiChanged(int dpi, const RECT& suggested) {
  if (dpi <= 0) return;
  dpi_ = dpi;
  list_view_.SetDpi(dpi);
  ApplyScaling();
  SetNumberColumnWidth();
  ::SetWindowPos(main_.get(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ResizeHandling();
  ::InvalidateRect(main_.get(), nullptr, TRUE);
}

void MainForm::SetNumberColumnWidth() {
  const int column = model_.ColumnOfTag(kNumberTag);
  // A column of 0 or less (not placed as a later column) leaves the widths untouched.
  if (column <= 0) return;
  const int width = list_view_.CellWidth(NumberColumnSample(model_.count()));
  data_.headers()[kNumberTag].Tag = width;
  list_view_.SetColumnLimits(column, width, width);
  ListView_SetColumnWidth(list_view_.handle(), column, width);
}

// Measures the current window, lets ComputeMainWindowTexts return new captions and, when it gives
// them, a new button width or margin, and applies these to the buttons, the header menu captions,
// the list menu captions and the columns.
void MainForm::ApplyLanguageTexts() {
  MainWindowMetrics metrics;
  metrics.start_button_width = button_width_;
  metrics.start_button_margin = button_margin_;
  RECT client{}, window{};
  ::GetClientRect(main_.get(), &client);
  ::GetWindowRect(main_.get(), &window);
  POINT origin{0, 0};
  ::ClientToScreen(main_.get(), &origin);
  metrics.client_width = client.right;
  metrics.list_left = list_margin_;
  metrics.border = origin.x - window.left;
  metrics.show_second_drive_option = data_.settings().ShowSecondDriveOption;
  metrics.column_tags = model_.columns();
  const MainWindowTexts texts = ComputeMainWindowTexts(data_.language(), metrics);
  if (texts.button_width) button_width_ = *texts.button_width;
  if (texts.button_margin) button_margin_ = *texts.button_margin;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    HWND b = button(kButtons[i].id);
    ::SetWindowTextW(b, texts.button_captions[i].c_str());
    ::SendMessageW(b, kSpeedButtonSetMargin, static_cast<WPARAM>(Scaled(button_margin_)), 0);
  }
  button_pixels_ = SideButtonPixels();
  // Header captions 1 to 4 come from the menu captions 0 to 3; caption 0 is left as it was.
  for (std::size_t i = 0; i < 4; ++i) header_captions_[i + 1] = texts.header_menu_captions[i];
  list_menu_captions_ = texts.list_menu_captions;
  for (std::size_t c = 0; c < texts.column_captions.size(); ++c) {
    if (texts.column_captions[c]) list_view_.SetColumnCaption(static_cast<int>(c), *texts.column_captions[c]);
  }
  // During Create the menus don't exist yet (BuildMenus runs later there), so they are only
  // rebuilt when they already exist.
  if (list_popup_) BuildMenus();
  DescribeButtons();
  if (::IsWindowVisible(main_.get())) ResizeHandling();
}

// Maximized wins over minimized. The restore bounds are kept as position and size and turned into
// edges: left 100, width 600 gives right 700.
MainWindowState MainForm::CurrentWindowState() const {
  MainWindowState w;
  w.show = ::IsZoomed(main_.get())   ? MainWindowState::Show::Maximized
           : ::IsIconic(main_.get()) ? MainWindowState::Show::Minimized
                                     : MainWindowState::Show::Normal;
  RECT r{};
  ::GetWindowRect(main_.get(), &r);
  w.bounds = {r.left, r.top, r.right, r.bottom};
  if (state_) {
    const WindowBounds& n = state_->restore_bounds;
    w.restore_bounds = {n.left, n.top, n.left + n.width, n.top + n.height};
  }
  w.remember_maximized = remember_maximized_;
  w.work_area = services_.desktop.WorkArea();
  w.columns = list_view_.ColumnStates();
  w.selection = list_view_.Selected();
  return w;
}

// Any failure returns false, so WM_CREATE returns -1 and the window's creation fails.
bool MainForm::CreateControls(HWND main) {
  dpi_ = WindowDpi(main);
  if (!list_view_.Create(main, kIdList, instance_, dpi_)) return false;
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonRow& b = kButtons[i];
    buttons_[i] = std::make_unique<SpeedButton>(faults_);
    // Buttons start without artwork; ApplyScaling loads it at the window's DPI.
    if (!buttons_[i]->Create(main, b.id, b.caption, win32::UniqueIcon(), 0, instance_)) return false;
  }
  ApplyScaling();
  return true;
}

void MainForm::AppendSystemMenu() {
  HMENU menu = ::GetSystemMenu(main_.get(), FALSE);
  if (!menu) return;
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  // A separator comes before the whole group and another before the third item.
  for (std::size_t i = 0; i < kSystemMenuItems.size(); ++i) {
    if (i == 2) ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kSystemMenuItems[i].id, kSystemMenuItems[i].caption);
  }
}

// Worked example: client width 600, button_pixels_ 90, margin 8, border 8 gives a list width of
// (int)(600 - 110 - 8 + 8 + 0.5) = 490 and a buttons_left of (int)(600 - 100 + 8 + 0.5) = 508. The
// list then spans 8 to 498, and the buttons span 508 to 598.
void MainForm::LayOut() {
  HWND list = list_view_.handle();
  // This can run before the main window or the list exist, and then it does nothing.
  if (!main_ || !list) return;
  RECT client{};
  ::GetClientRect(main_.get(), &client);
  RECT window{};
  ::GetWindowRect(main_.get(), &window);
  POINT origin{0, 0};
  ::ClientToScreen(main_.get(), &origin);
  const int border = origin.x - window.left;
  const int cw = client.right;
  const int list_top = list_margin_;
  const int list_height = client.bottom - 2 * list_top;
  const int list_width = static_cast<int>(cw - button_pixels_ * 11.0 / 9.0 - list_margin_ + border + 0.5);
  const int buttons_left = static_cast<int>(cw - button_pixels_ * 10.0 / 9.0 + border + 0.5);
  ::MoveWindow(list, list_margin_, list_top, list_width, list_height, TRUE);
  // Start keeps its top, Exit sits at the list's bottom; the others at fifths between them.
  const int exit_top = list_top + list_height - button_height_;
  const std::vector<int> middle = MiddleButtonTops(list_top, exit_top);
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const int top = i == 0 ? list_top : i == kButtons.size() - 1 ? exit_top : middle[i - 1];
    ::MoveWindow(button(kButtons[i].id), buttons_left, top, button_pixels_, button_height_, TRUE);
  }
}

void MainForm::ResizeHandling() {
  LayOut();
  // After the move, the columns share the list's new client width.
  list_view_.ApplyWidths(ShareColumns(list_view_.ColumnBoxes(), list_view_.ClientWidth()));
}

void MainForm::RebuildColumns() { list_view_.RebuildColumns(header_captions_); }

WindowHandle MainForm::ApplicationWindow() const { return reinterpret_cast<WindowHandle>(application_.get()); }
const Language& MainForm::CurrentLanguage() const { return data_.language(); }
bool MainForm::MaximizedSetting() const { return data_.settings().Maximized; }
bool MainForm::EscapeKeyClosesMain() const { return data_.settings().EscapeKeyClosesMain; }
void MainForm::DisableSaving() {
  saving_enabled_ = false;
  data_.DisableSaving();
}

// With a saved configuration the columns are rebuilt from it; without one, a leading number column
// is fixed at its default width.
void MainForm::PrepareColumns(bool configuration_loaded) {
  if (configuration_loaded) {
    RebuildColumns();
  } else if (model_.NumberColumnFirst()) {
    const int width = NumberColumnDefaultWidth();
    list_view_.SetColumnLimits(1, width, width);
    ListView_SetColumnWidth(list_view_.handle(), 1, width);
  }
  list_view_.Select(data_.settings().LastSelected);
}

// Does nothing before Create has recorded the start-up state.
void MainForm::ProbeVirtualBoxVersion() {
  if (!state_) return;
  state_->virtualbox_versions =
      kelvane::ProbeVirtualBoxVersion(services_.files, services_.file_versions, data_.settings().VirtualBoxPath);
}

void MainForm::FinishInterruptedStarts() { FinishStartsLeft(*this); }

// Before Create, callers get a shared empty settings object instead of a null reference.
const VBoxGlobalSettings& MainForm::virtualbox_settings() const {
  static const VBoxGlobalSettings kNone;
  return state_ ? state_->virtualbox_settings : kNone;
}

void MainForm::BringToFront() {
  ::ShowWindow(application_.get(), SW_SHOWNA);
  ::ShowWindow(main_.get(), SW_SHOW);
  BringWindowToFront(main_.get());
}

// Returns the window's actual rectangle after the move, which can differ from the one asked for,
// always with maximized false.
WindowBounds MainForm::Show(const WindowBounds& bounds) {
  ::SetWindowPos(main_.get(), nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(application_.get(), SW_SHOWNA);
  ::ShowWindow(main_.get(), SW_SHOW);
  ::SetForegroundWindow(main_.get());
  ::SetFocus(list_view_.handle());
  ResizeHandling();
  RECT r{};
  ::GetWindowRect(main_.get(), &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top, false};
}

void MainForm::Maximize() {
  ::SendMessageW(main_.get(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ::SetActiveWindow(application_.get());
}

// The accelerator table is rebuilt so that the removed Esc shortcut stops acting.
void MainForm::RemoveEscapeShortcut() {
  list_menu_.RemoveEscapeShortcut();
  BuildAccelerators();
}

void MainForm::SetRememberMaximized(bool remember) {
  remember_maximized_ = remember;
  if (state_) state_->remember_maximized = remember;
}

// Accelerators are tried only for messages aimed at the list; everything else, including those
// messages when no accelerator matches, goes through the dialog manager for Tab and the arrow
// keys.
bool MainForm::TranslateKeys(MSG& msg) {
  if (!main_) return false;
  // The shortcuts act while the list has the keyboard focus (the buttons never take it).
  if (accelerators_ && msg.hwnd == list_view_.handle() &&
      ::TranslateAcceleratorW(main_.get(), accelerators_.get(), &msg)) {
    return true;
  }
  return ::IsDialogMessageW(main_.get(), &msg) != FALSE;
}

int MainForm::RunMessageLoop() {
  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // The window procedures catch their own faults; this catches the loop's.
    try {
      if (TranslateKeys(msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    } catch (...) {
      faults_.ReportCurrent();
    }
  }
  // After WM_QUIT this is the code given to PostQuitMessage, which WM_DESTROY sets to 0.
  return static_cast<int>(msg.wParam);
}

// A hidden window is not repainted.
void MainForm::RepaintList() {
  if (::IsWindowVisible(main_.get())) ::InvalidateRect(list_view_.handle(), nullptr, FALSE);
}

// Returns true only for the appended menu items, which open their web pages. Minimize and maximize
// record the restore bounds only from the normal state and return false, so the default handling
// still runs.
bool MainForm::OnSystemCommand(WPARAM command) {
  for (const SystemMenuItem& item : kSystemMenuItems) {
    if ((command & 0xFFFF) == item.id) {
      OpenWebPage(Owner(), {item.addresses.begin(), item.addresses.end()}, services_.internet, boxes_,
                  data_.language());
      return true;
    }
  }
  // Only the plain commands: the restore bounds are the window's normal bounds.
  if ((command == SC_MINIMIZE || command == SC_MAXIMIZE) && state_ && !::IsIconic(main_.get()) &&
      !::IsZoomed(main_.get())) {
    RECT r{};
    ::GetWindowRect(main_.get(), &r);
    state_->restore_bounds = {r.left, r.top, r.right - r.left, r.bottom - r.top, false};
    if (command == SC_MAXIMIZE) SetRememberMaximized(true);
  }
  return false;
}

LRESULT MainForm::HandleApplication(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  HWND main = main_.get();
  if (main) {
    // Another instance restores and activates this window: pass both on to the main window
    // (not while Start hides it: a minimized window that is hidden stays hidden).
    if (msg == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_RESTORE) {
      if (::IsIconic(main) && ::IsWindowVisible(main)) ::ShowWindow(main, SW_RESTORE);
      return 0;
    }
    if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE && ::IsWindowVisible(main)) {
      ::SetForegroundWindow(main);
      return 0;
    }
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

// WM_CLOSE during a Start is swallowed. Messages that break, and any that are not handled here,
// reach DefWindowProcW.
LRESULT MainForm::HandleMain(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      return CreateControls(hwnd) ? 0 : -1;
    case WM_SIZE:
      ResizeHandling();
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lp);
      // The designed minimum, grown with the user's text size like the list's font.
      info->ptMinTrackSize.x = TextPixels(400, dpi_, MessageFontPixels(dpi_));
      if (list_view_.handle()) {
        RECT window{}, client{};
        ::GetWindowRect(hwnd, &window);
        ::GetClientRect(hwnd, &client);
        // Two margins, six buttons and the frame. For example, a margin of 8, a button height of
        // 25 and a frame of 39 give 16 + 150 + 39 = 205.
        info->ptMinTrackSize.y = 2 * list_margin_ + 6 * button_height_ +
                                 ((window.bottom - window.top) - client.bottom);
      }
      return 0;
    }
    case WM_COMMAND:
      OnCommand(LOWORD(wp));
      return 0;
    case WM_CLOSE:
      if (start_running_) return 0;  // the Start's clean-up still needs the window
      break;
    case WM_NOTIFY:
      return OnListNotify(reinterpret_cast<NMHDR*>(lp));
    case WM_CONTEXTMENU:
      // Signed shorts keep coordinates on monitors left of or above the primary one negative.
      OnContextMenu(reinterpret_cast<HWND>(wp), static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)));
      return 0;
    case WM_SYSCOMMAND:
      if (OnSystemCommand(wp)) return 0;
      break;
    case WM_SETFOCUS:
      // The window takes the focus when it is activated (after a dialog or a message box, or
      // when the user comes back to it); the shortcuts act on the list, so hand it on.
      if (list_view_.handle()) ::SetFocus(list_view_.handle());
      return 0;
    case WM_ACTIVATE:
    case WM_ENABLE:
      // The row shades depend on the focus: repaint when the window is activated or
      // deactivated and when a modal box or dialog it owns begins or ends (it disables and
      // enables its owner). Not on WM_ENTERIDLE: a repaint empties the queue, which sends the
      // next one, so an open popup menu would repaint the list without pause.
      RepaintList();
      break;
    case WM_LBUTTONDOWN:
      // The window's body drags the window.
      ::ReleaseCapture();
      ::SendMessageW(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
      return 0;
    case WM_MOUSEMOVE:
      // A row drag follows the mouse; the button's release passes true to end it with a drop.
      if (dragging_) DragOver({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}, false);
      return 0;
    case WM_LBUTTONUP:
      if (dragging_) DragOver({static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))}, true);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture some other way also ends the drag.
      if (dragging_) EndRowDrag();
      return 0;
    case WM_DPICHANGED:
      // The new DPI is in the high word; lp points at the rectangle the system suggests.
      OnDpiChanged(HIWORD(wp), *reinterpret_cast<const RECT*>(lp));
      return 0;
    case kCentreMessageBox:
      CentreOwnedMessageBox(hwnd, boxes_.caption_slot(), services_.windows, services_.desktop);
      return 0;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wp));
      return 0;
    case WM_DESTROY:
      // The notification window goes before saving, and the fault owner is cleared so later
      // reports do not use a dying window.
      notifications_.Destroy();
      // The entries first, then the configuration.
      if (saving_enabled_ && state_) {
        const WindowHandle owner = reinterpret_cast<WindowHandle>(application_.get());
        data_.SaveEntries(owner);
        data_.SaveConfiguration(CurrentWindowState(), owner);
      }
      faults_.SetOwner(nullptr);
      ::PostQuitMessage(0);
      return 0;
  }
  return ::DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace kelvane
