/*
 * Carries an entry's drives into a VM's settings file at Start and takes them out again
 * afterwards. ApplyDrivesToVm loads the file, reports its lists, keeps a clone, and runs the
 * removal, preparation and attach passes; only when the document then differs from the clone is it
 * saved (Direct) or its collected jobs run (VBoxManage). Each failure becomes the CantAddDrives
 * question, whose answer is the outcome. RemoveDrivesFromVm reloads the file and repeats the
 * removal pass for a file loaded at Start, giving emptied lists back by the apply's lists_before.
 */
#include "vbox/vm_settings_edit.h"

#include <chrono>
#include <memory>

#include "lang/messages.h"
#include "platform/clock.h"
#include "platform/error_text.h"
#include "platform/file_system.h"
#include "platform/locale.h"
#include "vbox/settings_document.h"
#include "vbox/settings_file_save.h"
#include "vbox/settings_folder.h"
#include "vbox/settings_passes.h"
#include "vbox/vm_edit_observer.h"
#include "vbox/write_reason.h"

namespace kelvane {
namespace {

// Far above any real settings file; a larger file is not read (and so never written over).
constexpr std::size_t kMaxSettingsBytes = 64u << 20;
// Every write attempt, failed or not, is followed by this pause before its result is looked at.
constexpr auto kPauseAfterWrite = std::chrono::milliseconds(200);

// The reason text without the CR and LF characters at its end, as the questions show it.
std::wstring WithoutTrailingLineBreaks(std::wstring reason) {
  while (!reason.empty() && (reason.back() == L'\r' || reason.back() == L'\n')) reason.pop_back();
  // Example: "Access denied.\r\n" comes back as "Access denied."; line breaks inside the text
  // stay.
  return reason;
}

// reason is filled only when document is null.
struct LoadedSettings {
  std::unique_ptr<SettingsDocument> document;
  std::wstring reason;  // PleaseAllowAccess when it could not be read
};

LoadedSettings LoadSettings(const VBoxServices& s, const std::wstring& path) {
  LoadedSettings loaded;
  // A read error and a parse error both end in the PleaseAllowAccess text, with the path and that
  // error's own text.
  const FileReadResult read = s.files.ReadFile(path, kMaxSettingsBytes);
  std::wstring error;
  if (!read.ok()) {
    error = s.error_texts.Text(read.error);
  } else {
    SettingsDocument::LoadResult parsed = SettingsDocument::Load(read.bytes);
    loaded.document = std::move(parsed.document);
    error = parsed.error;
  }
  if (!loaded.document) {
    loaded.reason = MessageText(s.language, Msg::PleaseAllowAccess, {path, error});
  }
  return loaded;
}

// Writes the document as the settings file; the reason text on failure.
std::optional<std::wstring> WriteSettings(const VBoxServices& s, const std::wstring& path,
                                          const SettingsDocument& document, bool keep_previous) {
  const std::vector<std::uint8_t> bytes = document.Save();
  const AtomicSaveResult saved = SaveSettingsFile(s.files, path, bytes, keep_previous);
  s.clock.Sleep(kPauseAfterWrite);
  if (saved.ok()) return std::nullopt;
  return WriteFailureReason(path, saved, s.language, s.error_texts);
}

// Marks the failure and asks; loaded, lists_before and jobs stay as filled so far, so the caller
// sees how far the apply got.
ApplyResult AskAfterFailure(const VBoxServices& s, ApplyResult result, std::wstring reason) {
  result.failed = true;
  result.reason = WithoutTrailingLineBreaks(std::move(reason));
  result.outcome = AskCantAddDrives(s, result.reason);
  return result;
}

}  // namespace

ApplyOutcome AskCantAddDrives(const VBoxServices& s, const std::wstring& reason) {
  // Boxes shown during Start have no owner: the main window is hidden.
  return Ask(s.boxes, s.language, Msg::CantAddDrives, {WithoutTrailingLineBreaks(reason)}, kNoWindow)
             ? ApplyOutcome::Launch
             : ApplyOutcome::Leave;
}

ApplyResult ApplyDrivesToVm(const VBoxServices& s, VBoxManageJobs& runner,
                            const ApplyRequest& request) {
  ApplyResult result;
  VMentry& entry = request.entry;
  const std::wstring& path = request.vm.settings_path;

  LoadedSettings loaded = LoadSettings(s, path);
  if (!loaded.document) return AskAfterFailure(s, std::move(result), loaded.reason);
  SettingsDocument& document = *loaded.document;
  result.loaded = true;
  // The lists are noted and reported before any change, so the observer's record exists even when
  // a later step fails.
  result.lists_before = NoteListsBefore(document);
  if (s.observer) s.observer->SettingsFileRead(request.vm, result.lists_before);
  // The clone is the unedited state that decides at the end whether anything is written.
  const std::unique_ptr<SettingsDocument> copy = document.Clone();

  FirstPassResult first = RemoveEarlierDescriptors(document, entry, s.language);
  // A VM with a saved state is only told about: no question is asked and nothing is written.
  if (first.saved_state) {
    Tell(s.boxes, s.language, Msg::SavedStateOpen, {}, kNoWindow);
    result.saved_state = true;
    return result;
  }
  if (!first.ok) return AskAfterFailure(s, std::move(result), first.reason);
  result.jobs = std::move(first.jobs);
  const bool hardware_virt_asked = request.show_cpu_virtualization_option &&
                                   entry.EnableCPUVirtualization != CpuVirtualization::Unchanged;
  // The current state is read only when a change is asked for; otherwise it stays false.
  const bool current_hardware_virt = hardware_virt_asked && ReadHardwareVirtState(document);

  PreparedDescriptors prepared =
      PrepareDescriptors(s, SettingsFolderOf(path), request.first_drive, request.second_drive,
                         entry.LastUsedIDS, first.registered_uuids);
  if (!prepared.ok) return AskAfterFailure(s, std::move(result), prepared.reason);

  std::optional<bool> document_hardware_virt;
  // With Direct the new state goes into the document in the attach pass; with VBoxManage the
  // document is left alone and a separate job runs later.
  if (hardware_virt_asked && request.method == VmUpdateMethod::Direct) {
    document_hardware_virt = NewHardwareVirtState(entry.EnableCPUVirtualization, current_hardware_virt);
  }
  BootOrder boot_order = first.boot_order;
  SecondPassResult second = AttachDescriptors(document, entry, path, prepared.slots,
                                              document_hardware_virt, boot_order, s.language);
  // Attach jobs follow the removal jobs and are kept even when the attach pass failed.
  result.jobs.insert(result.jobs.end(), second.attach_jobs.begin(), second.attach_jobs.end());
  if (!second.ok) return AskAfterFailure(s, std::move(result), second.reason);

  // Declining the boot warning leaves without a failure; nothing has been written or run at that
  // point.
  if (boot_order == BootOrder::Warn) {
    const Msg warning = request.show_second_drive_option ? Msg::WarnBootFirstDrive : Msg::WarnBootDrive;
    if (!Ask(s.boxes, s.language, warning, {s.locale.FromCodePage(entry.FirstDriveName)}, kNoWindow)) {
      result.boot_order_declined = true;
      result.outcome = ApplyOutcome::Leave;
      return result;
    }
  }

  std::wstring reason = MessageText(s.language, Msg::UnknownError);
  if (hardware_virt_asked && request.method == VmUpdateMethod::VBoxManage) {
    result.hardware_virt_job =
        HardwareVirtJob(request.vm.id, entry.EnableCPUVirtualization, current_hardware_virt, s.language);
    // No job is built when the choice leaves the state as it is, and then nothing runs.
    if (result.hardware_virt_job && !runner.RunHardwareVirtJob(*result.hardware_virt_job, reason)) {
      return AskAfterFailure(s, std::move(result), reason);
    }
  }
  // An unchanged document writes nothing and runs no jobs, although a hardware-virtualization job
  // may already have run.
  if (!DocumentsDiffer(document.Root(), copy->Root())) return result;
  result.changed = true;
  if (request.method == VmUpdateMethod::Direct) {
    if (auto failure = WriteSettings(s, path, document, /*keep_previous=*/true)) {
      return AskAfterFailure(s, std::move(result), *failure);
    }
  } else if (!runner.RunJobList(result.jobs, /*service_pre_steps=*/true, reason)) {
    return AskAfterFailure(s, std::move(result), reason);
  }
  return result;
}

RemoveResult RemoveDrivesFromVm(const VBoxServices& s, VBoxManageJobs& runner,
                                const VMentry& entry, const ResolvedVm& vm, VmUpdateMethod method,
                                bool loaded_at_start, const ListsBefore& lists_before,
                                RemovalOptions options) {
  RemoveResult result;
  const std::wstring& path = vm.settings_path;
  std::wstring reason = MessageText(s.language, Msg::UnknownError);
  // Every failure is stripped of trailing line breaks and, when options.tell is set, shown
  // appended to the CantRemoveDrives text.
  auto fail = [&](std::wstring why) {
    result.ok = false;
    result.reason = WithoutTrailingLineBreaks(std::move(why));
    if (options.tell) {
      TellText(s.boxes, s.language, Msg::CantRemoveDrives,
               MessageText(s.language, Msg::CantRemoveDrives) + result.reason, kNoWindow);
    }
    return result;
  };

  LoadedSettings loaded = LoadSettings(s, path);
  if (!loaded.document) return fail(loaded.reason);
  SettingsDocument& document = *loaded.document;

  // Without a load at Start the removal pass is skipped: removed stays empty, so nothing is
  // written and the deletion gets an empty list.
  if (loaded_at_start) {
    FirstPassResult first = RemoveEarlierDescriptors(document, entry, s.language);
    if (first.saved_state) {
      if (options.tell) Tell(s.boxes, s.language, Msg::SavedStateClose, {}, kNoWindow);
      result.saved_state = true;
      return result;
    }
    if (!first.ok) return fail(first.reason);
    result.jobs = std::move(first.jobs);
    result.removed = std::move(first.removed);
    if (!result.removed.empty()) GiveBackEmptiedLists(document, first.emptied, lists_before);
  }

  // Nothing taken out: nothing is written and no job runs.
  result.changed = !result.removed.empty();
  if (result.changed) {
    if (method == VmUpdateMethod::Direct) {
      if (auto failure = WriteSettings(s, path, document, /*keep_previous=*/false)) {
        return fail(*failure);
      }
    } else if (!runner.RunJobList(result.jobs, /*service_pre_steps=*/false, reason)) {
      return fail(reason);
    }
  }

  if (!options.delete_descriptors) return result;
  const DescriptorDeletion deletion = DeleteDescriptors(s, result.removed, SettingsFolderOf(path));
  if (!deletion.ok) return fail(deletion.reason);
  return result;
}

}  // namespace kelvane
