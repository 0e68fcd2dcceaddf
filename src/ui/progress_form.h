#pragma once
// The progress dialog (class "TfrmProgress"): a message, a smooth progress bar and one button.
// Enter, Esc and the button set ProgressCancelled and hide the dialog; the close box hides it
// without the flag.
#include <windows.h>

#include "platform/desktop.h"
#include "platform/progress.h"
#include "platform/win32/unique_handle.h"
#include "ui/dialog_keys.h"
#include "ui/window_binding.h"

namespace kelvane {

class Language;

class ProgressForm : public ProgressDialog {
 public:
  // `faults` hears of an exception in the dialog's window procedure.
  ProgressForm(HINSTANCE instance, const Language& language, const Desktop& desktop, FaultReport& faults);
  ~ProgressForm() override;
  ProgressForm(const ProgressForm&) = delete;
  ProgressForm& operator=(const ProgressForm&) = delete;

  ProgressFlags& Flags() override { return flags_; }
  void Create() override;
  void SetMessage(const std::wstring& text) override;
  void SetButtonCaption(const std::wstring& caption) override;
  void SetMaximum(int maximum) override;
  void SetPosition(int position) override;
  void Show() override;
  void HandlePendingMessages() override;
  bool IsVisible() const override;
  void Close() override;
  void Destroy() override;

  HWND window() const { return window_.get(); }
  HWND button() const { return button_; }

 private:
  LRESULT HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp);
  // Sizes and places the dialog around its message, centred on the work area.
  void Arrange();
  void ApplyFonts();
  int S(int design) const;

  HINSTANCE instance_;
  int dpi_ = 96;
  const Language& language_;
  const Desktop& desktop_;
  ProgressFlags flags_;
  HWND label_ = nullptr;
  HWND bar_ = nullptr;
  HWND button_ = nullptr;
  win32::UniqueGdiObject dialog_font_;
  win32::UniqueGdiObject message_font_;
  DialogKeys dialog_keys_;
  BoundWindow<ProgressForm, &ProgressForm::HandleMessage> window_;
};

}  // namespace kelvane
