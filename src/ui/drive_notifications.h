#pragma once
// The main window's device-notification component ("TComponentDrive"): a hidden top-level window
// registered for the disk interface's notifications. Volume arrivals come too, because Windows
// broadcasts them to every top-level window; a message-only window would never see them.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>

#include "ui/window_binding.h"

namespace kelvane {

inline constexpr wchar_t kDriveNotificationsClass[] = L"TComponentDrive";

class DriveNotifications {
 public:
  // `handler` gets each WM_DEVICECHANGE: the event and the bytes of its broadcast header.
  using Handler = std::function<void(std::uint32_t event, std::span<const std::uint8_t> header)>;

  DriveNotifications(FaultReport& faults, Handler handler);
  ~DriveNotifications();
  DriveNotifications(const DriveNotifications&) = delete;
  DriveNotifications& operator=(const DriveNotifications&) = delete;

  static bool Register(HINSTANCE instance);
  // Creates the hidden window and registers it for disk notifications; false when the window
  // could not be made (a failed registration leaves the volume broadcasts, and is no failure).
  bool Create(HINSTANCE instance);
  // Unregisters, then destroys the window.
  void Destroy();

  HWND window() const { return window_.get(); }
  bool registered() const { return notification_ != nullptr; }

 private:
  LRESULT HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp);

  Handler handler_;
  HDEVNOTIFY notification_ = nullptr;
  BoundWindow<DriveNotifications, &DriveNotifications::HandleMessage> window_;
};

}  // namespace kelvane
