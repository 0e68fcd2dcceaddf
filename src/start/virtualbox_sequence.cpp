#include "start/virtualbox_sequence.h"

#include <chrono>
#include <optional>

#include "drives/resolve_drives.h"
#include "lang/messages.h"
#include "start/launch_and_wait.h"
#include "start/start_log.h"
#include "vbox/id_generator.h"
#include "vbox/update_method.h"
#include "vbox/vbox_services.h"
#include "vbox/vboxmanage_runner.h"
#include "vbox/vm_reference.h"
#include "vbox/vm_settings_edit.h"
#include "vbox/window_watch.h"

namespace kelvane {
namespace {

using namespace std::chrono_literals;

constexpr auto kPauseAfterVm = 200ms;

// Shown until the user leaves its check box ticked ("Don't show this next time").
void ShowStartInformation(StartContext& start, VirtualBoxRoad& road) {
  Settings& settings = start.data.settings;
  if (settings.StartMessageShowed) return;
  settings.StartMessageShowed =
      ShowInformation(road.info, start.data.language, Msg::InfoStart, road.main_window);
}

// One VirtualBox Start after its information dialog: the services of the VirtualBox road over
// the frame's, and the state that lives for this Start.
class VirtualBoxStart {
 public:
  VirtualBoxStart(StartContext& start, VirtualBoxRoad& road)
      : start_(start),
        os_(start.os),
        data_(start.data),
        road_(road),
        entry_(start.entry),
        versions_(road.versions),
        paths_(PathsBeside(start.data.settings.VirtualBoxPath)),
        ids_(road.guids, os_.clock),
        vbox_{os_.files, os_.disks,      os_.clock,  ids_, os_.boxes, data_.language, os_.error_texts,
              os_.locale, &start.record},
        watch_{road.windows, os_.clock, os_.boxes, os_.progress, data_.language, road.ok_button_text},
        jobs_{os_.processes, os_.error_texts, data_.language},
        runner_(watch_, jobs_, os_.files, data_.settings.VirtualBoxPath, versions_) {}

  void Run() {
    const Settings& settings = data_.settings;
    start_.record.Line(L"VirtualBox " + settings.VirtualBoxPath + L", version " + VersionText(versions_.version));
    // A failed lookup is acted on only when the settings file is reached.
    const VmResolution vm = ResolveEntryVM(entry_, {os_.files, os_.locale, road_.global_settings},
                                           data_.language);

    VmUpdateMethod method = ChooseStartMethod(settings.MethodToUpdateTheVM, road_.windows, list_, entry_.VMName);
    if (method == VmUpdateMethod::Direct) {
      if (!CloseVirtualBoxManager(watch_, list_) || !WaitForVmWindowsClosed(watch_, list_)) return;
      if (!LetServiceEnd(method)) return;
    } else {
      if (!CheckVmNotRunning(watch_, list_, entry_.VMName, road_.last_session_end)) return;
      if (versions_.VBoxSvcWait) WaitForPreviousSession(watch_, list_, versions_, road_.last_session_end);
    }

    StartSession& session = start_.session;
    const std::optional<EntryDrives> drives =
        ResolveEntryDrives(start_.host, entry_, settings, os_.boxes, data_.language, os_.locale, os_.error_texts);
    if (!drives) return;
    session.first = drives->first;
    session.second = drives->second;
    start_.record.DrivesResolved(entry_, session.first, session.second);
    if (!CollectVolumes(start_.volume_services, session.first, session.second, entry_.FirstDriveName,
                        entry_.SecondDriveName, session.volumes)) {
      return;
    }
    if (!PrepareVolumes(start_.volume_services, settings, session.volumes)) return;
    session.VolumesPrepared = true;

    // Without any drive the VM starts as it is, whatever the lookup found.
    bool loaded = false;
    ListsBefore lists_before;
    if (session.first != NoDrive || session.second != NoDrive) {
      if (!vm.ok) {
        if (AskCantAddDrives(vbox_, vm.reason) == ApplyOutcome::Leave) return;
      } else {
        const ApplyResult applied = ApplyDrivesToVm(
            vbox_, runner_,
            {entry_, vm.vm, session.first, session.second, method, settings.ShowCPUVirtualizationOption,
             settings.ShowSecondDriveOption});
        if (applied.outcome == ApplyOutcome::Leave) return;
        loaded = applied.loaded;
        lists_before = applied.lists_before;
      }
    }

    RunVm();

    // Nothing was taken from a settings file that this Start did not read.
    if (!settings.RemoveDriveAfterClosing || !loaded) return;
    if (const std::optional<RemoveResult> removed = RemoveAfterVm(vm.vm, lists_before, {})) {
      if (removed->ok) start_.record.DrivesRemoved();
    }
  }

