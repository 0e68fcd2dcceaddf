#pragma once
// Two dialogs live here, both driven from the core: the progress dialog of the long waits
// (ProgressDialog, ProgressWait) and, further down, the information dialog of the one-time
// explanations (InfoDialog, InfoRequest). The windows implement the interfaces; the core only
// sees these.
#include <string>

#include "platform/window_handle.h"

namespace kelvane {

// The flags the progress dialog shares with the wait that shows it.
struct ProgressFlags {
  bool ProgressShown = false;      // the dialog of the current wait has been shown
  bool ProgressCancelled = false;  // the user pressed the dialog's button
};

// The progress dialog (at most one): a message, a progress bar and one button whose meaning
// the caller decides. Its button sets ProgressCancelled and hides the dialog; the close box
// hides it without setting the flag.
class ProgressDialog {
 public:
  virtual ~ProgressDialog() = default;
  virtual ProgressFlags& Flags() = 0;
  // Creates the dialog unless it exists.
  virtual void Create() = 0;
  virtual void SetMessage(const std::wstring& text) = 0;
  virtual void SetButtonCaption(const std::wstring& caption) = 0;
  virtual void SetMaximum(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  // Shows the dialog without making it modal.
  virtual void Show() = 0;
  // Lets the pending window messages of this thread be handled.
  virtual void HandlePendingMessages() = 0;
  virtual bool IsVisible() const = 0;
  // Hides the dialog.
  virtual void Close() = 0;
  virtual void Destroy() = 0;
};

// One wait's use of the progress dialog: construct before the wait (clears the flags and
// creates the dialog), Show() when the wait becomes long, Step() in the wait loop; the
// destructor closes and destroys a dialog that was shown.
class ProgressWait {
 public:
  explicit ProgressWait(ProgressDialog& dialog) : dialog_(dialog) {
    dialog_.Flags() = ProgressFlags{};
    dialog_.Create();
  }
  ~ProgressWait() {
    if (!dialog_.Flags().ProgressShown) return;
    if (dialog_.IsVisible()) dialog_.Close();
    dialog_.Destroy();
  }
  ProgressWait(const ProgressWait&) = delete;
  ProgressWait& operator=(const ProgressWait&) = delete;

  void Show(const std::wstring& message, const std::wstring& button_caption, int maximum) {
    dialog_.SetMessage(message);
    dialog_.SetButtonCaption(button_caption);
    dialog_.SetMaximum(maximum);
    dialog_.Show();
    dialog_.HandlePendingMessages();
    dialog_.Flags().ProgressShown = true;
  }

  // Moves the bar and handles pending messages; false once the user pressed the button or
  // closed the dialog. Without a shown dialog it only reports the flag.
  bool Step(int position) {
    if (dialog_.Flags().ProgressShown) {
      dialog_.SetPosition(position);
      dialog_.HandlePendingMessages();
      if (!dialog_.IsVisible()) return false;
    }
    return !dialog_.Flags().ProgressCancelled;
  }

  bool Cancelled() const { return dialog_.Flags().ProgressCancelled; }

 private:
  ProgressDialog& dialog_;
};

// What the information dialog shows; the caller fills every text.
struct InfoRequest {
  std::wstring caption;
  std::wstring message;
  std::wstring ok_caption;
  std::wstring check_caption;
  bool checked = true;
  WindowHandle centre_on = kNoWindow;  // the entry editor while it exists, else the main window
};

// The information dialog (at most one): shown modally; the result is the check box's state.
class InfoDialog {
 public:
  virtual ~InfoDialog() = default;
  virtual bool ShowModal(const InfoRequest& request) = 0;
};

}  // namespace kelvane
