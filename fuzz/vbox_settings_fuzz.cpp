// Any bytes as a VM settings file (after one byte of options): the drives are applied as Start
// does and removed again as after the VM. Nothing may crash, leak or read out of bounds;
// nothing may be written, renamed or deleted outside the VM's folder; and every settings file
// written must load again as one XML document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "fakes/fake_clock.h"
#include "fakes/fake_disk_room.h"
#include "fakes/fake_error_texts.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_guids.h"
#include "fakes/fake_locale.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "vbox/id_generator.h"
#include "vbox/settings_document.h"
#include "vbox/vm_settings_edit.h"

namespace {

using namespace kelvane;

const std::wstring kFolder = L"C:\\VMs\\Fuzz\\";
const std::wstring kPath = kFolder + L"Fuzz.vbox";

class AcceptingJobs : public VBoxManageJobs {
 public:
  bool RunHardwareVirtJob(const VBoxManageJob& job, std::wstring&) override {
    return !job.Arguments().empty();
  }
  bool RunJobList(std::span<const VBoxManageJob> jobs, bool, std::wstring&) override {
    for (const VBoxManageJob& job : jobs) static_cast<void>(job.Arguments());
    return true;
  }
};

// A changing call names only paths in the VM's folder.
bool StaysInTheFolder(const std::wstring& call) {
  std::size_t roots = 0;
  std::size_t inside = 0;
  for (std::size_t at = call.find(L":\\"); at != std::wstring::npos; at = call.find(L":\\", at + 1)) ++roots;
  for (std::size_t at = call.find(kFolder); at != std::wstring::npos; at = call.find(kFolder, at + 1)) ++inside;
  return roots == inside;
}

void CheckDisk(const fakes::FakeFileSystem& files, const std::vector<std::uint8_t>& before) {
  for (const std::wstring& call : files.calls()) {
    for (const wchar_t* name : {L"CreateForWriting ", L"RemoveFile ", L"RenameFile ", L"MoveReplacing ",
                                L"CopyToNew ", L"SetAttributes ", L"MakeDirectory "}) {
      if (call.rfind(name, 0) == 0 && !StaysInTheFolder(call)) std::abort();
    }
  }
  const auto now = files.Contents(kPath);
  if (!now) std::abort();  // the settings file never goes missing
  if (*now != before && !SettingsDocument::Load(*now).document) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t options = data[0];
  const std::vector<std::uint8_t> file(data + 1, data + size);

  fakes::FakeFileSystem files;
  fakes::FakeDiskRoom disks;
  fakes::FakeClock clock;
  fakes::FakeGuids guids;
  IdGenerator ids(guids, clock);
  fakes::ScriptedUser user;
  Language language;
  fakes::FakeErrorTexts error_texts;
  fakes::FakeLocale locale;
  AcceptingJobs runner;
  const VBoxServices services{files, disks, clock, ids, user, language, error_texts, locale};

  files.AddDirectory(L"C:\\VMs\\Other");
  files.AddFile(kPath, file);
  disks.AddDrive(1, {});
  disks.AddDrive(2, {});
  for (int i = 0; i < 4; ++i) user.Answer(options & 0x01 ? MessageResult::Yes : MessageResult::No);

  VMentry entry;
  entry.PathToVM = kPath;
  entry.VMID = L"fuzz";
  entry.FirstDriveName = "Fuzz drive";
  entry.EnableCPUVirtualization = static_cast<CpuVirtualization>((options >> 1) & 0x03);
  const VmUpdateMethod method = options & 0x08 ? VmUpdateMethod::VBoxManage : VmUpdateMethod::Direct;
  const ApplyRequest request{entry, VmNamedBy(entry), DriveNumber(1), options & 0x10 ? DriveNumber(2) : NoDrive, method,
                             (options & 0x20) != 0, (options & 0x10) != 0};
  const ApplyResult applied = ApplyDrivesToVm(services, runner, request);
  CheckDisk(files, file);

  const std::vector<std::uint8_t> after_apply = *files.Contents(kPath);
  RemoveDrivesFromVm(services, runner, entry, VmNamedBy(entry), method, applied.loaded, applied.lists_before);
  CheckDisk(files, after_apply);
  if (files.open_handles() != 0 || disks.open_handles() != 0) std::abort();
  return 0;
}
