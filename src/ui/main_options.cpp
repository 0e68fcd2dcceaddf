// The main window's side of the options dialog's OK and of the drive presence marks: device
// notifications and Refresh.
#include "drives/device_change.h"
#include "drives/drive_presence.h"
#include "ui/main_form.h"

namespace kelvane {

void MainForm::OnDeviceChange(std::uint32_t event, std::span<const std::uint8_t> header) {
  HostDrives host{data_.disks(), data_.system_disks(), data_.last_system_error()};
  DeviceChangeTarget target{host, data_.entries(), data_.index(), data_.settings(), data_.device_change_noted()};
  // While a Start hides the window the change is only noted; its clean-up recomputes the marks.
  const bool showing = main_ && ::IsWindowVisible(main_.get());
  if (HandleDeviceChange(target, showing, event, header) == DeviceChangeOutcome::Marked) {
    list_view_.UpdatePresenceImages();
  }
}

void MainForm::RefreshDrivePresence() {
  HostDrives host{data_.disks(), data_.system_disks(), data_.last_system_error()};
  MarkPresentDrives(host, data_.entries(), data_.index(), data_.settings());
  list_view_.UpdatePresenceImages();
}

void MainForm::ShowSecondDrive(bool on) {
  std::vector<HeaderItem>& headers = data_.headers();
  if (on) {
    // Shown as its header menu item shows it, without marks: the drives are looked at again by
    // the next Refresh or device change.
    headers[kSecondDriveTag].Checked = true;
    RebuildColumns();
    if (const int column = model_.ColumnOfTag(kSecondDriveTag); column > 0) list_view_.ClearColumnImages(column);
  } else {
    const int column = model_.ColumnOfTag(kSecondDriveTag);
    if (column > 0) {
      headers[kSecondDriveTag].Tag = ListView_GetColumnWidth(list_view_.handle(), column);
      list_view_.DeleteColumn(column);
    }
    model_.RebuildColumns();
  }
  // "First drive" or "Drive" for the drive column and its header menu item.
  ApplyLanguageTexts();
  ResizeHandling();
}

void MainForm::SaveEntries() { Save(kSaveEntries); }
void MainForm::SaveConfiguration() { Save(kSaveConfiguration); }

void MainForm::ApplyListFont() {
  list_view_.ApplyFont(!data_.settings().AutomaticFont);
  SetNumberColumnWidth();
  ResizeHandling();
  RepaintList();
}

void MainForm::SetEscapeShortcut(bool on) {
  list_menu_.SetEscapeShortcut(on);
  BuildAccelerators();
}

void MainForm::LoadLanguage() {
  // The loader's warnings are centred on the window: it is repainted first.
  ::RedrawWindow(main_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  if (!data_.LoadLanguage(Owner())) {
    // The built-in document is unusable: the application ends without saving, once the dialog
    // that asked for the language has closed.
    DisableSaving();
    ::PostMessageW(main_.get(), WM_CLOSE, 0, 0);
    return;
  }
  ApplyLanguageTexts();
}

}  // namespace kelvane
