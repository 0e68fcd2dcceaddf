#include "ui/start_entry.h"

#include "start/start_frame.h"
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
  Win32Services& os = form.services();
  ProgramData& data = form.data();
  // Boxes of a Start have no owner (the main window is hidden), so they need no centring; a
  // fault in the progress dialog's window procedure is reported the same way.
  FaultReport faults(os.system_boxes, data.language());
  ProgressForm progress(form.instance(), data.language(), os.desktop, faults);
  InfoMessForm info(form.instance(), os.desktop, faults);
  StartServices services{data.disks(), os.system_boxes, data.error_texts(), data.locale(),
                         data.files(), os.clock,        os.processes,       progress,
                         os.clipboard, os.cdrom_drives, os.qemu_host,       os.partition_mounts};
  StartupState& state = form.startup_state();
  VirtualBoxRoad virtualbox{os.windows,
                            info,
                            os.guids,
                            state.virtualbox_settings,
                            state.virtualbox_versions,
                            state.last_session_end,
                            state.ok_button_text,
                            reinterpret_cast<WindowHandle>(form.window())};
  StartData start_data{data.entries(),      data.index(),
                       data.settings(),     data.language(),
                       data.system_disks(), data.last_system_error(),
                       data.device_change_noted(), data.data_folder()};
  MainStartWindow window(form);
  RunStartFrame(services, start_data, virtualbox, window, row);
}

}  // namespace kelvane
