/*
 * Builds the fake machine the entry editor tests run on, and the services bundle through which
 * EntryEditor reaches it. The constructor registers the disks and volumes, writes a VirtualBox
 * settings file under the user profile and loads it into global. It then sets the QEMU path and
 * the two entries. Open and Show create and display an editor as the main window does. host,
 * registry and services are initialized from members declared above them, so the declaration order
 * must stay as it is.
 */
#pragma once
// The entry editor's machine room: two USB sticks and the system disk, a DVD writer, two
// registered VirtualBox VMs, 4 GiB of memory, a scripted user and two entries.
#include <memory>
#include <string>

#include "fakes/fake_cdrom_drives.h"
#include "fakes/fake_disk_room.h"
#include "fakes/fake_error_texts.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_locale.h"
#include "fakes/fake_memory_status.h"
#include "fakes/fake_progress.h"
#include "fakes/fake_session.h"
#include "fakes/scripted_user.h"
#include "ui/model/entry_editor.h"

namespace kelvane::testing {

inline constexpr WindowHandle kEditorWindow = 0xED;
inline constexpr const char* kStick = "Acme Flash, 14.9 GB";  // drive 2, E:
inline constexpr const char* kCard = "Acme Card, 7.45 GB";    // drive 3, F:
// The stick as a drive list shows it: the text, then a comma, two blanks and the volume letter in
// brackets.
inline constexpr const char* kStickItem = "Acme Flash, 14.9 GB,  [E]";

struct EditorRoom {
  EditorRoom() {
    fakes::FakeDrive system;
    system.vendor = "Disko";
    system.bus_type = ioctl::kBusTypeSata;
    disks.AddDrive(0, system);
    disks.AddVolume('C', {DriveType::Fixed, 0u, ioctl::kBusTypeSata});
    fakes::FakeDrive stick;
    stick.product = "Flash";
    disks.AddDrive(2, stick);
    disks.AddVolume('E', {DriveType::Removable, 2u});
    fakes::FakeDrive card;
    card.product = "Card";
    // 8,004,304,896 bytes divided by 2^30 is 7.45, the size in kCard.
    card.length = 8'004'304'896;
    disks.AddDrive(3, card);
    disks.AddVolume('F', {DriveType::Removable, 3u});
    disks.AddVolume('D', {DriveType::CdRom, 1u});
    wmi.Add("D:", "Optico BD-RE");

    // USERPROFILE leads to the VirtualBox.xml added below. That file registers two machines and
    // sets D:\VMs as the default machine folder.
    environment.values[L"USERPROFILE"] = L"C:\\Users\\ann";
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<VirtualBox xmlns=\"http://www.virtualbox.org/\" version=\"1.12-windows\">\n"
        "  <Global>\n    <MachineRegistry>\n"
        "      <MachineEntry uuid=\"{0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92}\" src=\"D:\\VMs\\XP\\XP.vbox\"/>\n"
        "      <MachineEntry uuid=\"{5d1f0c2e-8a41-4b7c-9e3d-2f6a7b8c9d01}\" src=\"D:\\VMs\\Linux\\Linux.vbox\"/>\n"
        "    </MachineRegistry>\n    <SystemProperties defaultMachineFolder=\"D:\\VMs\"/>\n  </Global>\n"
        "</VirtualBox>\n";
    files.AddFile(L"C:\\Users\\ann\\.VirtualBox\\VirtualBox.xml", {xml.begin(), xml.end()});
    files.AddDirectory(L"D:\\VMs\\XP");
    files.AddDirectory(L"D:\\VMs\\Linux");
    files.AddDirectory(kDataFolder);
    // Loaded only after the environment and the files above are in place, since it reads them.
    global = LoadGlobalVBoxSettings(environment, files);

    settings.QemuPath = L"C:\\Q\\qemu.exe";
    VMentry xp;
    xp.Name = L"XP";
    xp.ModeToLoadVM = LoadMode::VMName;
    xp.VMName = L"XP";
    xp.VMID = L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92";
    xp.FirstDriveName = kStick;
    VMentry qemu;
    qemu.Name = L"Stick";
    qemu.Type = VMType::Qemu;
    qemu.ExeParams = L"-boot c";
    qemu.FirstDriveName = kCard;
    qemu.Memory = 1024;
    qemu.Audio = AudioDevice::IntelHdAudio;
    entries = {xp, qemu};
  }

  EditorRoom(const EditorRoom&) = delete;
  EditorRoom& operator=(const EditorRoom&) = delete;

  // The editor for Add (no index) or Edit, created as the main window creates it.
  std::unique_ptr<EntryEditor> Open(std::optional<std::size_t> index = std::nullopt, int dropped = -1) {
    auto editor = std::make_unique<EntryEditor>(services, settings, entries, index, dropped);
    editor->SetWindow(kEditorWindow);
    // A fixed 7 pixels per character makes every measured text width predictable.
    editor->SetTextWidth([](const std::string& text) { return 7 * static_cast<int>(text.size()); });
    return editor;
  }

  // Shown: visible, then its first activation.
  static void Show(EntryEditor& editor) {
    editor.SetVisible(true);
    editor.FirstActivation();
  }

  // The item of `list` whose text begins with `name`.
  static int ItemOf(const DriveList& list, const std::string& name) {
    for (std::size_t i = 0; i < list.drives.size(); ++i) {
      // Item numbers start at 1 because item 0 of a drive list is None; -1 means no item matched.
      if (list.drives[i].text.starts_with(name)) return static_cast<int>(i) + 1;
    }
    return -1;
  }

  static constexpr const wchar_t* kDataFolder = L"C:\\Users\\ann\\AppData\\Roaming\\Kelvane";

  fakes::FakeDiskRoom disks;
  std::uint32_t last_system_error = 0;
  HostDrives host{disks, SystemDisks::Of({0}), last_system_error};
  fakes::FakeCdromDrives wmi;
  fakes::FakeFileSystem files;
  fakes::FakeLocale locale;
  fakes::FakeErrorTexts error_texts;
  fakes::ScriptedUser user;
  fakes::FakeInfoDialog info;
  fakes::FakeMemoryStatus memory;
  fakes::FakeEnvironment environment;
  VBoxGlobalSettings global;
  VBoxRegistry registry{files, locale, global};
  Language language;
  Settings settings;
  EntryList entries;
  EditorServices services{user, language, files, locale, error_texts, host, wmi, info, memory, registry};
};

}  // namespace kelvane::testing
