/*
 * Drives ApplyDrivesToVm and RemoveDrivesFromVm against VirtualBox settings fixtures in a fake
 * room of files, disks, user and job runner. Apply writes descriptors, finds a free controller
 * port, and either edits the .vbox file directly or builds VBoxManage jobs, asking the user about
 * boot order or failures. It reports lists_before, which the later removal takes so it can give
 * the original file back. Golden files, schema checks and exact job lines pin each result. Further
 * tests cover the -prev backup, read-only settings files, hardware virtualization choices and
 * removal failures.
 */
#include <gtest/gtest.h>

#include "vbox/settings_document.h"
#include "vbox/vm_settings_edit.h"
#include "vbox_test_kit.h"

namespace kelvane::testing {
namespace {

// Byte length given to fake drive 1; drive 2 is added with a default fake drive.
constexpr std::int64_t kStick = 8'004'304'896;
constexpr std::int64_t kDisk = 16'008'609'792;

// A VM "C:\VMs\<stem>\<stem>.vbox" holding a fixture, with drives 1 and 2 in the disk room.
struct Vm {
  VBoxRoom room;
  std::string fixture;
  std::wstring folder;
  std::wstring path;
  std::vector<std::uint8_t> original;
  // The VM entry handed to both apply and removal; the constructor fills its path, ID and first
  // drive name.
  VMentry entry;
  // Holds what the last Apply noted about the lists it changed, and is handed to Remove so emptied
  // lists come back in their original form.
  ListsBefore lists_before;

  explicit Vm(const std::string& fixture_name) : Vm(fixture_name, ReadTestFile("fixtures/" + fixture_name)) {}
  // A VM whose settings file holds `bytes`.
  Vm(const std::string& file_name, std::vector<std::uint8_t> bytes) : fixture(file_name) {
    const std::wstring stem(fixture.begin(), fixture.end() - 5);
    folder = L"C:\\VMs\\" + stem + L"\\";
    path = folder + stem + L".vbox";
    original = std::move(bytes);
    room.files.AddFile(path, original);
    fakes::FakeDrive stick;
    stick.length = kStick;
    room.disks.AddDrive(1, stick);
    room.disks.AddDrive(2, {});
    entry.PathToVM = path;
    entry.VMID = MachineId();
    // This name appears in the boot-order warning text.
    entry.FirstDriveName = "Acme Flash, 8.00 GB";
  }

  // Returns the Machine uuid with its first and last characters (the braces) stripped. A file that
  // does not load, or a uuid of two characters or fewer, gives "vm-id".
  std::wstring MachineId() const {
    const auto loaded = SettingsDocument::Load(original);
    if (!loaded.document) return L"vm-id";
    const auto uuid = AttributeValue(ChildElement(loaded.document->TopLevel("VirtualBox"), "Machine"), "uuid");
    return uuid && uuid->size() > 2 ? uuid->substr(1, uuid->size() - 2) : L"vm-id";
  }

