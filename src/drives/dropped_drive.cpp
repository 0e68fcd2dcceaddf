#include "drives/dropped_drive.h"

#include <string_view>

#include "drives/critical_errors_off.h"
#include "drives/drive_queries.h"
#include "platform/disk_ioctl.h"

namespace kelvane {
namespace {

// One refusal: its key and English text in section Main and in section AddEdit.
struct Text {
  std::string_view key;
  std::string_view english;
};
struct Refusal {
  Text main;
  Text editor;
};

constexpr Refusal kJustOneItem{{"JustOneItem", "Just one item at a time !"},
                               {"JustOneItem", "Just one item at a time !"}};
constexpr Refusal kNotADriveRoot{{"NotVolDrive", "Not a volume or drive !"},
                                 {"NotAVolOrDrive", "Not a volume or drive !"}};
constexpr Refusal kNotRemovableOrFixed{{"NotRemFixedLocalDrive", "This is not a removable or fixed local drive !"},
                                       {"NotADrive", "This is not a removable or fixed local drive !"}};
constexpr Refusal kVolumeNotAccessible{
    {"ErrorAccessVolDrive", "Error accessing the volume on drive !\r\n\r\nSystem message: %s"},
    {"ErrorAccessVolume", "Error accessing the volume on drive !\r\n\r\nSystem message: %s"}};
constexpr Refusal kNotUsb{{"NotUSBDrive", "This is not a USB drive !"}, {"NotUSB", "This is not a USB drive !"}};
constexpr Refusal kNoDriveNumber{
    {"ErrorGetDriveNr", "Error getting the drive number !\r\n\r\nSystem message: %s"},
    {"ErrorDriveNumber", "Error getting the drive number !\r\n\r\nSystem message: %s"}};
constexpr Refusal kSystemDrive{{"CantUseOSDrive", "This is the OS drive, can't use !"},
                               {"CantUseOSDrive", "This is the OS drive, can't use !"}};
constexpr Refusal kDriveNotAccessible{
    {"ErrorAccessDrive", "Error accessing the drive !\r\n\r\nSystem message: %s"},
    {"ErrorAccessDrive", "Error accessing the drive !\r\n\r\nSystem message: %s"}};

// ERROR_INVALID_PARAMETER: what opening a drive number outside the byte range would give.
constexpr std::uint32_t kErrorInvalidParameter = 87;

std::nullopt_t Refuse(const Refusal& refusal, DropReceiver receiver, DropCheckContext& context,
                      std::optional<std::uint32_t> error = std::nullopt) {
  const bool main = receiver == DropReceiver::MainWindow;
  const LangSection section = main ? LangSection::Main : LangSection::AddEdit;
  const Text& text = main ? refusal.main : refusal.editor;
  MessageBoxRequest request;
  if (error) {
    context.host.last_system_error = *error;
    request.text = context.language.GetLangTextFmt(section, {"Messages", text.key}, text.english,
                                                   {context.error_texts.Text(*error)});
  } else {
    request.text = context.language.GetLangText(section, {"Messages", text.key}, text.english);
  }
  request.caption = context.language.GetLangText(LangSection::MessagesType, {"Warning"}, "Warning");
  request.buttons = MessageButtons::Ok;
  request.icon = MessageIcon::Warning;
  request.owner = context.receiver;
  context.boxes.Show(request);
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
  std::uint8_t number_bytes[ioctl::device_number::kSize] = {};
  const DiskControlResult queried = volume.device->Control(ioctl::kStorageGetDeviceNumber, nullptr, 0,
                                                           number_bytes, sizeof number_bytes);
  volume.device.reset();
  if (!queried.ok()) return Refuse(kNoDriveNumber, receiver, context, queried.error);
  const std::uint32_t number = ioctl::ReadU32(number_bytes, ioctl::device_number::kDeviceNumber);
  if (number == host.system_drive.value()) return Refuse(kSystemDrive, receiver, context);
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
