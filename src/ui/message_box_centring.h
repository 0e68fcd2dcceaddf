#pragma once
// Message boxes centred on the window that owns them. The owner is told to centre its next box
// by a posted private message, which the box's own modal loop dispatches once the box exists.
#include <windows.h>

#include <string>

#include "platform/desktop.h"
#include "platform/message_box.h"
#include "platform/top_level_windows.h"

namespace kelvane {

// The private message a window handles by centring the box it owns (CentreOwnedMessageBox).
inline constexpr UINT kCentreMessageBox = 0x0800;

// Shows boxes through `inner`; a box with an owner first has its caption kept in the caption
// slot and kCentreMessageBox posted to the owner.
class CentringMessageBoxes : public MessageBoxes {
 public:
  explicit CentringMessageBoxes(MessageBoxes& inner) : inner_(inner) {}
  MessageResult Show(const MessageBoxRequest& request) override;
  const std::wstring& caption_slot() const { return caption_slot_; }

 private:
  MessageBoxes& inner_;
  std::wstring caption_slot_ = L"Warning";
};

// The handler of kCentreMessageBox: the first message box (class "#32770") titled `caption`
// and owned by `owner` is moved to the centre of `owner`, kept inside the work area of the
// owner's monitor, without resizing, activating or reordering it. False when there is no such
// box.
bool CentreOwnedMessageBox(HWND owner, const std::wstring& caption, const TopLevelWindows& windows,
                           const Desktop& desktop);

}  // namespace kelvane
