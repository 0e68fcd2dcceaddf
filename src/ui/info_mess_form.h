#pragma once
// The information dialog (class "TfrmInfoMess"): an icon, a message sized to its text, an OK
// button and a "Don't show this next time" check box; shown modally, centred on the window the
// caller names.
#include <windows.h>

#include "platform/desktop.h"
#include "platform/progress.h"
#include "platform/win32/unique_handle.h"

namespace kelvane {

class InfoMessForm : public InfoDialog {
 public:
  InfoMessForm(HINSTANCE instance, const Desktop& desktop);
  bool ShowModal(const InfoRequest& request) override;

  // The dialog while it is shown (for tests), else null.
  HWND window() const { return window_; }

 private:
  static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  void LayOut(const InfoRequest& request);
  void OnActivate();

  HINSTANCE instance_;
  const Desktop& desktop_;
  HWND window_ = nullptr;
  HWND label_ = nullptr;
  HWND ok_ = nullptr;
  HWND check_ = nullptr;
  win32::UniqueGdiObject font_;
  bool done_ = false;
  bool sounded_ = false;
};

}  // namespace kelvane