  ApplyResult Apply(int drives, VmUpdateMethod method = VmUpdateMethod::Direct,
                    CpuVirtualization cpu = CpuVirtualization::Unchanged) {
    entry.EnableCPUVirtualization = cpu;
    // The arguments are the entry, its name, drive 1, drive 2 only when two drives are asked for,
    // the method, whether any CPU choice other than Unchanged was given, and drives > 1.
    ApplyResult result = ApplyDrivesToVm(room.services, room.runner,
                                         {entry, VmNamedBy(entry), DriveNumber(1), drives > 1 ? DriveNumber(2) : NoDrive, method,
                                          cpu != CpuVirtualization::Unchanged, drives > 1});
    // Kept so a later Remove passes on what this apply noted.
    lists_before = result.lists_before;
    return result;
  }
  // The removal after the VM, knowing what the last Apply noted.
  RemoveResult Remove(VmUpdateMethod method = VmUpdateMethod::Direct, bool loaded = true) {
    // Passing loaded as false stands for a settings file that did not load at the start.
    return RemoveDrivesFromVm(room.services, room.runner, entry, VmNamedBy(entry), method, loaded, lists_before);
  }
  std::vector<std::uint8_t> Current() const { return *room.files.Contents(path); }
  // Texts of every box shown so far, in order.
  std::vector<std::wstring> Boxes() const { return room.user.BoxTexts(); }
  // Every change on disk happened in the VM's folder.
  void ExpectOnlyTheVmFolderChanged() const {
    for (const std::wstring& call : room.ChangingCalls()) {
      std::size_t roots = 0;
      std::size_t inside = 0;
      // Counts the drive roots (":\") in a recorded call and the number of times the VM folder
      // appears in it. The folder holds a root itself, so equal counts mean every path in the call
      // lies inside the folder.
      for (std::size_t at = call.find(L":\\"); at != std::wstring::npos; at = call.find(L":\\", at + 1)) ++roots;
      for (std::size_t at = call.find(folder); at != std::wstring::npos; at = call.find(folder, at + 1)) ++inside;
      EXPECT_EQ(roots, inside) << std::string(call.begin(), call.end());
    }
  }
  void ExpectValid(const std::vector<std::uint8_t>& bytes, const std::string& stage) const {
    if (fixture.find("no-controllers") != std::string::npos) return;  // a file without namespace
    // SchemaErrors returns empty text when the file validates; the stage and fixture name label
    // the check.
    EXPECT_EQ(SchemaErrors(bytes, stage + "-" + fixture), "");
  }
};

std::vector<std::wstring> Prefixes(const std::vector<std::wstring>& texts, const std::vector<std::wstring>& prefixes) {
  std::vector<std::wstring> cut;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Each text is cut to the length of its expected prefix so that EXPECT_EQ compares beginnings.
    // Texts past the end of the expected list stay whole, so an extra box still fails the
    // comparison.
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

// Rows read: fixture, drive count, method, CPU choice and queued answers, then the expected
// outcome, box beginnings, job lines and golden files. The sata-disk rows differ by answer: with
// Yes queued the boot-order warning is accepted and the VM launches, and with none it leaves and
// the file stays as it was. Job lines show the chosen controller and port, for example port 2 on
// sata-disk's SATA controller. The earlier-start row first detaches and closes the medium that a
// previous start left, then attaches again.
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
    // Files laid out by hand come back as they were: quotation marks, <X></X>, empty lists.
    {"hand-quoted-1.16.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {},
     {L"storageattach 7a9c1e3b-5d2f-4b8a-9c6e-1f3a5b7c9d0e --storagectl \"SATA\" --port 0 --device 0 --type hdd --medium \"C:\\VMs\\hand-quoted-1.16\\KELVDrive000.vmdk\""},
     "golden/hand-quoted-1.16.applied.vbox", nullptr},
    {"empty-registry-1.16.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {},
     {L"storageattach 4d6f8a0c-2e4b-4c6d-8e0f-a2c4e6f8a0b2 --storagectl \"IDE\" --port 0 --device 0 --type hdd --medium \"C:\\VMs\\empty-registry-1.16\\KELVDrive000.vmdk\""},
     "golden/empty-registry-1.16.applied.vbox", nullptr},
    {"empty-disks-1.15.vbox", 1, VmUpdateMethod::Direct, CpuVirtualization::Unchanged, {},
     ApplyOutcome::Launch, {},
     {L"storageattach 9e1b3d5f-7a2c-4e6b-8d0f-3a5c7e9b1d4f --storagectl \"NVMe\" --port 0 --device 0 --type hdd --medium \"C:\\VMs\\empty-disks-1.15\\KELVDrive000.vmdk\""},
     "golden/empty-disks-1.15.applied.vbox", nullptr},
};

TEST(SettingsEdit, FixturesThroughApplyAndRemove) {
  for (const FixtureCase& c : kFixtureCases) {
    SCOPED_TRACE(std::string(c.fixture) + ", " + std::to_string(c.drives) + " drive(s)" +
                 (c.method == VmUpdateMethod::VBoxManage ? ", jobs" : ""));
    Vm vm(c.fixture);
    // The earlier-start fixture gets an old descriptor already in its folder, as a previous start
    // would leave.
    if (std::string(c.fixture).find("earlier-start") == 0) {
      vm.room.files.AddFile(vm.folder + L"KELVDrive000.vmdk", AsBytes("# Disk DescriptorFile\nold drive\n"));
    }
    // Answers are queued before the run for the boxes the apply may show.
    for (const MessageResult answer : c.answers) vm.room.user.Answer(answer);
    // The fixture itself must validate first, so a later schema error points at the edit.
    vm.ExpectValid(vm.original, "original");

    const ApplyResult applied = vm.Apply(c.drives, c.method, c.cpu);
    EXPECT_EQ(applied.outcome, c.outcome);
    EXPECT_EQ(Prefixes(vm.Boxes(), c.boxes), c.boxes);
    EXPECT_EQ(JobLines(applied.jobs), c.jobs);
    // With a golden file the saved bytes must match it and still validate; without one the apply
    // must not have touched the file.
    if (c.applied) {
      ExpectGolden(vm.Current(), c.applied);
      vm.ExpectValid(vm.Current(), "applied");
    } else {
      EXPECT_EQ(vm.Current(), vm.original);
    }
    if (c.method == VmUpdateMethod::VBoxManage) {
      // The only VBoxManage row uses Switch, and the expected job turns hardware virtualization
      // off; pre_steps must hold exactly one true.
      EXPECT_EQ(vm.room.runner.hardware_virt_jobs,
                std::vector<std::wstring>{L"modifyvm " + vm.entry.VMID + L" --hwvirtex off"});
      EXPECT_EQ(vm.room.runner.jobs, c.jobs);
      EXPECT_EQ(vm.room.runner.pre_steps, std::vector<bool>{true});
    }
    // A refused apply or a VM in saved state has nothing to remove, so the row ends here.
    if (c.outcome == ApplyOutcome::Leave || applied.saved_state) continue;

    // An Ok answer is queued for a box the removal may show.
    vm.room.user.Answer(MessageResult::Ok);
    const RemoveResult removed = vm.Remove(c.method);
    EXPECT_TRUE(removed.ok) << std::string(removed.reason.begin(), removed.reason.end());
    if (c.removed) {
      ExpectGolden(vm.Current(), c.removed);
      vm.ExpectValid(vm.Current(), "removed");
    } else {
      // The comparison is done as text so a mismatch prints readably.
      EXPECT_EQ(AsText(vm.Current()), AsText(vm.original));
    }
    if (c.method == VmUpdateMethod::Direct) {  // (the recording runner does not change the file)
      // With the Direct method, removal also deletes every descriptor from the folder.
      EXPECT_TRUE(vm.room.files.ListFiles(vm.folder + L"KELVDrive*.vmdk").empty());
    }
    // Both apply and removal wrote only inside the VM folder.
    vm.ExpectOnlyTheVmFolderChanged();
    // Every fake file and disk handle is closed by the end.
    EXPECT_EQ(vm.room.files.open_handles(), 0);
    EXPECT_EQ(vm.room.disks.open_handles(), 0);
  }
}

// A settings file of settings format 1.16 whose Machine holds `inside` (lines indented by 4).
std::vector<std::uint8_t> MachineFile(const std::string& inside) {
  return AsBytes("<?xml version=\"1.0\"?>\n<VirtualBox xmlns=\"http://www.virtualbox.org/\" version=\"1.16-windows\">\n"
                 "  <Machine uuid=\"{11111111-2222-4333-8444-555555555555}\" name=\"T\" OSType=\"Other\">\n" +
                 inside + "  </Machine>\n</VirtualBox>\n");
}

// Wraps the given controller lines in a minimal Hardware section and a StorageControllers list,
// each indented by four spaces like the Machine's other children.
std::string Controllers(const std::string& controllers) {
  return "    <Hardware>\n      <Memory RAMSize=\"64\"/>\n    </Hardware>\n    <StorageControllers>\n" +
         controllers + "    </StorageControllers>\n";
}

TEST(SettingsEdit, RemovalGivesEmptiedListsBackAsTheyWere) {
  // A self-closing SATA controller with two ports: the drive attaches here, and the element must
  // come back self-closing.
  const std::string sata = Controllers("      <StorageController name=\"SATA\" type=\"AHCI\" PortCount=\"2\"/>\n");
  const struct {
    const char* what;
    std::string machine;
    std::optional<std::string> unknown;  // after a removal that was not told how the lists stood
  } cases[] = {
      {"a comment in HardDisks",
       "    <MediaRegistry>\n      <HardDisks><!-- mine --></HardDisks>\n    </MediaRegistry>\n" + sata,
       std::nullopt},
      {"HardDisks written <X></X> among other empty lists",
       "    <MediaRegistry>\n      <HardDisks></HardDisks>\n      <DVDImages/>\n    </MediaRegistry>\n" + sata,
       "    <MediaRegistry>\n      <HardDisks/>\n      <DVDImages/>\n    </MediaRegistry>\n" + sata},
      {"MediaRegistry with only white space",
       "    <MediaRegistry>\n    </MediaRegistry>\n" + sata, sata},
      {"a controller with only white space",
       Controllers("      <StorageController name=\"SATA\" type=\"AHCI\" PortCount=\"2\">\n"
                   "      </StorageController>\n"),
       sata},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Vm vm("t.vbox", MachineFile(c.machine));
    // changed confirms the apply wrote the file, and the result must still validate.
    ASSERT_TRUE(vm.Apply(1).changed);
    EXPECT_EQ(SchemaErrors(vm.Current(), "lists.vbox"), "");
    const std::vector<std::uint8_t> applied = vm.Current();
    EXPECT_TRUE(vm.Remove().ok);
    EXPECT_EQ(AsText(vm.Current()), AsText(vm.original));
    // The same removal without what the apply noted.
    vm.room.files.AddFile(vm.path, applied);
    // The descriptor is put back because the first removal deleted it.
    vm.room.files.AddFile(vm.folder + L"KELVDrive000.vmdk", AsBytes("x"));
    // With the note cleared, removal picks its own form for emptied lists. <X></X> turns into
    // <X/>, a whitespace-only list closes or vanishes, and a list holding a comment is left as it
    // was.
    vm.lists_before = {};
    EXPECT_TRUE(vm.Remove().ok);
    EXPECT_EQ(AsText(vm.Current()), AsText(MachineFile(c.unknown.value_or(c.machine))));
  }
}

// Controllers and attachments that lack what the walks read.
TEST(SettingsEdit, ControllersAndAttachmentsMissingAnAttribute) {
  const std::string sata = "      <StorageController name=\"SATA\" type=\"AHCI\" PortCount=\"2\"/>\n";
  const std::wstring attach = L"storageattach 11111111-2222-4333-8444-555555555555 --storagectl ";
  const std::wstring medium = L" --type hdd --medium \"C:\\VMs\\t\\KELVDrive000.vmdk\"";
  // In the last case the attachment holds the registered KELVDrive000 disk, so apply detaches it
  // and closes the medium at IDE port 0 device 0 before attaching the new descriptor there.
  const struct {
    const char* what;
    std::string machine;
    std::vector<std::wstring> jobs;
  } cases[] = {
      {"attachments but no type: passed over",
       Controllers("      <StorageController name=\"Odd\" PortCount=\"4\">\n"
                   "        <AttachedDevice type=\"HardDisk\" port=\"0\" device=\"0\"/>\n      </StorageController>\n" + sata),
       {attach + L"\"SATA\" --port 0 --device 0" + medium}},
      {"PortCount 0: no room",
       Controllers("      <StorageController name=\"None\" type=\"AHCI\" PortCount=\"0\"/>\n" + sata),
       {attach + L"\"SATA\" --port 0 --device 0" + medium}},
      {"attachments without port, device or type take no position",
       Controllers("      <StorageController name=\"SATA\" type=\"AHCI\" PortCount=\"2\">\n"
                   "        <AttachedDevice type=\"DVD\" device=\"0\"/>\n"
                   "        <AttachedDevice type=\"DVD\" port=\"0\"/>\n"
                   "        <AttachedDevice port=\"0\" device=\"0\"/>\n      </StorageController>\n"),
       {attach + L"\"SATA\" --port 0 --device 0" + medium}},
      {"a controller without a name is IDE; an attachment without port and device is at 0, 0",
       "    <MediaRegistry>\n      <HardDisks>\n"
       "        <HardDisk uuid=\"{3f2a1b0c-9d8e-4f7a-b6c5-d4e3f2a1b0c9}\" location=\"KELVDrive000.vmdk\" format=\"VMDK\" type=\"Normal\"/>\n"
       "      </HardDisks>\n    </MediaRegistry>\n" +
           Controllers("      <StorageController type=\"AHCI\" PortCount=\"2\">\n"
                       "        <AttachedDevice type=\"HardDisk\">\n"
                       "          <Image uuid=\"{3f2a1b0c-9d8e-4f7a-b6c5-d4e3f2a1b0c9}\"/>\n"
                       "        </AttachedDevice>\n      </StorageController>\n"),
       {attach + L"\"IDE\" --port 0 --device 0 --medium none",
        L"closemedium disk 3f2a1b0c-9d8e-4f7a-b6c5-d4e3f2a1b0c9",
        attach + L"\"IDE\" --port 0 --device 0" + medium}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Vm vm("t.vbox", MachineFile(c.machine));
    const ApplyResult result = vm.Apply(1);
    // None of these cases fails; the attach job shows which controller and port were picked.
    EXPECT_FALSE(result.failed) << std::string(result.reason.begin(), result.reason.end());
    EXPECT_EQ(JobLines(result.jobs), c.jobs);
  }
}

TEST(SettingsEdit, TheSameDriveAgainChangesNothing) {
  Vm vm("ide-dvd-1.12.vbox");
  // The first apply writes the file directly.
  ASSERT_TRUE(vm.Apply(1).changed);
  const std::vector<std::uint8_t> applied = vm.Current();
  const int writes = vm.room.files.CountCalls(L"CreateForWriting");
  // The next Start removes the registration and attachment and adds them back as they were.
  const ApplyResult again = vm.Apply(1, VmUpdateMethod::VBoxManage);
  EXPECT_EQ(again.outcome, ApplyOutcome::Launch);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(JobLines(again.jobs).size(), 3u);  // detach, closemedium, attach: built, not run
  EXPECT_TRUE(vm.room.runner.jobs.empty());
  // No further write happens, because the file already holds what this apply would write.
  EXPECT_EQ(vm.room.files.CountCalls(L"CreateForWriting"), writes);
  EXPECT_EQ(vm.Current(), applied);
}

TEST(SettingsEdit, PreviousVersionKeptAsPrev) {
  // Windows file attribute bits: read-only 0x1, hidden 0x2, archive 0x20.
  constexpr std::uint32_t kReadOnly = 0x1, kHidden = 0x2, kArchive = 0x20;
  {
    Vm vm("ide-dvd-1.12.vbox");
    vm.Apply(1);
    // The backup holds the file as it was before the apply and gets archive plus read-only, and no
    // temporary file remains.
    EXPECT_EQ(vm.room.files.Contents(vm.path + L"-prev"), vm.original);
    EXPECT_EQ(vm.room.files.Attributes(vm.path + L"-prev"), kArchive | kReadOnly);
    EXPECT_TRUE(vm.room.files.ListFiles(vm.folder + L"*.tmp").empty());
  }
  {
    Vm vm("ide-dvd-1.12.vbox");
    vm.room.files.AddFile(vm.path + L"-prev", AsBytes("older"));
    vm.room.files.SetAttributes(vm.path + L"-prev", kHidden | kReadOnly);
    vm.Apply(1);
    EXPECT_EQ(vm.room.files.Contents(vm.path + L"-prev"), vm.original);
    // An existing backup is overwritten but keeps its own attributes.
    EXPECT_EQ(vm.room.files.Attributes(vm.path + L"-prev"), kHidden | kReadOnly);
  }
  {  // A save that fails leaves both files as they were.
    Vm vm("ide-dvd-1.12.vbox");
    vm.room.files.AddFile(vm.path + L"-prev", AsBytes("older"));
    vm.room.files.SetAttributes(vm.path + L"-prev", kHidden | kReadOnly);
    vm.room.files.Fail(fakes::FsCall::MoveReplacing, 5, vm.path + L".new-1.tmp");  // the last step
    const ApplyResult result = vm.Apply(1);
    // The failed save gives Leave with the write error as its reason, and both the settings file
    // and the older backup keep their content and attributes.
    EXPECT_EQ(result.outcome, ApplyOutcome::Leave);
    EXPECT_EQ(result.reason,
              L"error writing in \"C:\\VMs\\ide-dvd-1.12\\ide-dvd-1.12.vbox\",\r\nplease remove the write "
              L"protection or check the volume 'C:' for errors.\r\nSystem message: System error 5.");
    EXPECT_EQ(vm.Current(), vm.original);
    EXPECT_EQ(vm.room.files.Contents(vm.path + L"-prev"), AsBytes("older"));
    EXPECT_EQ(vm.room.files.Attributes(vm.path + L"-prev"), kHidden | kReadOnly);
    EXPECT_TRUE(vm.room.files.ListFiles(vm.folder + L"*.tmp").empty());
  }
}

// Windows cannot replace a read-only file: its attribute is cleared first. The settings file
// is then a new file; the backup has the attributes it would have had.
TEST(SettingsEdit, AReadOnlySettingsFileGetsItsDrives) {
  constexpr std::uint32_t kReadOnly = 0x1, kHidden = 0x2, kArchive = 0x20;
  const struct {
    const char* what;
    std::optional<std::uint32_t> older_backup;  // attributes of a -prev there before
    std::uint32_t backup;                       // expected attributes of -prev
  } cases[] = {
      {"first backup", std::nullopt, kArchive | kReadOnly},
      {"older backup", kHidden | kReadOnly, kHidden | kReadOnly},
      {"older backup not read-only", kArchive, kArchive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Vm vm("ide-dvd-1.12.vbox");
    // The settings file starts read-only.
    vm.room.files.SetAttributes(vm.path, kArchive | kReadOnly);
    if (c.older_backup) {
      vm.room.files.AddFile(vm.path + L"-prev", AsBytes("older"));
      vm.room.files.SetAttributes(vm.path + L"-prev", *c.older_backup);
    }
    const ApplyResult applied = vm.Apply(1);
    EXPECT_FALSE(applied.failed) << std::string(applied.reason.begin(), applied.reason.end());
    EXPECT_TRUE(applied.changed);
    ExpectGolden(vm.Current(), "golden/ide-dvd-1.12.applied.vbox");
    EXPECT_EQ(vm.room.files.Attributes(vm.path), kArchive);
    EXPECT_EQ(vm.room.files.Contents(vm.path + L"-prev"), vm.original);
    // A first backup gets archive plus read-only; an older backup keeps whatever attributes it
    // had, read-only or not.
    EXPECT_EQ(vm.room.files.Attributes(vm.path + L"-prev"), c.backup);
    EXPECT_TRUE(vm.room.files.ListFiles(vm.folder + L"*.tmp").empty());
  }
  {  // The removal too (the apply had nothing to change: the drive was there already).
    Vm vm("earlier-start-1.16.vbox");
    vm.room.files.SetAttributes(vm.path, kArchive | kReadOnly);
    // The fixture already refers to the descriptor, so removal has work to do even without an
    // apply first.
    vm.room.files.AddFile(vm.folder + L"KELVDrive000.vmdk", AsBytes("x"));
    const RemoveResult removed = vm.Remove();
    EXPECT_TRUE(removed.ok) << std::string(removed.reason.begin(), removed.reason.end());
    ExpectGolden(vm.Current(), "golden/earlier-start-1.16.removed.vbox");
    EXPECT_EQ(vm.room.files.Attributes(vm.path), kArchive);
    // Removal leaves no -prev file behind.
    EXPECT_FALSE(vm.room.files.FileExists(vm.path + L"-prev"));
  }
  {  // A save that fails gives the file its attribute back.
    Vm vm("ide-dvd-1.12.vbox");
    vm.room.files.SetAttributes(vm.path, kArchive | kReadOnly);
    vm.room.files.Fail(fakes::FsCall::MoveReplacing, 5, vm.path + L".new-1.tmp");
    EXPECT_EQ(vm.Apply(1).outcome, ApplyOutcome::Leave);
    EXPECT_EQ(vm.Current(), vm.original);
    // The read-only attribute is put back, and no -prev file is created.
    EXPECT_EQ(vm.room.files.Attributes(vm.path), kArchive | kReadOnly);
    EXPECT_FALSE(vm.room.files.FileExists(vm.path + L"-prev"));
    EXPECT_TRUE(vm.room.files.ListFiles(vm.folder + L"*.tmp").empty());
  }
}

TEST(SettingsEdit, FailuresAskWhetherToGoOn) {
  const std::string disk = "        <AttachedDevice type=\"HardDisk\" port=\"0\" device=\"0\"/>\n";
  // The cases walk through where the apply stops: a missing or unparseable file, no VirtualBox or
  // Machine section, and no controller. They continue with a full one-port IDE controller (hard
  // disk at 0/0, DVD at 0/1), two full controllers and a floppy-only controller. The last two are
  // a controller without PortCount and a non-numeric port.
  const struct {
    const char* what;
    std::optional<std::string> file;  // nullopt: there is none
    const wchar_t* reason;
  } cases[] = {
      {"no file", std::nullopt,
       L"error accessing \"C:\\VMs\\t\\t.vbox\",\r\nplease allow access.\r\nSystem message: System error 2."},
      {"not XML", "<VirtualBox><Machine></VirtualBox>", L"error accessing \"C:\\VMs\\t\\t.vbox\",\r\nplease allow access.\r\nSystem message: "},
      {"no VirtualBox", "<Other/>", L"\"VirtualBox\" section not found in the vbox file !"},
      {"no Machine", "<VirtualBox version=\"1.16\"><Global/></VirtualBox>", L"\"Machine\" section not found in the vbox file !"},
      {"no controller", AsText(MachineFile(Controllers(""))), L"unable to find a storage controller in the VirtualBox VM"},
      {"IDE controller full",
       AsText(MachineFile(Controllers("      <StorageController name=\"IDE\" type=\"PIIX4\" PortCount=\"1\">\n" + disk +
                                      "        <AttachedDevice type=\"DVD\" port=\"0\" device=\"1\"/>\n      </StorageController>\n"))),
       L"unable to find a free port in the storage controller in the VirtualBox VM,\r\nplease free one and try again.\r\n"
       L"You can do that by starting the VirtualBox Manager, editing the VM's storage options\r\nand deleting one"},
      {"both controllers full",
       AsText(MachineFile(Controllers("      <StorageController name=\"A\" type=\"AHCI\" PortCount=\"1\">\n" + disk +
                                      "      </StorageController>\n      <StorageController name=\"B\" type=\"LsiLogic\" PortCount=\"1\">\n" +
                                      disk + "      </StorageController>\n"))),
       L"unable to find a free port in the storage controllers in the VirtualBox VM,\r\nplease free one and try again."},
      {"only a floppy controller",
       AsText(MachineFile(Controllers("      <StorageController name=\"Floppy\" type=\"I82078\" PortCount=\"1\"/>\n"))),
       L"unable to find a free port in the storage controller in the VirtualBox VM,\r\nplease free one and try again.\r\n"
       L"You can do that by starting the VirtualBox Manager, editing the VM's storage options\r\nand increasing"},
      {"PortCount missing", AsText(MachineFile(Controllers("      <StorageController name=\"A\" type=\"AHCI\"/>\n"))),
       L"error accessing xml structure from \"C:\\VMs\\t\\t.vbox\",\r\nplease repair the file"},
      {"port not a number",
       AsText(MachineFile(Controllers("      <StorageController name=\"A\" type=\"AHCI\" PortCount=\"2\">\n"
                                      "        <AttachedDevice type=\"HardDisk\" port=\"one\" device=\"0\"/>\n      </StorageController>\n"))),
       L"error accessing xml structure from"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const MessageResult answer : {MessageResult::Yes, MessageResult::No}) {
      Vm vm("t.vbox", AsBytes(c.file.value_or("")));
      // For the "no file" case the path that Vm added is removed again, which gives system error
      // 2.
      if (!c.file) vm.room.files.RemoveFile(vm.path);
      vm.room.user.Answer(answer);
      const ApplyResult result = vm.Apply(1);
      EXPECT_TRUE(result.failed);
      // Only the beginning of the reason is fixed; the rest may carry system text.
      EXPECT_EQ(result.reason.rfind(c.reason, 0), 0u) << std::string(result.reason.begin(), result.reason.end());
      // Yes means launch anyway; No leaves.
      EXPECT_EQ(result.outcome, answer == MessageResult::Yes ? ApplyOutcome::Launch : ApplyOutcome::Leave);
      ASSERT_EQ(vm.room.user.boxes().size(), 1u);
      const MessageBoxRequest& box = vm.room.user.boxes()[0];
      // The box wraps the reason in a fixed question; default button 2 puts the focus on No, and
      // the box has no owner window.
      EXPECT_EQ(box.text, L"Could not automatically add the drive(s) to the VirtualBox VM.\r\n\r\nPossible reason: " +
                              result.reason + L"\r\n\r\nAre you sure you want to continue (not recommended)...?");
      EXPECT_EQ(box.caption, L"Warning");
      EXPECT_EQ(box.buttons, MessageButtons::YesNo);
      EXPECT_EQ(box.default_button, 2);
      EXPECT_EQ(box.owner, kNoWindow);
      if (c.file) {
        // A file that exists is never modified by a failed apply.
        EXPECT_EQ(vm.Current(), vm.original);
      }
    }
  }
}

TEST(SettingsEdit, BootOrderWarning) {
  // An IDE controller with two ports: a hard disk on port 0 device 0 and a DVD on port 1 device 0.
  const std::string ide = Controllers(
      "      <StorageController name=\"IDE\" type=\"PIIX4\" PortCount=\"2\">\n"
      "        <AttachedDevice type=\"DVD\" port=\"1\" device=\"0\"/>\n"
      "        <AttachedDevice type=\"HardDisk\" port=\"0\" device=\"0\"/>\n"
      "      </StorageController>\n");
  {  // Yes: the drive goes behind the hard disk, on port 0 device 1.
    Vm vm("t.vbox", MachineFile(ide));
    vm.room.user.Answer(MessageResult::Yes);
    const ApplyResult result = vm.Apply(2);
    EXPECT_EQ(result.outcome, ApplyOutcome::Launch);
    // The first drive takes the free device 1 on port 0, behind the hard disk, and the second
    // takes the free device 1 on port 1.
    EXPECT_EQ(JobLines(result.jobs),
              (std::vector<std::wstring>{
                  L"storageattach 11111111-2222-4333-8444-555555555555 --storagectl \"IDE\" --port 0 --device 1 --type hdd --medium \"C:\\VMs\\t\\KELVDrive000.vmdk\"",
                  L"storageattach 11111111-2222-4333-8444-555555555555 --storagectl \"IDE\" --port 1 --device 1 --type hdd --medium \"C:\\VMs\\t\\KELVDrive001.vmdk\""}));
    ASSERT_EQ(vm.room.user.boxes().size(), 1u);
    const MessageBoxRequest& box = vm.room.user.boxes()[0];
    // The first 90 characters show the two-drive wording, which names the first drive.
    EXPECT_EQ(box.text.substr(0, 90),
              L"It seems this VM won't be able to boot from the first drive (Acme Flash, 8.00 GB)\r\nbecause");
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box.default_button, 2);
    EXPECT_EQ(SchemaErrors(vm.Current(), "boot-order.vbox"), "");
  }
  {  // No: nothing is saved and no job runs; the descriptor stays.
    Vm vm("t.vbox", MachineFile(ide));
    // No answer is queued, and the apply ends as a declined warning before any job or write, so
    // even the Off choice produces no job.
    const ApplyResult result = vm.Apply(1, VmUpdateMethod::VBoxManage, CpuVirtualization::Off);
    EXPECT_EQ(result.outcome, ApplyOutcome::Leave);
    EXPECT_TRUE(result.boot_order_declined);
    EXPECT_EQ(vm.Current(), vm.original);
    EXPECT_TRUE(vm.room.runner.jobs.empty());
    EXPECT_TRUE(vm.room.runner.hardware_virt_jobs.empty());
    EXPECT_TRUE(vm.room.files.FileExists(vm.folder + L"KELVDrive000.vmdk"));
  }
}

TEST(SettingsEdit, HardwareVirtualization) {
  const std::string tail = "      <Memory RAMSize=\"64\"/>\n    </Hardware>\n";
  // Switch flips the stored value, while On and Off set it. A missing HardwareVirtEx counts as on,
  // so On writes nothing and Off adds it after the other CPU children. A missing CPU element is
  // created after Memory, and a Platform element takes the setting under x86/CPU while the old
  // Hardware CPU is left alone. With VBoxManage a modifyvm job replaces the edit.
  const struct {
    const char* what;
    std::string machine;
    CpuVirtualization choice;
    VmUpdateMethod method;
    std::string written;  // a line the saved file holds, empty: the file keeps its CPU part
    const wchar_t* job;
  } cases[] = {
      {"Switch turns on off", "    <Hardware>\n      <CPU>\n        <HardwareVirtEx enabled=\"true\"/>\n      </CPU>\n" + tail,
       CpuVirtualization::Switch, VmUpdateMethod::Direct, "        <HardwareVirtEx enabled=\"false\"/>\n", nullptr},
      {"On turns off on", "    <Hardware>\n      <CPU>\n        <HardwareVirtEx enabled=\"false\"/>\n      </CPU>\n" + tail,
       CpuVirtualization::On, VmUpdateMethod::Direct, "        <HardwareVirtEx enabled=\"true\"/>\n", nullptr},
      {"left out means on: On keeps it", "    <Hardware>\n      <CPU>\n        <PAE enabled=\"false\"/>\n      </CPU>\n" + tail,
       CpuVirtualization::On, VmUpdateMethod::Direct, "", nullptr},
      {"left out means on: Off writes it", "    <Hardware>\n      <CPU>\n        <PAE enabled=\"false\"/>\n      </CPU>\n" + tail,
       CpuVirtualization::Off, VmUpdateMethod::Direct,
       "        <PAE enabled=\"false\"/>\n        <HardwareVirtEx enabled=\"false\"/>\n", nullptr},
      {"no CPU element", "    <Hardware>\n" + tail, CpuVirtualization::Off, VmUpdateMethod::Direct,
       "      <Memory RAMSize=\"64\"/>\n      <CPU>\n        <HardwareVirtEx enabled=\"false\"/>\n      </CPU>\n", nullptr},
      {"Platform decides; the old CPU is left",
       "    <Hardware>\n      <CPU>\n        <HardwareVirtEx enabled=\"false\"/>\n      </CPU>\n" + tail +
           "    <Platform architecture=\"x86\">\n      <CPU count=\"1\"/>\n    </Platform>\n",
       CpuVirtualization::Switch, VmUpdateMethod::Direct,
       "      <CPU count=\"1\"/>\n      <x86>\n        <CPU>\n          <HardwareVirtEx enabled=\"false\"/>\n        </CPU>\n      </x86>\n",
       nullptr},
      {"VBoxManage method: a job", "    <Hardware>\n      <CPU>\n        <HardwareVirtEx enabled=\"false\"/>\n      </CPU>\n" + tail,
       CpuVirtualization::Switch, VmUpdateMethod::VBoxManage, "",
       L"modifyvm 11111111-2222-4333-8444-555555555555 --hwvirtex on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Vm vm("t.vbox", MachineFile(c.machine));
    const ApplyResult result = vm.Apply(1, c.method, c.choice);
    ASSERT_FALSE(result.failed) << std::string(result.reason.begin(), result.reason.end());
    const std::string saved = AsText(vm.Current());
    if (!c.written.empty()) {
      EXPECT_NE(saved.find(c.written), std::string::npos) << saved;
      EXPECT_EQ(SchemaErrors(vm.Current(), "cpu.vbox"), "");
    } else if (c.method == VmUpdateMethod::Direct) {
      // With no line to look for, the CPU part of the input (the machine text minus the Hardware
      // tail) must appear unchanged.
      EXPECT_NE(saved.find(c.machine.substr(0, c.machine.size() - tail.size())), std::string::npos) << saved;
    }
    EXPECT_EQ(vm.room.runner.hardware_virt_jobs,
              c.job ? std::vector<std::wstring>{c.job} : std::vector<std::wstring>{});
    if (c.job) {
      // The job replaces the edit, so the file keeps its original bytes.
      EXPECT_EQ(vm.Current(), vm.original);
    }
  }
  // Without the option the choice is not looked at.
  Vm vm("t.vbox", MachineFile("    <Hardware>\n      <CPU>\n        <HardwareVirtEx enabled=\"false\"/>\n      </CPU>\n" + tail));
  vm.entry.EnableCPUVirtualization = CpuVirtualization::On;
  // The sixth argument is false, so the option is off and On in the entry is ignored.
  ApplyDrivesToVm(vm.room.services, vm.room.runner, {vm.entry, VmNamedBy(vm.entry), DriveNumber(1), NoDrive, VmUpdateMethod::Direct, false, false});
  EXPECT_NE(AsText(vm.Current()).find("<HardwareVirtEx enabled=\"false\"/>"), std::string::npos);
}

TEST(SettingsEdit, ReasonWithoutItsTrailingLineBreaks) {
  Vm vm("ide-dvd-1.12.vbox");
  // The fake runner fails with a message that ends in two CRLFs.
  vm.room.runner.fail_with = L"job failed\r\n\r\n";
  const ApplyResult result = vm.Apply(1, VmUpdateMethod::VBoxManage);
  // The trailing line breaks are dropped both in the stored reason and in the box.
  EXPECT_EQ(result.reason, L"job failed");
  EXPECT_EQ(vm.room.user.boxes().at(0).text,
            L"Could not automatically add the drive(s) to the VirtualBox VM.\r\n\r\nPossible reason: job failed"
            L"\r\n\r\nAre you sure you want to continue (not recommended)...?");
}

TEST(SettingsEdit, RemovalAfterTheVm) {
  {  // Nothing of ours in the file: nothing is written, no job runs.
    Vm vm("ide-dvd-1.12.vbox");
    const RemoveResult result = vm.Remove();
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(vm.room.files.CountCalls(L"CreateForWriting"), 0);
    EXPECT_TRUE(vm.room.user.boxes().empty());
  }
  {  // The file did not load at the start: it is left alone.
    Vm vm("earlier-start-1.16.vbox");
    vm.room.files.AddFile(vm.folder + L"KELVDrive000.vmdk", AsBytes("x"));
    EXPECT_TRUE(vm.Remove(VmUpdateMethod::Direct, false).ok);
    EXPECT_EQ(vm.Current(), vm.original);
    // The descriptor stays as well.
    EXPECT_TRUE(vm.room.files.FileExists(vm.folder + L"KELVDrive000.vmdk"));
  }
  {  // VBoxManage method: the jobs run, the file is VirtualBox's, the descriptor is deleted.
    Vm vm("earlier-start-1.16.vbox");
    vm.room.files.AddFile(vm.folder + L"KELVDrive000.vmdk", AsBytes("x"));
    const RemoveResult result = vm.Remove(VmUpdateMethod::VBoxManage);
    EXPECT_TRUE(result.ok);
    // These are the detach and closemedium lines from the earlier-start apply case, run with
    // pre_steps false.
    EXPECT_EQ(vm.room.runner.jobs,
              (std::vector<std::wstring>{
                  L"storageattach b2c3d4e5-f6a7-4b8c-9d0e-f1a2b3c4d5e6 --storagectl \"SATA\" --port 1 --device 0 --medium none",
                  L"closemedium disk 3f2a1b0c-9d8e-4f7a-b6c5-d4e3f2a1b0c9"}));
    EXPECT_EQ(vm.room.runner.pre_steps, std::vector<bool>{false});
    EXPECT_EQ(vm.Current(), vm.original);
    EXPECT_FALSE(vm.room.files.FileExists(vm.folder + L"KELVDrive000.vmdk"));
  }
  // Each failure is reported in a single Ok warning box that appends the reason to a fixed
  // heading. The snapshot case stops because the fixture's medium is divided into one snapshot.
  const struct {
    const char* what;
    const char* fixture;
    std::function<void(Vm&)> arrange;
    const wchar_t* reason;
  } failures[] = {
      {"descriptor not deleted", "earlier-start-1.16.vbox",
       [](Vm& vm) {
         vm.room.files.AddFile(vm.folder + L"KELVDrive000.vmdk", AsBytes("x"));
         vm.room.files.Fail(fakes::FsCall::RemoveFile, 5, vm.folder + L"KELVDrive000.vmdk");
       },
       L"Could not delete the file \"C:\\VMs\\earlier-start-1.16\\KELVDrive000.vmdk\" !\r\nSystem message: System error 5."},
      {"file not written", "earlier-start-1.16.vbox",
       [](Vm& vm) { vm.room.files.Fail(fakes::FsCall::CreateForWriting, 5); },
       L"error writing in \"C:\\VMs\\earlier-start-1.16\\earlier-start-1.16.vbox\",\r\nplease remove the write protection."},
      {"snapshots", "differencing-1.14.vbox", [](Vm&) {},
       L"the content of \"KELVDrive000.vmdk\" is divided into 1 snapshot(s)."},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.what);
    Vm vm(c.fixture);
    c.arrange(vm);
    const RemoveResult result = vm.Remove();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason.rfind(c.reason, 0), 0u) << std::string(result.reason.begin(), result.reason.end());
    ASSERT_EQ(vm.room.user.boxes().size(), 1u);
    const MessageBoxRequest& box = vm.room.user.boxes()[0];
    EXPECT_EQ(box.text, L"Could not automatically remove the drive(s) from the VirtualBox VM.\r\n\r\nPossible reason: " + result.reason);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.icon, MessageIcon::Warning);
  }
  {  // A VM in a saved state after the VM: only the notice.
    Vm vm("saved-state-1.15.vbox");
    // Removal leaves a saved-state VM and its file alone and shows only the notice.
    const RemoveResult result = vm.Remove();
    EXPECT_TRUE(result.saved_state);
    EXPECT_EQ(vm.Boxes(), std::vector<std::wstring>{
                              L"It appears this VM is in a saved state so it will not be modified, only closed...\r\n\r\n"
                              L"Just so you know, it is not a good idea to save the state of a VM with a real drive,\r\n"
                              L"because it will increase the risk of corrupting the data from that drive..."});
    EXPECT_EQ(vm.Current(), vm.original);
  }
}

}  // namespace
}  // namespace kelvane::testing
