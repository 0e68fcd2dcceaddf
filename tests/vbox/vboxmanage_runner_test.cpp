// VBoxManage jobs: how each is started and judged, the list stopping at its first failure, and
// the service pre-steps of the versions that need them.
#include <gtest/gtest.h>

#include "fakes/fake_error_texts.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_processes.h"
#include "vbox/vboxmanage_runner.h"
#include "watch_room.h"

namespace kelvane::testing {
namespace {

using namespace std::chrono_literals;

// All three paths share one folder; the runner derives the quoted VBoxManage path and the working
// folder from the VirtualBox path, as the expected requests below show.
constexpr wchar_t kVirtualBox[] = L"C:\\Program Files\\Oracle\\VirtualBox\\VirtualBox.exe";
constexpr wchar_t kQuotedVBoxManage[] = L"\"C:\\Program Files\\Oracle\\VirtualBox\\VBoxManage.exe\" ";
constexpr wchar_t kService[] = L"C:\\Program Files\\Oracle\\VirtualBox\\VBoxSVC.exe";

// A storageattach job whose medium path can be replaced; its description, attaching the drive, is
// what every failure reason must name.
VBoxManageJob AttachJob(std::wstring path = L"C:\\VMs\\XP\\KELVDrive000.vmdk") {
  return {{{L"storageattach"}, {L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92"}, {L"--storagectl"},
           {L"SATA", true}, {L"--port"}, {L"1"}, {L"--device"}, {L"0"}, {L"--type"}, {L"hdd"},
           {L"--medium"}, {std::move(path), true}},
          L"attaching the drive"};
}

struct JobRoom : WatchRoom {
  // By default the version is 7.1.4 with both service-wait flags off, so no pre-step runs. The
  // service program file is added so the pre-step cases find it, and one case removes it to cover
  // its absence.
  explicit JobRoom(VBoxVersionFlags v = {false, false, FileVersion{7, 1, 4, 0}}) : versions(v) {
    files.AddFile(kService, {});
  }
  // The command lines started, in order.
  std::vector<std::wstring> Lines() const {
    std::vector<std::wstring> lines;
    for (const ProcessRequest& r : processes.requests()) lines.push_back(r.command_line);
    return lines;
  }

  fakes::FakeProcesses processes;
  fakes::FakeFileSystem files;
  fakes::FakeErrorTexts error_texts;
  // jobs and runner are declared after the members they are given, so those members are
  // constructed first; reordering the fields would hand them objects not yet built.
  JobServices jobs{processes, error_texts, language};
  VBoxVersionFlags versions;
  VBoxManageRunner runner{services, jobs, files, kVirtualBox, versions};
};

TEST(RunVBoxManageJob, StartsTheWholeLineHiddenDetachedAndHigh) {
  JobRoom r;
  // A very deep VM folder: the line passes 512 characters and still reaches VBoxManage whole.
  const VBoxManageJob job = AttachJob(L"C:\\VMs\\" + std::wstring(500, L'd') + L"\\KELVDrive000.vmdk");
  // A preset reason shows that success leaves it untouched.
  std::wstring reason = L"untouched";
  EXPECT_TRUE(RunVBoxManageJob(r.jobs, PathsBeside(kVirtualBox), job, reason));
  EXPECT_EQ(reason, L"untouched");
  ProcessRequest expected;
  expected.command_line = kQuotedVBoxManage + job.Arguments();
  expected.working_folder = L"C:\\Program Files\\Oracle\\VirtualBox\\";
  expected.show = ShowCommand::Hide;
  expected.creation_flags = 0x80 | 0x8;  // HIGH_PRIORITY_CLASS | DETACHED_PROCESS
  expected.inherit_handles = false;
  ASSERT_EQ(r.processes.requests().size(), 1u);
  EXPECT_EQ(r.processes.requests()[0], expected);
  EXPECT_GT(expected.command_line.size(), 512u);
  // Each job is waited on once, for at most 3000 ms, and every process handle is closed
  // afterwards.
  EXPECT_EQ(r.processes.waits(), std::vector<std::chrono::milliseconds>{3000ms});
  EXPECT_EQ(r.processes.open_processes(), 0);
}

TEST(RunVBoxManageJob, EachOutcomeGivesItsReason) {
  const std::wstring args = AttachJob().Arguments();
  // Each case scripts one outcome of the fake process and the exact reason it must produce.
  struct Case {
    const char* name;
    fakes::FakeRun run;
    bool ok;
    std::wstring reason;
  };
  // 0xC0000005 is printed unsigned as 3221225477, not as a negative number. Exit code 9999 gets
  // the same text as a missing exit code. A hang adds advice to retry, and a start failure quotes
  // the fake error text for system error 2.
  const Case cases[] = {
      {"exit code 0", fakes::FakeRun::Exiting(0), true, L""},
      {"exit code 1", fakes::FakeRun::Exiting(1), false,
       L"VBoxManage.exe returned error code 1 for the current job (attaching the drive) !\r\n\r\nJob = " + args},
      {"a crash's code, unsigned", fakes::FakeRun::Exiting(0xC0000005u), false,
       L"VBoxManage.exe returned error code 3221225477 for the current job (attaching the drive) !\r\n\r\nJob = " +
           args},
      {"no exit code", fakes::FakeRun::Exiting(std::nullopt), false,
       L"Error getting the exit code for the current VBoxManage job (attaching the drive) !\r\n\r\nJob = " + args},
      {"exit code 9999", fakes::FakeRun::Exiting(9999), false,
       L"Error getting the exit code for the current VBoxManage job (attaching the drive) !\r\n\r\nJob = " + args},
      {"hangs", fakes::FakeRun::Hanging(), false,
       L"Out of time waiting for VBoxManage.exe to finish the current job (attaching the drive) !\r\n\r\nJob = " +
           args +
           L"\r\n\r\nThis is a VirtualBox bug. My advice is to wait 20..30 seconds and try again..."},
      {"cannot be started", fakes::FakeRun::Failing(2), false,
       L"Unable to launch VBoxManage.exe !\r\n\r\nSystem message: System error 2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh room per case keeps scripted runs from carrying over into the next case.
    JobRoom r;
    r.processes.Script(c.run);
    std::wstring reason;
    EXPECT_EQ(RunVBoxManageJob(r.jobs, PathsBeside(kVirtualBox), AttachJob(), reason), c.ok);
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(r.processes.open_processes(), 0);
  }
}

TEST(RunJobList, RunsInOrderAndStopsAtTheFirstFailure) {
  JobRoom r;
  const std::vector<VBoxManageJob> jobs = {
      {{{L"closemedium"}, {L"disk"}, {L"3f2a1b0c-9d8e-4f7a-b6c5-d4e3f2a1b0c9"}}, L"removing the drive"},
      AttachJob(),
      {{{L"modifyvm"}, {L"vm"}, {L"--hwvirtex"}, {L"on"}}, L"changing hardware virtualization"}};
  // Only two outcomes are scripted: the first job exits with 0 and the second hangs. The third job
  // is never started, and the reason names the second job's description.
  r.processes.Script(fakes::FakeRun::Exiting(0));
  r.processes.Script(fakes::FakeRun::Hanging());
  std::wstring reason;
  EXPECT_FALSE(r.runner.RunJobList(jobs, true, reason));
  EXPECT_EQ(r.Lines(), (std::vector<std::wstring>{kQuotedVBoxManage + jobs[0].Arguments(),
                                                  kQuotedVBoxManage + jobs[1].Arguments()}));
  EXPECT_NE(reason.find(L"(attaching the drive)"), std::wstring::npos);

  // An empty list succeeds without starting any process.
  JobRoom empty;
  EXPECT_TRUE(empty.runner.RunJobList({}, true, reason));
  EXPECT_TRUE(empty.processes.requests().empty());
}

TEST(PrepareVBoxService, WaitsForTheServiceThenStartsItHiddenBeforeTheFirstJob) {
  // Both service-wait flags are set with version 4.3.4, so the first list waits for the service
  // window to close and then starts the service program.
  JobRoom r({true, true, FileVersion{4, 3, 4, 0}});
  const WindowHandle service = r.Service();
  // The service window vanishes at 1000 ms of fake time, which ends the polling that the clock's
  // sleeps record.
  r.At(1'000ms, [&] { r.windows.RemoveWindow(service); });
  std::wstring reason;
  EXPECT_TRUE(r.runner.RunJobList(std::vector<VBoxManageJob>{AttachJob()}, true, reason));
  // The wait shows a progress window with a maximum of 400 and a button that reads Hide.
  EXPECT_EQ(r.progress.maximum(), 400);
  EXPECT_EQ(r.progress.button(), L"Hide");
  std::vector<std::chrono::milliseconds> expected = Sleeps(29, 35ms);
  expected.push_back(100ms);
  EXPECT_EQ(r.clock.sleeps(), expected);
  // Two requests are expected: the service program first, then the job.
  ASSERT_EQ(r.processes.requests().size(), 2u);
  ProcessRequest start_service;
  start_service.command_line = std::wstring(L"\"") + kService + L"\"";
  start_service.working_folder = L"C:\\Program Files\\Oracle\\VirtualBox\\";
  start_service.show = ShowCommand::Hide;
  start_service.creation_flags = 0x20 | 0x8;  // NORMAL_PRIORITY_CLASS | DETACHED_PROCESS
  EXPECT_EQ(r.processes.requests()[0], start_service);
  // Only the job is waited on; the service start is left running.
  EXPECT_EQ(r.processes.waits(), std::vector<std::chrono::milliseconds>{3000ms});  // the job's only
  EXPECT_EQ(r.processes.open_processes(), 0);

  // Once per Start: the list after the VM, or a second list, finds it done.
  EXPECT_TRUE(r.runner.RunJobList(std::vector<VBoxManageJob>{AttachJob()}, true, reason));
  EXPECT_EQ(r.processes.requests().size(), 3u);
}

TEST(PrepareVBoxService, WhatLeavesItOut) {
  struct Case {
    const char* name;
    VBoxVersionFlags versions;
    // Each case sets which parts are present. It also states whether the runner waits, seen as any
    // progress call, and whether it starts the service program, seen as the first request.
    bool manager, service, service_program, hardware_job, empty_list;
    bool waits, starts;
  };
  const VBoxVersionFlags v4_2{true, false, FileVersion{4, 2, 18, 0}};
  // With 4.3.12 nothing runs, and an open Manager window skips both steps. With no service
  // running, the service is started without a wait. Without the service program, or for an empty
  // list, nothing happens, and the hardware job starts the service without waiting.
  const Case cases[] = {
      {"4.3.12 and later", {false, false, FileVersion{4, 3, 12, 0}}, false, true, true, false, false, false, false},
      {"the Manager open", v4_2, true, true, true, false, false, false, false},
      {"no service running", v4_2, false, false, true, false, false, false, true},
      {"no service program", v4_2, false, false, false, false, false, false, false},
      {"an empty list", v4_2, false, false, true, false, true, false, false},
      {"the hardware job", v4_2, false, false, true, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRoom r(c.versions);
    if (c.manager) r.Manager();
    if (c.service) r.Service();
    if (!c.service_program) r.files.RemoveFile(kService);
    std::wstring reason;
    const VBoxManageJob job = AttachJob();
    if (c.hardware_job) {
      EXPECT_TRUE(r.runner.RunHardwareVirtJob(job, reason));
    } else {
      EXPECT_TRUE(r.runner.RunJobList(c.empty_list ? std::span<const VBoxManageJob>{}
                                                   : std::span<const VBoxManageJob>(&job, 1),
                                      true, reason));
    }
    EXPECT_EQ(!r.progress.calls().empty(), c.waits);
    // A start means the first request launches the service program as a quoted path.
    const bool started = !r.processes.requests().empty() &&
                         r.processes.requests()[0].command_line == std::wstring(L"\"") + kService + L"\"";
    EXPECT_EQ(started, c.starts);
  }
  // After the VM the list runs without the pre-steps.
  JobRoom after(v4_2);
  std::wstring reason;
  // With service_pre_steps false, the list starts only its own job, even with 4.2 flags.
  EXPECT_TRUE(after.runner.RunJobList(std::vector<VBoxManageJob>{AttachJob()}, false, reason));
  EXPECT_EQ(after.processes.requests().size(), 1u);
}

}  // namespace
}  // namespace kelvane::testing
