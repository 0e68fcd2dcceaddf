#include <gtest/gtest.h>

#include "vbox/settings_document.h"
#include "vbox/vm_settings_edit.h"
#include "vbox_test_kit.h"

namespace kelvane::testing {
namespace {

constexpr std::int64_t kStick = 8'004'304'896;
constexpr std::int64_t kDisk = 16'008'609'792;

// A VM "C:\VMs\<stem>\<stem>.vbox" holding a fixture, with drives 1 and 2 in the disk room.
struct Vm {
  VBoxRoom room;
  std::string fixture;
  std::wstring folder;
  std::wstring path;
  std::vector<std::uint8_t> original;
  VMentry entry;

  explicit Vm(const std::string& fixture_name) : fixture(fixture_name) {
    const std::wstring stem(fixture.begin(), fixture.end() - 5);
    folder = L"C:\\VMs\\" + stem + L"\\";
    path = folder + stem + L".vbox";
    original = ReadTestFile("fixtures/" + fixture);
    room.files.AddFile(path, original);
    fakes::FakeDrive stick;
    stick.length = kStick;
    room.disks.AddDrive(1, stick);
    room.disks.AddDrive(2, {});
    entry.PathToVM = path;
    entry.VMID = MachineId();
    entry.FirstDriveName = "Acme Flash, 8.00 GB";
  }

  std::wstring MachineId() const {
    const auto loaded = SettingsDocument::Load(original);
    const auto uuid = AttributeValue(ChildElement(loaded.document->TopLevel("VirtualBox"), "Machine"), "uuid");
    return uuid->substr(1, uuid->size() - 2);
  }

