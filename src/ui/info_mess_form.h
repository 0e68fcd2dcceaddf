#pragma once
// The information dialog (class "TfrmInfoMess"): an icon, a message sized to its text, an OK
// button and a "Don't show this next time" check box; shown modally, centred on the window the
// caller names.
#include <windows.h>

#include "platform/desktop.h"
#include "platform/progress.h"
#include "platform/win32/unique_handle.h"
#include "ui/dialog_keys.h"
#include "ui/window_binding.h"

namespace kelvane {

class InfoMessForm : public InfoDialog {
 public:
  // `faults` hears of an exception in the dialog's window procedure.
  InfoMessForm(HINSTANCE instance, const Desktop& desktop, FaultReport& faults);
  bool ShowModal(const InfoRequest& request) override;

  // The dialog while it is shown (for tests), else null.
  HWND window() const { return window_.get(); }

 private:
  LRESULT HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  void LayOut(const InfoRequest& request);
  // The font and the icon for dpi_.
  void ApplyScaling(HWND image);
  int S(int design) const;
  // Every activation: the information sound, and the pointer onto OK when the user asked for
  // that (SPI_GETSNAPTODEFBUTTON).
  void OnActivate();

  HINSTANCE instance_;
  const Desktop& desktop_;
  int dpi_ = 96;
  const InfoRequest* request_ = nullptr;  // while shown
  HWND image_ = nullptr;
  HWND label_ = nullptr;
  HWND ok_ = nullptr;
  HWND check_ = nullptr;
  win32::UniqueGdiObject font_;
  win32::UniqueIcon icon_;
  bool done_ = false;
  DialogKeys dialog_keys_;
  BoundWindow<InfoMessForm, &InfoMessForm::HandleMessage> window_;
};

}  // namespace kelvane
