/*
 * Keeps a hidden top-level window that passes WM_DEVICECHANGE arrivals and removals to a handler
 * as copied header bytes. Create makes the window, then registers it for disk-interface
 * notifications. Destroy undoes both in reverse order, and the destructor calls it. The window
 * answers each WM_DEVICECHANGE itself; every other message goes to DefWindowProcW.
 */
#include "ui/drive_notifications.h"

#include <dbt.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "drives/device_change.h"

namespace kelvane {
namespace {

// The constants of drives/device_change.h are pinned to the SDK's values, so code that reads the
// copied bytes without dbt.h agrees with what Windows sends.
static_assert(kDbtDeviceArrival == DBT_DEVICEARRIVAL && kDbtDeviceRemoveComplete == DBT_DEVICEREMOVECOMPLETE);
static_assert(kDbtDevtypVolume == DBT_DEVTYP_VOLUME && kDbtDevtypDeviceInterface == DBT_DEVTYP_DEVICEINTERFACE);
static_assert(kDevBroadcastHeaderSize == sizeof(DEV_BROADCAST_HDR));
static_assert(kDevBroadcastVolumeSize == sizeof(DEV_BROADCAST_VOLUME));

// GUID_DEVINTERFACE_DISK {53F56307-B6BF-11D0-94F2-00A0C91EFB8B}
constexpr GUID kDiskInterface = {0x53F56307, 0xB6BF, 0x11D0, {0x94, 0xF2, 0x00, 0xA0, 0xC9, 0x1E, 0xFB, 0x8B}};

// The filter as the ANSI structure with room for a 256-character name: 284 bytes.
constexpr std::size_t kFilterSize = 284;
static_assert(offsetof(DEV_BROADCAST_DEVICEINTERFACE_A, dbcc_name) + 256 == kFilterSize);

}  // namespace

DriveNotifications::DriveNotifications(FaultReport& faults, Handler handler)
    : handler_(std::move(handler)), window_(*this, faults) {}

DriveNotifications::~DriveNotifications() { Destroy(); }

bool DriveNotifications::Register(HINSTANCE instance) {
  return decltype(window_)::Register(instance, {.name = kDriveNotificationsClass});
}

bool DriveNotifications::Create(HINSTANCE instance) {
  // Top-level and never shown (WS_POPUP without WS_VISIBLE), so that broadcasts reach it.
  if (!window_.Create(instance, kDriveNotificationsClass, {.ex_style = WS_EX_TOOLWINDOW, .style = WS_POPUP})) {
    return false;
  }
  // A zeroed, aligned buffer leaves the name empty and the reserved fields zero, as the
  // registration expects.
  alignas(DEV_BROADCAST_DEVICEINTERFACE_A) unsigned char filter_bytes[kFilterSize] = {};
  auto* filter = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_A*>(filter_bytes);
  filter->dbcc_size = kFilterSize;
  filter->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter->dbcc_reserved = 0;
  filter->dbcc_classguid = kDiskInterface;
  // A failure leaves `notification_` null: volume broadcasts still arrive, and `registered()`
  // reports false.
  notification_ = ::RegisterDeviceNotificationA(window_.get(), filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  return true;
}

// Unregistration comes before the window goes, and both steps tolerate repeats, so calling Destroy
// again is harmless.
void DriveNotifications::Destroy() {
  if (notification_) ::UnregisterDeviceNotification(notification_);
  notification_ = nullptr;
  window_.Destroy();
}

LRESULT DriveNotifications::HandleMessage(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DEVICECHANGE) {
    // Only the events that carry a header; the handler reads no further than a volume's fields.
    const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lp);
    // Other events, a null LPARAM, or a header smaller than its own structure reach no handler.
    if ((wp == DBT_DEVICEARRIVAL || wp == DBT_DEVICEREMOVECOMPLETE) && header &&
        header->dbch_size >= sizeof(DEV_BROADCAST_HDR)) {
      // At most a volume broadcast's size is copied, never more than the header declares; a larger
      // device-interface broadcast is cut to that size.
      const std::size_t size = std::min<std::size_t>(header->dbch_size, sizeof(DEV_BROADCAST_VOLUME));
      std::vector<std::uint8_t> bytes(size);
      std::memcpy(bytes.data(), header, size);
      // The copy lives only for the handler's call, so a handler that keeps the bytes must copy
      // them.
      if (handler_) handler_(static_cast<std::uint32_t>(wp), bytes);
    }
    // Every WM_DEVICECHANGE is answered TRUE, also those without a header and those not passed on.
    return TRUE;
  }
  return ::DefWindowProcW(w, msg, wp, lp);
}

}  // namespace kelvane
