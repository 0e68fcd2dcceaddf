#pragma once
#include <windows.h>
#include <shellapi.h>
#include <commctrl.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "app/program_data.h"
#include "app/startup.h"
#include "platform/win32/collation_win32.h"
#include "platform/win32/internet_win32.h"
#include "platform/win32/message_filter_win32.h"
#include "platform/win32/unique_handle.h"
#include "store/configuration_file.h"
#include "ui/drive_notifications.h"
#include "ui/fault_report.h"
#include "ui/main_list_view.h"
#include "ui/menu_keys.h"
#include "ui/message_box_centring.h"
#include "ui/model/list_menu.h"
#include "ui/model/main_commands.h"
#include "ui/model/main_list.h"
#include "ui/model/layout.h"
#include "ui/model/options_apply.h"
#include "ui/speed_button.h"
#include "ui/win32_services.h"
#include "ui/window_binding.h"

namespace kelvane {

// The program's main window (class "TfrmMain") and the hidden application window (class
// "TApplication") by which other instances find this one. The rules live in MainList and
// ListMenu; this class shows them and turns the user's input into their actions.
//
// A key reaches its action in three steps: the message loop translates it with the accelerator
// table built from the list menu's shortcuts (TranslateKeys), OnCommand finds the command's
// action (ActionOf), and the action runs (DeleteEntry for Delete).
class MainForm : public MainWindowPort, public OptionsApplyPort {
 public:
  // `boxes` shows this window's messages centred on it; ProgramData should use the same.
  // `filter` lets drops through to this window and its dialogs (null: the system's filter).
  MainForm(HINSTANCE instance, Win32Services& services, ProgramData& data,
           CentringMessageBoxes& boxes, WindowMessageFilter* filter = nullptr);
  ~MainForm() override;
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  // The window classes of the main window, the application window, the speed buttons and the
  // device-notification component.
  static bool RegisterClasses(HINSTANCE instance);

  // MainWindowPort
  bool Create(StartupState& state) override;
  WindowHandle ApplicationWindow() const override;
  const Language& CurrentLanguage() const override;
  bool MaximizedSetting() const override;
  bool EscapeKeyClosesMain() const override;
  void DisableSaving() override;
  void PrepareColumns(bool configuration_loaded) override;
  // The service-wait flags from the version of VirtualBoxPath (also after the options' OK).
  void ProbeVirtualBoxVersion() override;
  void FinishInterruptedStarts() override;
  WindowBounds Show(const WindowBounds& bounds) override;
  void Maximize() override;
  void RemoveEscapeShortcut() override;
  void SetRememberMaximized(bool remember) override;
  int RunMessageLoop() override;

  // The message loop's step before TranslateMessage: the list menu's shortcuts while the list
  // has the focus, then the dialog keys. True when `msg` was used.
  bool TranslateKeys(MSG& msg);

  // OptionsApplyPort: what the options dialog's OK does to this window (ProbeVirtualBoxVersion
  // above serves both).
  void ShowSecondDrive(bool on) override;
  void SaveEntries() override;
  void RefreshDrivePresence() override;
  void ApplyListFont() override;
  void SetEscapeShortcut(bool on) override;
  void LoadLanguage() override;
  void SaveConfiguration() override;

  // WM_DEVICECHANGE of the device-notification component.
  void OnDeviceChange(std::uint32_t event, std::span<const std::uint8_t> header);
  // The drive columns' images from the entries' presence marks.
  void ShowPresenceImages() { list_view_.UpdatePresenceImages(); }
  // After a Start: the window shown and brought to the front; where Windows refuses the
  // foreground (the last input went to the VM), its taskbar button flashes instead.
  void BringToFront();

  HWND window() const { return main_.get(); }
  HINSTANCE instance() const { return instance_; }
  // The program's services, for the Start and the dialogs of this window.
  Win32Services& services() { return services_; }
  CentringMessageBoxes& boxes() { return boxes_; }
  Internet& internet() { return services_.internet; }
  WindowMessageFilter& message_filter() { return *filter_; }
  FaultReport& faults() { return faults_; }
  HWND notification_window() const { return notifications_.window(); }
  // The screen scaling the window is laid out for (96 for 100 %).
  int dpi() const { return dpi_; }
  HWND list() const { return list_view_.handle(); }
  HWND button(MainCommand id) const { return ::GetDlgItem(main_.get(), id); }
  ProgramData& data() { return data_; }
  // What start-up fixed (set by Create): VirtualBox's files and version, LastSessionEnd, the
  // system's OK caption.
  StartupState& startup_state() { return *state_; }
  MainList& model() { return model_; }
  const ListMenu& list_menu() const { return list_menu_; }
  // The popup menus, for tests that look at them.
  HMENU list_popup() const { return list_popup_.get(); }
  HMENU header_popup() const { return header_popup_.get(); }
  // The window as the configuration file stores it.
  MainWindowState CurrentWindowState() const;

