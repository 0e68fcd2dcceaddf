#include "drives/dropped_drive.h"

#include "drives/critical_errors_off.h"
#include "drives/drive_queries.h"
#include "drives/volume_disks.h"
#include "lang/messages.h"

namespace kelvane {
namespace {

// One refusal: its message when the main window receives the drop, and when the editor does.
struct Refusal {
  Msg main;
  Msg editor;
};

constexpr Refusal kJustOneItem{Msg::JustOneItem, Msg::EditorJustOneItem};
constexpr Refusal kNotADriveRoot{Msg::NotVolDrive, Msg::NotAVolOrDrive};
constexpr Refusal kNotRemovableOrFixed{Msg::NotRemFixedLocalDrive, Msg::NotADrive};
constexpr Refusal kVolumeNotAccessible{Msg::ErrorAccessVolDrive, Msg::ErrorAccessVolume};
constexpr Refusal kNotUsb{Msg::NotUSBDrive, Msg::NotUSB};
constexpr Refusal kNoDriveNumber{Msg::ErrorGetDriveNr, Msg::ErrorDriveNumber};
constexpr Refusal kSystemDrive{Msg::CantUseOSDrive, Msg::EditorCantUseOSDrive};
constexpr Refusal kDriveNotAccessible{Msg::ErrorAccessDrive, Msg::EditorErrorAccessDrive};

// ERROR_INVALID_PARAMETER: what opening a drive number outside the byte range would give.
constexpr std::uint32_t kErrorInvalidParameter = 87;
// ERROR_INVALID_FUNCTION: what asking a volume on several disks for its one disk gives.
constexpr std::uint32_t kErrorInvalidFunction = 1;

std::nullopt_t Refuse(const Refusal& refusal, DropReceiver receiver, DropCheckContext& context,
                      std::optional<std::uint32_t> error = std::nullopt) {
  const Msg message = receiver == DropReceiver::MainWindow ? refusal.main : refusal.editor;
  if (error) {
    context.host.last_system_error = *error;
    Tell(context.boxes, context.language, message, {context.error_texts.Text(*error)}, context.receiver);
  } else {
    Tell(context.boxes, context.language, message, {}, context.receiver);
  }
  return std::nullopt;
}

bool IsDriveRoot(std::wstring_view item) {
  return item.size() == 3 && item[0] >= L'A' && item[0] <= L'Z' && item[1] == L':' && item[2] == L'\\';
}

}  // namespace

std::optional<int> CheckDroppedDrive(const std::vector<std::wstring>& items, DropReceiver receiver,
                                     DropCheckContext& context) {
  if (items.size() != 1) return Refuse(kJustOneItem, receiver, context);
  if (!IsDriveRoot(items[0])) return Refuse(kNotADriveRoot, receiver, context);
  const char letter = static_cast<char>(items[0][0]);

  HostDrives& host = context.host;
  const CriticalErrorsOff errors_off(host.disks);
  const DriveType type = host.disks.RootDriveType(letter);
  if (type != DriveType::Removable && type != DriveType::Fixed) {
    return Refuse(kNotRemovableOrFixed, receiver, context);
  }
  DiskOpenResult volume = host.disks.OpenVolume(letter, DiskAccess::None);
  if (!volume.ok()) return Refuse(kVolumeNotAccessible, receiver, context, volume.error);
  if (context.settings.ListOnlyUSBDrives && !IsUsbDrive(*volume.device)) {
    return Refuse(kNotUsb, receiver, context);
  }
  const VolumeDisks disks = GetVolumeDisks(*volume.device);
  volume.device.reset();
  if (!disks.ok()) return Refuse(kNoDriveNumber, receiver, context, disks.error);
  for (const std::uint32_t disk : disks.disks) {
    if (host.system_disks.Holds(disk)) return Refuse(kSystemDrive, receiver, context);
  }
  // A root names a drive when its volume lies on one disk; a volume on several (or on none) gives
  // what the device-number query always gave for it.
  if (disks.disks.size() != 1) {
    return Refuse(kNoDriveNumber, receiver, context, kErrorInvalidFunction);
  }
  const std::uint32_t number = disks.disks[0];
  // Drive numbers are one byte, 255 meaning none: a larger device number names no drive that
  // the lists or a Start could use.
  if (number >= NoDrive.value()) {
    return Refuse(kDriveNotAccessible, receiver, context, kErrorInvalidParameter);
  }
  const DiskOpenResult drive =
      host.disks.OpenPhysicalDrive(DriveNumber(static_cast<std::uint8_t>(number)), DiskAccess::None);
  if (!drive.ok()) return Refuse(kDriveNotAccessible, receiver, context, drive.error);
  return static_cast<int>(number);
}

}  // namespace kelvane
