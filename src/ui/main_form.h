#pragma once
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <memory>
#include <string>

#include "app/program_data.h"
#include "app/startup.h"
#include "platform/win32/collation_win32.h"
#include "platform/win32/internet_win32.h"
#include "platform/win32/unique_handle.h"
#include "store/configuration_file.h"
#include "ui/main_list_view.h"
#include "ui/message_box_centring.h"
#include "ui/model/list_menu.h"
#include "ui/model/main_commands.h"
#include "ui/model/main_list.h"

namespace kelvane {

// The program's main window (class "TfrmMain") and the hidden application window (class
// "TApplication") by which other instances find this one. The rules live in MainList and
// ListMenu; this class shows them and turns the user's input into their actions.
class MainForm : public MainWindowPort {
 public:
  // `boxes` shows this window's messages centred on it; ProgramData should use the same.
  MainForm(HINSTANCE instance, const StartupServices& services, ProgramData& data,
           CentringMessageBoxes& boxes);
  ~MainForm() override;
  MainForm(const MainForm&) = delete;
  MainForm& operator=(const MainForm&) = delete;

  static bool RegisterClasses(HINSTANCE instance);

  // MainWindowPort
  bool Create(StartupState& state) override;
  WindowHandle ApplicationWindow() const override;
  const Language& CurrentLanguage() const override;
  bool MaximizedSetting() const override;
  bool EscapeKeyClosesMain() const override;
  void DisableSaving() override;
  void PrepareColumns(bool configuration_loaded) override;
  void ProbeVirtualBoxVersion() override;
  WindowBounds Show(const WindowBounds& bounds) override;
  void Maximize() override;
  void RemoveEscapeShortcut() override;
  void SetRememberMaximized(bool remember) override;
  int RunMessageLoop() override;

  HWND window() const { return main_; }
  HWND list() const { return list_view_.handle(); }
  HWND button(MainCommand id) const { return ::GetDlgItem(main_, id); }
  ProgramData& data() { return data_; }
  MainList& model() { return model_; }
  const ListMenu& list_menu() const { return list_menu_; }
  // The popup menus, for tests that look at them.
  HMENU list_popup() const { return list_popup_.get(); }
  HMENU header_popup() const { return header_popup_.get(); }
  // The window as the configuration file stores it.
  MainWindowState CurrentWindowState() const;

  // RebuildColumns, and the resize handling (also after a language change).
  void RebuildColumns();
  void ResizeHandling();

 private:
  static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleMain(UINT msg, WPARAM wp, LPARAM lp);
  void CreateControls();
  void AppendSystemMenu();
  void LayOut();
  void ApplyLanguageTexts();
  int NumberColumnDefaultWidth() const;
  WindowHandle Owner() const { return reinterpret_cast<WindowHandle>(main_); }

  // Commands (main_commands.cpp).
  void OnCommand(UINT id);
  bool OnListKey(UINT vk);
  void btnStartClick();
  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();
  void btnOptionsClick();
  void btnExitClick();
  void MoveRow(bool up);
  void SelectNext(bool down);
  void OpenHelp();
  void Save(unsigned files);

  // Menus (main_menus.cpp).
  void BuildMenus();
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

  HINSTANCE instance_;
  const StartupServices& services_;
  ProgramData& data_;
  CentringMessageBoxes& boxes_;
  StartupState* state_ = nullptr;
  HWND application_ = nullptr;
  HWND main_ = nullptr;
  MainList model_;
  ListMenu list_menu_;
  MainListView list_view_;
  win32::Win32Collation collation_;
  win32::Win32Internet internet_;
  win32::UniqueMenu list_popup_;
  win32::UniqueMenu header_popup_;
  win32::UniqueGdiObject bold_font_;
  win32::UniqueGdiObject button_font_;
  std::array<std::wstring, 5> header_captions_{L"#", L"Name", L"VM name", L"Drive", L"Second drive"};
  std::array<std::wstring, 6> list_menu_captions_{L"Add", L"Edit", L"Delete", L"Move up", L"Move down", L"Refresh"};
  bool saving_enabled_ = true;
  bool remember_maximized_ = true;
  bool dragging_ = false;
  int list_margin_ = 8;
  int button_width_ = 75;
  int button_margin_ = 11;
  int button_height_ = 25;
};

}  // namespace kelvane