  // The removal after the VM: the method chosen again, VirtualBox's Manager and service dealt
  // with (nothing when the user stopped there), the drives taken out of `vm`.
  std::optional<RemoveResult> RemoveAfterVm(const ResolvedVm& vm, const ListsBefore& lists_before,
                                            RemovalOptions options) {
    VmUpdateMethod method = ChooseAfterVmMethod(data_.settings.MethodToUpdateTheVM, road_.windows, list_,
                                                versions_, os_.clock.Now(), road_.last_session_end);
    if (method == VmUpdateMethod::Direct) {
      if (!CloseVirtualBoxManager(watch_, list_) || !LetServiceEnd(method)) return std::nullopt;
    }
    RemoveResult removed = RemoveDrivesFromVm(vbox_, runner_, entry_, vm, method, true, lists_before, options);
    start_.record.Line(removed.ok ? (removed.changed ? L"The drives were taken out of the settings file"
                                                     : L"The settings file held none of the drives")
                                  : L"The drives could not be taken out: " + removed.reason);
    return removed;
  }

 private:
  // Before the settings file is edited directly, VirtualBox's service must have ended, or it
  // could write its own copy of the settings over the edit. 4.2 and 4.3.0 to 4.3.10: as long
  // as the user wants, ending it on request (false: the Start stops). From 5.0 on the service
  // keeps a VM's settings for some seconds after its last client: waited for as long as for
  // 4.3.0, then the change goes through VBoxManage instead.
  bool LetServiceEnd(VmUpdateMethod& method) {
    if (versions_.VBoxSvcWait) {
      return WaitForVBoxSvcExit(watch_, list_, ServiceWaitSteps(versions_.VBoxSvcLongWait),
                                WhenServiceStays::AskToEnd) == ServiceWait::Ended;
    }
    if (ServiceKeepsSettings(versions_) &&
        WaitForVBoxSvcExit(watch_, list_, ServiceWaitSteps(true), WhenServiceStays::Report) ==
            ServiceWait::Running) {
      method = VmUpdateMethod::VBoxManage;
    }
    return true;
  }

  // Starts the VM and waits for it to end; a VM that could not be started is reported, and
  // the Start goes on either way. The exit code is not judged.
  void RunVm() {
    const std::wstring& program =
        StartsVmsWithRunner(versions_) ? paths_.runner : data_.settings.VirtualBoxPath;
    const HypervisorRun run = LaunchAndWait(start_, VirtualBoxCommandLine(entry_, program), paths_.folder,
                                            {Msg::LineTooLong, Msg::VBUnableLaunch, Msg::VmWaitFailed});
    if (!run.ran) return;
    road_.last_session_end = os_.clock.Now();
    os_.clock.Sleep(kPauseAfterVm);
  }

  StartContext& start_;
  StartServices& os_;
  StartData& data_;
  VirtualBoxRoad& road_;
  VMentry& entry_;
  const VBoxVersionFlags& versions_;
  const VirtualBoxPaths paths_;
  IdGenerator ids_;
  const VBoxServices vbox_;
  const WatchServices watch_;
  const JobServices jobs_;
  VBoxManageRunner runner_;
  WindowList list_;
};

}  // namespace

std::wstring VirtualBoxCommandLine(const VMentry& entry, const std::wstring& program) {
  std::wstring line = L"\"" + program + L"\"";
  switch (entry.ModeToLoadVM) {
    case LoadMode::VMName: line += L" --startvm " + QuoteArgument(entry.VMID); break;
    case LoadMode::PathToVM: line += L" --startvm " + QuoteArgument(entry.PathToVM); break;
    case LoadMode::ExeParameters: line += L" " + entry.ExeParams; break;
  }
  if (entry.Run == RunMode::FullscreenOrHidden) line += L" --fullscreen";
  return line;
}

void RunVirtualBoxSequence(StartContext& start, VirtualBoxRoad& road) {
  ShowStartInformation(start, road);
  VirtualBoxStart(start, road).Run();
}

std::optional<RemoveResult> RemoveDrivesAfterInterruptedStart(StartContext& start, VirtualBoxRoad& road,
                                                              const ResolvedVm& vm, const ListsBefore& lists_before) {
  return VirtualBoxStart(start, road).RemoveAfterVm(vm, lists_before, {.tell = false, .delete_descriptors = false});
}

}  // namespace kelvane
