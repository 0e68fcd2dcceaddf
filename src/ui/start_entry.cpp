#include "ui/start_entry.h"

#include "start/finish_start.h"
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

// The Start's services, windows and data as the main window has them, for one use.
class StartOfMainForm {
 public:
  explicit StartOfMainForm(MainForm& form)
      : form_(form),
        faults_(form.services().system_boxes, form.data().language()),
        progress_(form.instance(), form.data().language(), form.services().desktop, faults_),
        info_(form.instance(), form.services().desktop, faults_) {}

  void Run(int row) {
    MainStartWindow window(form_);
    RunStartFrame(services_, data_, road_, window, row);
  }
  void FinishLeft() { FinishInterruptedStarts(services_, data_, &road_); }

 private:
  Win32Services& os() { return form_.services(); }
  ProgramData& data() { return form_.data(); }
  StartupState& state() { return form_.startup_state(); }

  MainForm& form_;
  // Boxes of a Start have no owner (the main window is hidden), so they need no centring; a
  // fault in the progress dialog's window procedure is reported the same way.
  FaultReport faults_;
  ProgressForm progress_;
  InfoMessForm info_;
  StartServices services_{data().disks(), os().system_boxes, data().error_texts(), data().locale(),
                          data().files(), os().clock,        os().processes,       progress_,
                          os().clipboard, os().cdrom_drives, os().qemu_host,       os().partition_mounts};
  VirtualBoxRoad road_{os().windows,
                       info_,
                       os().guids,
                       state().virtualbox_settings,
                       state().virtualbox_versions,
                       state().last_session_end,
                       state().ok_button_text,
                       reinterpret_cast<WindowHandle>(form_.window())};
  StartData data_{data().entries(),      data().index(),
                  data().settings(),     data().language(),
                  data().system_disks(), data().last_system_error(),
                  data().device_change_noted(), data().data_folder(),
                  data().data_folder()};
};

}  // namespace

void StartSelectedEntry(MainForm& form, int row) { StartOfMainForm(form).Run(row); }

void FinishStartsLeft(MainForm& form) { StartOfMainForm(form).FinishLeft(); }

}  // namespace kelvane