  ApplyResult Apply(int drives, VmUpdateMethod method = VmUpdateMethod::Direct,
                    CpuVirtualization cpu = CpuVirtualization::Unchanged) {
    entry.EnableCPUVirtualization = cpu;
    return ApplyDrivesToVm(room.services, room.runner,
                           {entry, DriveNumber(1), drives > 1 ? DriveNumber(2) : NoDrive, method,
                            cpu != CpuVirtualization::Unchanged, drives > 1});
  }
  RemoveResult Remove(VmUpdateMethod method = VmUpdateMethod::Direct, bool loaded = true) {
    return RemoveDrivesFromVm(room.services, room.runner, entry, method, loaded);
  }
  std::vector<std::uint8_t> Current() const { return *room.files.Contents(path); }
  std::vector<std::wstring> Boxes() const {
    std::vector<std::wstring> texts;
    for (const MessageBoxRequest& box : room.user.boxes()) texts.push_back(box.text);
    return texts;
  }
  // Every change on disk happened in the VM's folder.
  void ExpectOnlyTheVmFolderChanged() const {
    for (const std::wstring& call : room.ChangingCalls()) {
      std::size_t roots = 0;
      std::size_t inside = 0;
      for (std::size_t at = call.find(L":\\"); at != std::wstring::npos; at = call.find(L":\\", at + 1)) ++roots;
      for (std::size_t at = call.find(folder); at != std::wstring::npos; at = call.find(folder, at + 1)) ++inside;
      EXPECT_EQ(roots, inside) << std::string(call.begin(), call.end());
    }
  }
  void ExpectValid(const std::vector<std::uint8_t>& bytes, const std::string& stage) const {
    if (fixture.find("no-controllers") != std::string::npos) return;  // a file without namespace
    EXPECT_EQ(SchemaErrors(bytes, stage + "-" + fixture), "");
  }
};

std::vector<std::wstring> Prefixes(const std::vector<std::wstring>& texts, const std::vector<std::wstring>& prefixes) {
  std::vector<std::wstring> cut;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    cut.push_back(i < prefixes.size() ? texts[i].substr(0, prefixes[i].size()) : texts[i]);
  }
  return cut;
}

struct FixtureCase {
  const char* fixture;
  int drives;
  VmUpdateMethod method;
  CpuVirtualization cpu;
  std::vector<MessageResult> answers;
  // Expected:
  ApplyOutcome outcome;
  std::vector<std::wstring> boxes;  // beginnings of the texts
  std::vector<std::wstring> jobs;
  const char* applied;  // golden file after the apply; nullptr: the file is unchanged
  const char* removed;  // golden file after the removal; nullptr: the original comes back
};

const FixtureCase kFixtureCases[] = {
    {"ide-dvd-1.12.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {},
     {L"storageattach 5d1f0c2e-8a41-4b7c-9e3d-2f6a7b8c9d01 --storagectl \"IDE Controller\" --port 0 --device 0 --type hdd --medium \"C:\\VMs\\ide-dvd-1.12\\KELVDrive000.vmdk\""},
     "golden/ide-dvd-1.12.applied.vbox", nullptr},
    {"no-controllers-1.13.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {}, {}, "golden/no-controllers-1.13.applied.vbox", nullptr},
    {"sata-disk-1.14.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {MessageResult::Yes},
     ApplyOutcome::Launch, {L"It seems this VM won't be able to boot from the drive (Acme Flash, 8.00 GB)\r\n"},
     {L"storageattach 0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92 --storagectl \"SATA\" --port 2 --device 0 --type hdd --medium \"C:\\VMs\\sata-disk-1.14\\KELVDrive000.vmdk\""},
     "golden/sata-disk-1.14.applied.vbox", nullptr},
    {"sata-disk-1.14.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Leave, {L"It seems this VM won't be able to boot from the drive"},
     {L"storageattach 0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92 --storagectl \"SATA\" --port 2 --device 0 --type hdd --medium \"C:\\VMs\\sata-disk-1.14\\KELVDrive000.vmdk\""},
     nullptr, nullptr},
    {"sata-disk-1.14.vbox", 1, VmUpdateMethod::VBoxManage, CpuVirtualization::Switch, {MessageResult::Yes},
     ApplyOutcome::Launch, {L"It seems this VM won't be able to boot from the drive"},
     {L"storageattach 0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92 --storagectl \"SATA\" --port 2 --device 0 --type hdd --medium \"C:\\VMs\\sata-disk-1.14\\KELVDrive000.vmdk\""},
     nullptr, nullptr},
    {"differencing-1.14.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Leave,
     {L"Could not automatically add the drive(s) to the VirtualBox VM.\r\n\r\nPossible reason: the content of \"KELVDrive000.vmdk\" is divided into 1 snapshot(s)."},
     {}, nullptr, nullptr},
    {"empty-controller-1.15.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {},
     {L"storageattach c4a7e2b9-1d3f-4a86-b5c0-e9f8d7c6b5a4 --storagectl \"SATA\" --port 0 --device 0 --type hdd --medium \"C:\\VMs\\empty-controller-1.15\\KELVDrive000.vmdk\""},
     "golden/empty-controller-1.15.applied.vbox", nullptr},
    {"empty-controller-1.15.vbox", 2, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Leave,
     {L"Could not automatically add the drive(s) to the VirtualBox VM.\r\n\r\nPossible reason: unable to find a free port in the storage controller in the VirtualBox VM,\r\nplease free one and try again.\r\nYou can do that by starting the VirtualBox Manager, editing the VM's storage options\r\nand increasing the Port Count of the storage controller.\r\n\r\nAre you sure"},
     {L"storageattach c4a7e2b9-1d3f-4a86-b5c0-e9f8d7c6b5a4 --storagectl \"SATA\" --port 0 --device 0 --type hdd --medium \"C:\\VMs\\empty-controller-1.15\\KELVDrive000.vmdk\""},
     nullptr, nullptr},
    {"saved-state-1.15.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::On, {},
     ApplyOutcome::Launch, {L"It appears this VM is in a saved state so it will not be modified, only started..."},
     {}, nullptr, nullptr},
    {"no-media-1.16.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {},
     {L"storageattach 31f5a7c9-e2b4-4d68-9a1c-3e5f7a9b1c2d --storagectl \"IDE\" --port 0 --device 0 --type hdd --medium \"C:\\VMs\\no-media-1.16\\KELVDrive000.vmdk\""},
     "golden/no-media-1.16.applied.vbox", nullptr},
    {"earlier-start-1.16.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {},
     {L"storageattach b2c3d4e5-f6a7-4b8c-9d0e-f1a2b3c4d5e6 --storagectl \"SATA\" --port 1 --device 0 --medium none",
      L"closemedium disk 3f2a1b0c-9d8e-4f7a-b6c5-d4e3f2a1b0c9",
      L"storageattach b2c3d4e5-f6a7-4b8c-9d0e-f1a2b3c4d5e6 --storagectl \"SATA\" --port 1 --device 0 --type hdd --medium \"C:\\VMs\\earlier-start-1.16\\KELVDrive000.vmdk\""},
     "golden/earlier-start-1.16.applied.vbox", "golden/earlier-start-1.16.removed.vbox"},
    {"dvd-only-1.17.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {},
     {L"storageattach 6e2c8a4f-0b1d-4c3e-9f5a-7b8c9d0e1f2a --storagectl \"SATA\" --port 0 --device 0 --type hdd --medium \"C:\\VMs\\dvd-only-1.17\\KELVDrive000.vmdk\""},
     "golden/dvd-only-1.17.applied.vbox", nullptr},
    // The full IDE controller is passed over without a scan, so no boot-order warning.
    {"two-controllers-1.18.vbox", 2, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {},
     {L"storageattach e1d2c3b4-a596-4877-a869-5a4b3c2d1e0f --storagectl \"SATA\" --port 0 --device 0 --type hdd --medium \"C:\\VMs\\two-controllers-1.18\\KELVDrive000.vmdk\"",
      L"storageattach e1d2c3b4-a596-4877-a869-5a4b3c2d1e0f --storagectl \"SATA\" --port 1 --device 0 --type hdd --medium \"C:\\VMs\\two-controllers-1.18\\KELVDrive001.vmdk\""},
     "golden/two-controllers-1.18.applied.vbox", nullptr},
    {"platform-1.20.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Off, {MessageResult::Yes},
     ApplyOutcome::Launch, {L"It seems this VM won't be able to boot from the drive"},
     {L"storageattach f0e1d2c3-b4a5-4697-8879-6a5b4c3d2e1f --storagectl \"SATA\" --port 1 --device 0 --type hdd --medium \"C:\\VMs\\platform-1.20\\KELVDrive000.vmdk\""},
     "golden/platform-1.20.applied.vbox", "golden/platform-1.20.removed.vbox"},
};

TEST(SettingsEdit, FixturesThroughApplyAndRemove) {
  for (const FixtureCase& c : kFixtureCases) {
    SCOPED_TRACE(std::string(c.fixture) + ", " + std::to_string(c.drives) + " drive(s)" +
                 (c.method == VmUpdateMethod::VBoxManage ? ", jobs" : ""));
    Vm vm(c.fixture);
    if (std::string(c.fixture).find("earlier-start") == 0) {
      vm.room.files.AddFile(vm.folder + L"KELVDrive000.vmdk", AsBytes("# Disk DescriptorFile\nold drive\n"));
    }
    for (const MessageResult answer : c.answers) vm.room.user.Answer(answer);
    vm.ExpectValid(vm.original, "original");

    const ApplyResult applied = vm.Apply(c.drives, c.method, c.cpu);
    EXPECT_EQ(applied.outcome, c.outcome);
    EXPECT_EQ(Prefixes(vm.Boxes(), c.boxes), c.boxes);
    EXPECT_EQ(JobLines(applied.jobs), c.jobs);
    if (c.applied) {
      ExpectGolden(vm.Current(), c.applied);
      vm.ExpectValid(vm.Current(), "applied");
    } else {
      EXPECT_EQ(vm.Current(), vm.original);
    }
    if (c.method == VmUpdateMethod::VBoxManage) {
      EXPECT_EQ(vm.room.runner.hardware_virt_jobs,
                std::vector<std::wstring>{L"modifyvm " + vm.entry.VMID + L" --hwvirtex off"});
      EXPECT_EQ(vm.room.runner.jobs, c.jobs);
      EXPECT_EQ(vm.room.runner.pre_steps, std::vector<bool>{true});
    }
    if (c.outcome == ApplyOutcome::Leave || applied.saved_state) continue;

    vm.room.user.Answer(MessageResult::Ok);
    const RemoveResult removed = vm.Remove(c.method);
    EXPECT_TRUE(removed.ok) << std::string(removed.reason.begin(), removed.reason.end());
    if (c.removed) {
      ExpectGolden(vm.Current(), c.removed);
      vm.ExpectValid(vm.Current(), "removed");
    } else {
      EXPECT_EQ(AsText(vm.Current()), AsText(vm.original));
    }
    if (c.method == VmUpdateMethod::Direct) {  // (the recording runner does not change the file)
      EXPECT_TRUE(vm.room.files.ListFiles(vm.folder + L"KELVDrive*.vmdk").empty());
    }
    vm.ExpectOnlyTheVmFolderChanged();
    EXPECT_EQ(vm.room.files.open_handles(), 0);
    EXPECT_EQ(vm.room.disks.open_handles(), 0);
  }
}

}  // namespace
}  // namespace kelvane::testing