  // What the dialogs of this window work with (also instance(), services() and boxes() above).
  const VBoxGlobalSettings& virtualbox_settings() const;
  // The help page, its messages owned by `owner` (this window or one of its dialogs).
  void OpenHelpFor(HWND owner);
  // The entry editor stored entry `row` (added at the end, or edited): the list shows it
  // selected and in view, and the data files named by `saves` are saved.
  void ShowStoredEntry(int row, bool added, unsigned saves);

  // RebuildColumns, and the resize handling (also after a language change).
  void RebuildColumns();
  void ResizeHandling();

 private:
  LRESULT HandleMain(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleApplication(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  bool CreateControls(HWND main);
  void AppendSystemMenu();
  void LayOut();
  void ApplyLanguageTexts();
  // Fonts, glyphs and sizes for dpi_ (at creation and after WM_DPICHANGED).
  void ApplyScaling();
  void OnDpiChanged(int dpi, const RECT& suggested);
  // The side buttons' width: the document's width unless a caption needs more beside its glyph.
  int SideButtonPixels() const;
  void SetNumberColumnWidth();
  // What a screen reader is told of the side buttons: their action and the key of each.
  void DescribeButtons();
  int Scaled(int design) const { return ScaleForDpi(design, dpi_); }
  int NumberColumnDefaultWidth() const;
  WindowHandle Owner() const { return reinterpret_cast<WindowHandle>(main_.get()); }
  // Repaints the list while the window is shown (its row shades follow the focus).
  void RepaintList();

  // Commands (main_commands.cpp).
  void OnCommand(UINT id);
  void StartEntry();
  void AddEntry();
  void EditEntry();
  void DeleteEntry();
  void OpenOptions();
  void CloseMain();
  void MoveRow(bool up);
  void SelectNext(bool down);
  void OpenHelp();
  void Save(unsigned files);

  // Menus (main_menus.cpp).
  void BuildMenus();
  // The row items enabled or greyed (their twins take the keys); the keys follow.
  void SetRowItemsEnabled(bool enabled);
  void BuildAccelerators();
  void OnContextMenu(HWND from, int x, int y);
  void ShowHeaderMenu(POINT screen);
  void ShowListMenu(POINT screen);
  void OnHeaderMenuClick(std::size_t index);

  // The list's notifications and the row drag (main_list_events.cpp).
  LRESULT OnListNotify(NMHDR* header);
  void OnColumnClick(int column);
  void BeginRowDrag();
  void DragOver(POINT client, bool drop);
  void EndRowDrag();
  bool OnSystemCommand(WPARAM command);
  // Files dropped from the shell: a drive's root opens the editor for a new entry with it.
  void OnDropFiles(HDROP drop);

  HINSTANCE instance_;
  Win32Services& services_;
  ProgramData& data_;
  CentringMessageBoxes& boxes_;
  StartupState* state_ = nullptr;
  FaultReport faults_;
  MainList model_;
  ListMenu list_menu_;
  UniqueAccelerators accelerators_;
  MainListView list_view_;
  std::array<std::unique_ptr<SpeedButton>, 6> buttons_;
  WindowMessageFilter* filter_;
  win32::UniqueMenu list_popup_;
  win32::UniqueMenu header_popup_;
  win32::UniqueGdiObject bold_font_;
  win32::UniqueGdiObject button_font_;
  std::array<std::wstring, 5> header_captions_{L"#", L"Name", L"VM name", L"Drive", L"Second drive"};
  std::array<std::wstring, 6> list_menu_captions_{L"Add", L"Edit", L"Delete", L"Move up", L"Move down", L"Refresh"};
  bool saving_enabled_ = true;
  bool remember_maximized_ = true;
  bool dragging_ = false;
  // A Start runs: its waits answer the messages other programs send to our windows, so a command
  // or a close request sent meanwhile must not touch the entries or the window the Start uses.
  bool start_running_ = false;
  int dpi_ = 96;
  // The language document's button width and text margin, designed at 100 %.
  int button_width_ = 75;
  int button_margin_ = 11;
  // Pixels at dpi_.
  int list_margin_ = 8;
  int button_pixels_ = 75;
  int button_height_ = 25;
  int glyph_size_ = 16;
  DriveNotifications notifications_{faults_, [this](std::uint32_t event, std::span<const std::uint8_t> header) {
                                      OnDeviceChange(event, header);
                                    }};
  // The two windows; the destructor destroys them while every member above still lives.
  BoundWindow<MainForm, &MainForm::HandleApplication> application_{*this, faults_};
  BoundWindow<MainForm, &MainForm::HandleMain> main_{*this, faults_};
};

}  // namespace kelvane
