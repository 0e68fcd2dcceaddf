#include "start/start_frame.h"

#include <stdexcept>

#include "drives/drive_presence.h"
#include "lang/messages.h"
#include "start/qemu_sequence.h"
#include "start/recorded_services.h"
#include "start/virtualbox_sequence.h"

namespace kelvane {
namespace {

// Everything between the prologue and the clean-up, for a selected entry.
void RunSelected(StartContext& start, VirtualBoxRoad* virtualbox, StartWindowPort& window) {
  window.HideMainWindow();
  if (start.entry.Type == VMType::VirtualBox && !virtualbox) {
    throw std::logic_error("a VirtualBox entry reached a Start on a host without VirtualBox");
  }
  // The journal comes before the first change; a Start that cannot keep one goes on only when
  // the user says so.
  if (const std::uint32_t error = start.record.Begin(start.entry); error != 0) {
    if (!Ask(start.os.boxes, start.data.language, Msg::JournalNotWritten,
             {start.os.qemu_host.HostPath(start.record.journal_path()), start.os.error_texts.Text(error)},
             kNoWindow)) {
      return;
    }
  }
  // The session's volume list starts empty; a VirtualBox entry's information dialog is the
  // first step of its road.
  if (start.entry.Type == VMType::Qemu) {
    RunQemuSequence(start);
  } else {
    RunVirtualBoxSequence(start, *virtualbox);
  }
}

// The clean-up, in its order; each step is in the log (the volumes, disks and partitions
// through the recorded services).
void CleanUp(StartServices& os, StartData& data, StartSession& session, HostDrives& host,
             VolumeServices& volume_services, StartWindowPort& window, std::uint32_t previous_error_mode,
             StartRecord& record) {
  record.Line(L"Clean-up");
  ReleaseVolumes(session.volumes);
  if (session.VolumesPrepared) {
    UpdateDiskProperties(os.disks, session.first);
    UpdateDiskProperties(os.disks, session.second);
  }
  record.VolumesReleased();
  // After the partition tables were re-read, which the kernel refuses while any is mounted.
  MountPartitionsBack(volume_services, os.mounts, session.mounted);
  os.disks.SetErrorMode(previous_error_mode);
  window.ReleaseStartButton();
  if (data.device_change_noted) {
    data.device_change_noted = false;
    record.Line(L"A drive came or went meanwhile: the drive marks are computed again");
    MarkPresentDrives(host, data.entries, data.index, data.settings);
  }
  window.ShowMainWindow();
  // Last: the journal goes once everything it held is undone.
  record.End();
}

void RunFrame(StartServices& system, StartData& data, VirtualBoxRoad* virtualbox, StartWindowPort& window,
              int selected) {
  const bool selection = selected >= 0 && static_cast<std::size_t>(selected) < data.entries.size();
  StartRecord record({system.files, system.clock, system.locale, system.processes,
                      [&system](const std::wstring& path) { return system.qemu_host.HostPath(path); }},
                     selection ? data.state_folder : std::wstring());
  RecordedServices recorded(system, data.language, record);
  StartServices& os = recorded.services();
  const std::uint32_t previous_error_mode = os.disks.SetErrorMode(kSemFailCriticalErrors);
  data.device_change_noted = false;

  HostDrives host{os.disks, data.system_disks, data.last_system_error};
  VolumeServices volume_services{host, os.boxes, data.language, os.locale, os.error_texts, os.clock, os.progress};
  StartSession session;
  try {
    if (selection) {
      StartContext start{os,      data, data.entries[static_cast<std::size_t>(selected)],
                         session, host, volume_services, record};
      RunSelected(start, virtualbox, window);
    }
  } catch (...) {
    CleanUp(os, data, session, host, volume_services, window, previous_error_mode, record);
    throw;
  }
  CleanUp(os, data, session, host, volume_services, window, previous_error_mode, record);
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
