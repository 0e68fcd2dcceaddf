#pragma once
// The machine room of the VirtualBox road's tests: fakes of every service, the fixture files,
// golden files and the schema check of written settings files.
#include <cstdint>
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
#include "vbox/vbox_services.h"
#include "vbox/vboxmanage_job.h"

namespace kelvane::testing {

// The bytes of a file below tests/vbox/ (fixtures/..., golden/...).
std::vector<std::uint8_t> ReadTestFile(const std::string& relative);
std::string AsText(const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> AsBytes(const std::string& text);

// Compares `actual` with the golden file; with KELVANE_UPDATE_GOLDEN=1 in the environment the
// golden file is written instead (to be reviewed before it is committed).
void ExpectGolden(const std::vector<std::uint8_t>& actual, const std::string& golden_relative);

// Runs xmllint with VirtualBox's settings schema over the bytes; empty when they validate,
// otherwise xmllint's report.
std::string SchemaErrors(const std::vector<std::uint8_t>& settings_file, const std::string& name);

// The VBoxManage runner of the tests: records what it was given, fails when told to.
class RecordingJobs : public VBoxManageJobs {
 public:
  std::vector<std::wstring> hardware_virt_jobs;  // arguments
  std::vector<std::wstring> jobs;                // arguments of every job run, in order
  std::vector<bool> pre_steps;                   // service_pre_steps of each list run
  std::wstring fail_with;                        // non-empty: every run fails with this reason

  bool RunHardwareVirtJob(const VBoxManageJob& job, std::wstring& reason) override;
  bool RunJobList(std::span<const VBoxManageJob> list, bool service_pre_steps,
                  std::wstring& reason) override;
};

struct VBoxRoom {
  fakes::FakeFileSystem files;
  fakes::FakeDiskRoom disks;
  fakes::FakeClock clock;
  fakes::FakeGuids guids;
  IdGenerator ids{guids, clock};
  fakes::ScriptedUser user;
  Language language;
  fakes::FakeErrorTexts error_texts;
  fakes::FakeLocale locale;
  RecordingJobs runner;
  VBoxServices services{files, disks, clock, ids, user, language, error_texts, locale};

  // Calls that change something on disk, with their paths.
  std::vector<std::wstring> ChangingCalls() const;
};

std::vector<std::wstring> JobLines(const std::vector<VBoxManageJob>& jobs);

}  // namespace kelvane::testing
