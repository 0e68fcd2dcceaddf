#include "ui/start_entry.h"

#include "platform/win32/cdrom_drives_win32.h"
#include "platform/win32/clipboard_win32.h"
#include "platform/win32/clock_win32.h"
#include "platform/win32/desktop_win32.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/file_system_win32.h"
#include "platform/win32/file_version_win32.h"
#include "platform/win32/guid_win32.h"
#include "platform/win32/message_box_win32.h"
#include "platform/win32/processes_win32.h"
#include "platform/win32/top_level_windows_win32.h"
#include "qemu/start_frame.h"
#include "ui/fault_report.h"
#include "ui/info_mess_form.h"
#include "ui/main_form.h"
#include "ui/progress_form.h"

namespace kelvane {
namespace {

// The main window as the Start frame drives it. The application window is hidden and shown
// with it, so that another instance can tell that this one's interface is hidden.
class MainStartWindow : public StartWindowPort {
 public:
  explicit MainStartWindow(MainForm& form) : form_(form) {}

  void HideMainWindow() override {
    ::ShowWindow(form_.window(), SW_HIDE);
    ::ShowWindow(Application(), SW_HIDE);
  }
  void ShowMainWindow() override {
    form_.BringToFront();
    // The clean-up may have recomputed the presence marks (a drive came or went meanwhile).
    form_.ShowPresenceImages();
  }
  void ReleaseStartButton() override {
    ::SendMessageW(form_.button(kIdStart), BM_SETSTATE, FALSE, 0);
  }

 private:
  HWND Application() const { return reinterpret_cast<HWND>(form_.ApplicationWindow()); }
  MainForm& form_;
};

}  // namespace

void StartSelectedEntry(MainForm& form, int row) {
  ProgramData& data = form.data();
  // Boxes of a Start have no owner (the main window is hidden), so they need no centring.
  win32::Win32MessageBoxes boxes;
  win32::Win32ErrorTexts error_texts;
  win32::Win32FileSystem files;
  win32::Win32Clock clock;
  win32::Win32FileVersions file_versions;
  win32::Win32Processes processes;
  win32::Win32Clipboard clipboard;
  win32::Win32CdromDrives cdrom_drives;
  win32::Win32Desktop desktop;
  win32::Win32TopLevelWindows windows;
  win32::Win32GuidGenerator guids;
  // A fault in the progress dialog's window procedure is reported without an owner, like every
  // box of a Start.
  FaultReport faults(boxes, data.language());
  const auto instance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(form.window(), GWLP_HINSTANCE));
  ProgressForm progress(instance, data.language(), desktop, faults);
  InfoMessForm info(instance, desktop, faults);
  StartServices os{data.disks(), boxes,     error_texts,  data.locale(), files,   clock,
                   file_versions, processes, clipboard,    cdrom_drives,  progress,
                   windows,       info,      guids};
  StartupState& state = form.startup_state();
  StartData start_data{data.entries(),       data.index(),          data.settings(),
                       data.language(),      data.system_drive(),   data.last_system_error(),
                       data.device_change_noted(),
                       state.virtualbox_settings, state.virtualbox_versions, state.last_session_end,
                       state.ok_button_text, reinterpret_cast<WindowHandle>(form.window()),
                       data.data_folder()};
  MainStartWindow window(form);
  RunStartFrame(os, start_data, window, row);
}

}  // namespace kelvane
