#include "start/start_frame.h"

#include <stdexcept>

#include "drives/drive_presence.h"
#include "start/qemu_sequence.h"
#include "start/virtualbox_sequence.h"

namespace kelvane {
namespace {

// Everything between the prologue and the clean-up, for a selected entry.
void RunSelected(StartContext& start, VirtualBoxRoad* virtualbox, StartWindowPort& window) {
  window.HideMainWindow();
  // The session's volume list starts empty; a VirtualBox entry's information dialog is the
  // first step of its road.
  if (start.entry.Type == VMType::Qemu) {
    RunQemuSequence(start);
  } else if (virtualbox) {
    RunVirtualBoxSequence(start, *virtualbox);
  } else {
    throw std::logic_error("a VirtualBox entry reached a Start on a host without VirtualBox");
  }
}

void CleanUp(StartServices& os, StartData& data, StartSession& session, HostDrives& host,
             VolumeServices& volume_services, StartWindowPort& window,
             std::uint32_t previous_error_mode) {
  ReleaseVolumes(session.volumes);
  if (session.VolumesPrepared) {
    UpdateDiskProperties(os.disks, session.first);
    UpdateDiskProperties(os.disks, session.second);
  }
  // After the partition tables were re-read, which the kernel refuses while any is mounted.
  MountPartitionsBack(volume_services, os.mounts, session.mounted);
  os.disks.SetErrorMode(previous_error_mode);
  window.ReleaseStartButton();
  if (data.device_change_noted) {
    data.device_change_noted = false;
    MarkPresentDrives(host, data.entries, data.index, data.settings);
  }
  window.ShowMainWindow();
}

void RunFrame(StartServices& os, StartData& data, VirtualBoxRoad* virtualbox, StartWindowPort& window,
              int selected) {
  const std::uint32_t previous_error_mode = os.disks.SetErrorMode(kSemFailCriticalErrors);
  data.device_change_noted = false;

  HostDrives host{os.disks, data.system_disks, data.last_system_error};
  VolumeServices volume_services{host, os.boxes, data.language, os.locale, os.error_texts, os.clock, os.progress};
  StartSession session;
  try {
    if (selected >= 0 && static_cast<std::size_t>(selected) < data.entries.size()) {
      StartContext start{os,      data, data.entries[static_cast<std::size_t>(selected)],
                         session, host, volume_services};
      RunSelected(start, virtualbox, window);
    }
  } catch (...) {
    CleanUp(os, data, session, host, volume_services, window, previous_error_mode);
    throw;
  }
  CleanUp(os, data, session, host, volume_services, window, previous_error_mode);
}

}  // namespace

void RunStartFrame(StartServices& os, StartData& data, VirtualBoxRoad& virtualbox,
                   StartWindowPort& window, int selected) {
  RunFrame(os, data, &virtualbox, window, selected);
}

void RunStartFrame(StartServices& os, StartData& data, StartWindowPort& window, int selected) {
  RunFrame(os, data, nullptr, window, selected);
}

}  // namespace kelvane
