#pragma once
#include <windows.h>

#include "app/startup.h"
#include "platform/win32/unique_handle.h"
#include "app/program_data.h"
#include "store/configuration_file.h"

namespace kelvane {

// Identifiers of the main window's controls and commands, dispatched from one WM_COMMAND handler.
enum MainCommand : UINT {
  kIdList = 100,
  kIdStart = 101,
  kIdAdd,
  kIdEdit,
  kIdDelete,
  kIdOptions,
  kIdExit,
};

// The program's main window (class "TfrmMain") and the hidden application window (class
// "TApplication") by which other instances find this one.
class MainForm : public MainWindowPort {
 public:
  MainForm(HINSTANCE instance, const StartupServices& services, ProgramData& data);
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
  HWND list() const { return list_; }
  HWND button(MainCommand id) const { return ::GetDlgItem(main_, id); }
  ProgramData& data() { return data_; }
  // The window as the configuration file stores it.
  MainWindowState CurrentWindowState() const;

 private:
  static LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK ApplicationProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT HandleMain(UINT msg, WPARAM wp, LPARAM lp);
  void CreateControls();
  void AppendSystemMenu();
  void LayOut();
  void ApplyLanguageTexts();
  void FillList();
  int NumberColumnDefaultWidth() const;
  void OnCommand(UINT id);
  void OnDestroy();

  HINSTANCE instance_;
  const StartupServices& services_;
  ProgramData& data_;
  StartupState* state_ = nullptr;
  HWND application_ = nullptr;
  HWND main_ = nullptr;
  HWND list_ = nullptr;
  win32::UniqueGdiObject list_font_;
  win32::UniqueGdiObject bold_font_;
  bool saving_enabled_ = true;
  bool remember_maximized_ = true;
  bool escape_closes_ = true;
  int list_margin_ = 8;
  int button_width_ = 75;
  int button_margin_ = 11;
  int button_height_ = 25;
};

}  // namespace kelvane
