/*
 * Tests how VirtualBox VMs are found: where the global settings file is looked up, which
 * registered VMs and default machine folder it yields, and how a --startvm target and a GUID are
 * read. They also cover how a VM entry is resolved at start, checked in the editor, filled on
 * store and given a browse folder. The Registry fixture places a global settings fixture in a fake
 * file system and loads it as start-up does; its registry sees later assignments to global, so a
 * test that reloads global changes what later lookups read. The last test maps VirtualBox file
 * versions to the flags for service waits and VM generation.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fakes/fake_file_system.h"
#include "fakes/fake_file_versions.h"
#include "fakes/fake_locale.h"
#include "fakes/fake_session.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "vbox/global_settings.h"
#include "vbox/version_probe.h"
#include "vbox/vm_reference.h"
#include "vbox_test_kit.h"

namespace kelvane::testing {
namespace {

// Editor field values in the order the struct takes them: type, mode, path, exe parameters, chosen
// item and item count. The defaults are a single item with item 0 chosen, on a VirtualBox entry.
VmReferenceFields Fields(LoadMode mode, std::wstring path = L"", std::wstring exe = L"", int item = 0,
                         int items = 1, VMType type = VMType::VirtualBox) {
  return {type, mode, std::move(path), std::move(exe), item, items};
}

// Where the profile fixture is placed; the path follows from the USERPROFILE value set in the
// constructor.
const std::wstring kUserXml = L"C:\\Users\\ann\\.VirtualBox\\VirtualBox.xml";

// VirtualBox.xml in the user's profile, loaded as at start-up.
struct Registry {
  fakes::FakeFileSystem files;
  fakes::FakeLocale locale;
  fakes::FakeEnvironment environment;
  VBoxGlobalSettings global;
  // The tests that reassign global and then find the new file's VMs rely on registry reading
  // through the current global. It must stay declared after files, locale and global, which it is
  // given.
  VBoxRegistry registry{files, locale, global};
  fakes::ScriptedUser user;
  Language language;

  explicit Registry(const std::string& fixture = "VirtualBox-4.3.xml") {
    environment.values[L"USERPROFILE"] = L"C:\\Users\\ann";
    // An empty fixture name leaves no file at the profile path, so the settings load as
    // unavailable.
    if (!fixture.empty()) files.AddFile(kUserXml, ReadTestFile("fixtures/global/" + fixture));
    // Loaded after the file is added, because the load reads the fake file system.
    global = LoadGlobalVBoxSettings(environment, files);
  }
};

TEST(GlobalSettings, FoundInTheProfileOrInVBoxUserHome) {
  {
    Registry r;
    EXPECT_EQ(r.global.path, kUserXml);
    EXPECT_TRUE(r.global.available);
  }
  {  // VirtualBox's own variable names the folder first, when its file exists
    Registry r;
    // VBOX_USER_HOME wins only when its folder holds a settings file; otherwise the profile path
    // is kept, as the next block shows with a folder that has a trailing backslash.
    r.environment.values[L"VBOX_USER_HOME"] = L"E:\\Portable\\VBoxHome";
    r.files.AddFile(L"E:\\Portable\\VBoxHome\\VirtualBox.xml", ReadTestFile("fixtures/global/VirtualBox-7.0.xml"));
    r.global = LoadGlobalVBoxSettings(r.environment, r.files);
    EXPECT_EQ(r.global.path, L"E:\\Portable\\VBoxHome\\VirtualBox.xml");
    EXPECT_EQ(LoadRegisteredVMs(r.registry).front().name, L"Today");
  }
  {
    Registry r;
    r.environment.values[L"VBOX_USER_HOME"] = L"E:\\Nowhere\\";
    r.global = LoadGlobalVBoxSettings(r.environment, r.files);
    EXPECT_EQ(r.global.path, kUserXml);
  }
  {
    // Without a settings file, every lookup yields an empty result instead of an error.
    Registry r("");
    EXPECT_FALSE(r.global.available);
    EXPECT_TRUE(LoadRegisteredVMs(r.registry).empty());
    EXPECT_EQ(ReadDefaultMachineFolder(r.registry), L"");
  }
  {
    Registry r;
    // An unclosed XML document makes the settings unavailable, even though the file exists.
    r.files.AddFile(kUserXml, AsBytes("<VirtualBox><Global>"));
    r.global = LoadGlobalVBoxSettings(r.environment, r.files);
    EXPECT_FALSE(r.global.available);
  }
}

TEST(GlobalSettings, RegisteredVMsOfOldAndNewFiles) {
  Registry old_file;
  // Entries come in file order, a duplicate name stays a separate entry, and an upper-case UUID is
  // kept as written.
  EXPECT_EQ(LoadRegisteredVMs(old_file.registry),
            (std::vector<VMID>{{L"Office XP", "0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92"},
                               {L"Rescue Stick", "5d1f0c2e-8a41-4b7c-9e3d-2f6a7b8c9d01"},
                               {L"Bare", "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d"},
                               {L"xy", "66666666-7777-4888-9999-aaaaaaaaaaaa"},
                               {L"Office XP", "0B6E4F3A-27C9-4E15-8D0A-6C3B2A1F0E93"}}));
  EXPECT_EQ(ReadDefaultMachineFolder(old_file.registry), L"C:\\Users\\ann\\VirtualBox VMs");

  Registry new_file("VirtualBox-7.0.xml");
  EXPECT_EQ(LoadRegisteredVMs(new_file.registry),
            (std::vector<VMID>{{L"Today", "f0e1d2c3-b4a5-4697-8879-6a5b4c3d2e1f"},
                               {L"Workbench", "e1d2c3b4-a596-4877-a869-5a4b3c2d1e0f"}}));
  EXPECT_EQ(ReadDefaultMachineFolder(new_file.registry), L"");  // attribute missing
}

TEST(GlobalSettings, EveryLookupReadsTheFileAgain) {
  Registry r;
  // Replaces the profile file with the 7.0 fixture, which lists two VMs.
  r.files.AddFile(kUserXml, ReadTestFile("fixtures/global/VirtualBox-7.0.xml"));
  EXPECT_EQ(LoadRegisteredVMs(r.registry).size(), 2u);
  r.files.RemoveTree(L"C:\\Users\\ann\\.VirtualBox");
  // Removing the folder after one lookup makes the next lookup empty, so nothing is cached, and
  // open_handles shows that each read closed its file.
  EXPECT_TRUE(LoadRegisteredVMs(r.registry).empty());
  EXPECT_EQ(r.files.open_handles(), 0);
}

TEST(VmReference, StartVmTarget) {
  // Only a quoted target after the exact, case-sensitive --startvm counts. Spaces inside the
  // quotes are trimmed and the first of two targets is taken; an unquoted, unclosed or empty
  // target gives an empty string.
  const struct {
    const wchar_t* text;
    const wchar_t* target;
  } cases[] = {
      {L"--startvm \"  C:\\VMs\\XP\\XP.vbox \" --fullscreen", L"C:\\VMs\\XP\\XP.vbox"},
      {L"--type gui --startvm \"XP\"", L"XP"},
      {L"--startvm \"a\" --startvm \"b\"", L"a"},
      {L"--startvm XP", L""},
      {L"--startvm \"XP", L""},
      {L"--startvm \"\"", L""},
      {L"--startvm \"x", L""},
      {L"--StartVM \"XP\"", L""},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseStartVmTarget(c.text), c.target) << c.text;
}

TEST(VmReference, GuidText) {
  // Accepted text is the 8-4-4-4-12 hexadecimal form in either case; braces, a short last group, a
  // wrong separator or a non-hex digit are rejected.
  EXPECT_TRUE(IsGuidText(L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92"));
  EXPECT_TRUE(IsGuidText(L"0B6E4F3A-27C9-4E15-8D0A-6C3B2A1F0E92"));
  EXPECT_FALSE(IsGuidText(L"{0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92}"));
  EXPECT_FALSE(IsGuidText(L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e9"));
  EXPECT_FALSE(IsGuidText(L"0b6e4f3a-27c9-4e15-8d0a+6c3b2a1f0e92"));
  EXPECT_FALSE(IsGuidText(L"0b6e4f3g-27c9-4e15-8d0a-6c3b2a1f0e92"));
}

TEST(VmReference, ResolveAtStart) {
  // Each case gives the load mode, the stored id or exe parameters, and the expected outcome. A
  // UUID matches only with its exact case. A path in the exe parameters matches a registered VM in
  // any letter case, and a bare name is looked up as the default folder\name\name.vbox. A braced
  // UUID or an unquoted target fails with the path/ID error.
  const struct {
    const char* what;
    LoadMode mode;
    const wchar_t* vmid;
    const wchar_t* exe_params;
    bool ok;
    const wchar_t* path;
    const wchar_t* name;
    const wchar_t* id;
    const char* reason;
  } cases[] = {
      {"by UUID, slashes turned", LoadMode::VMName, L"5d1f0c2e-8a41-4b7c-9e3d-2f6a7b8c9d01", L"", true,
       L"D:\\VMs\\Rescue Stick\\Rescue Stick.vbox", L"Rescue Stick",
       L"5d1f0c2e-8a41-4b7c-9e3d-2f6a7b8c9d01", ""},
      {"relative src kept", LoadMode::PathToVM, L"9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d", L"", true,
       L"Machines\\Bare\\Bare.vbox", L"Bare", L"9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d", ""},
      {"UUID compared with its case", LoadMode::VMName, L"0B6E4F3A-27C9-4E15-8D0A-6C3B2A1F0E92", L"",
       false, L"", L"", L"", "could not find the VM"},
      {"src shorter than 9", LoadMode::VMName, L"11111111-2222-4333-8444-555555555555", L"", false,
       L"", L"", L"", "error retrieving VM path from"},
      {"path from the exe parameters, any case", LoadMode::ExeParameters, L"",
       L"--startvm \"c:\\users\\ann\\virtualbox vms\\office xp\\office xp.vbox\"", true,
       L"c:\\users\\ann\\virtualbox vms\\office xp\\office xp.vbox", L"office xp",
       L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92", ""},
      {"raw src with slashes is not matched", LoadMode::ExeParameters, L"",
       L"--startvm \"D:\\VMs\\Rescue Stick\\Rescue Stick.vbox\"", false,
       L"D:\\VMs\\Rescue Stick\\Rescue Stick.vbox", L"Rescue Stick", L"", "could not find the VM"},
      {"name in the default folder", LoadMode::ExeParameters, L"", L"--startvm \"Office XP\"", true,
       L"C:\\Users\\ann\\VirtualBox VMs\\Office XP\\Office XP.vbox", L"Office XP",
       L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92", ""},
      {"UUID in the exe parameters", LoadMode::ExeParameters, L"",
       L"--startvm \"9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d\" --fullscreen", true,
       L"Machines\\Bare\\Bare.vbox", L"Bare", L"9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d", ""},
      {"UUID in braces", LoadMode::ExeParameters, L"",
       L"--startvm \"{9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d}\"", false, L"", L"", L"",
       "error retrieving VM path/ID"},
      {"no target", LoadMode::ExeParameters, L"", L"--startvm Bare", false, L"", L"", L"",
       "error retrieving VM path/ID"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Registry r;
    r.files.AddFile(L"C:\\Users\\ann\\VirtualBox VMs\\Office XP\\Office XP.vbox", {});
    r.files.AddFile(L"c:\\users\\ann\\virtualbox vms\\office xp\\office xp.vbox", {});
    r.files.AddFile(L"D:\\VMs\\Rescue Stick\\Rescue Stick.vbox", {});
    VMentry entry;
    entry.ModeToLoadVM = c.mode;
    entry.VMID = c.vmid;
    entry.ExeParams = c.exe_params;
    const VmResolution result = ResolveEntryVM(entry, r.registry, r.language);
    EXPECT_EQ(result.ok, c.ok);
    // The reason is checked as a prefix. An empty expected prefix matches any reason, so the
    // successful cases rest on result.ok.
    EXPECT_EQ(result.reason.rfind(std::wstring(c.reason, c.reason + std::strlen(c.reason)), 0), 0u)
        << std::string(result.reason.begin(), result.reason.end());
    // In exe-parameter mode the entry's path and id are written even when resolving fails; the
    // failing cases expect the path taken from the parameters and an empty id.
    if (c.ok || c.mode == LoadMode::ExeParameters) {
      EXPECT_EQ(entry.PathToVM, c.path);
      EXPECT_EQ(entry.VMID, c.id);
    }
    if (c.ok) {
      EXPECT_EQ(entry.VMName, c.name);
      // The road goes on with the VM as a value; the entry names the same one.
      EXPECT_EQ(result.vm, (ResolvedVm{c.path, c.id}));
    } else {
      // A failure returns a default-constructed VM value.
      EXPECT_EQ(result.vm, ResolvedVm{});
    }
  }
}

TEST(VmReference, UnavailableRegistryAtStart) {
  Registry r("");
  VMentry entry;
  entry.ModeToLoadVM = LoadMode::VMName;
  entry.VMID = L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92";
  const VmResolution result = ResolveEntryVM(entry, r.registry, r.language);
  EXPECT_FALSE(result.ok);
  // An unavailable settings file gives this exact reason, with a Windows line break inside it.
  EXPECT_EQ(result.reason,
            L"error retrieving VM path from Virtualbox.xml,\r\nplease replace the file or allow reading.");
}

TEST(VmReference, EditorChecks) {
  // Each case gives the fields, the control that must receive the focus, and the start of the
  // warning shown, or nullptr when no warning appears.
  const struct {
    const char* what;
    VmReferenceFields fields;
    VmReferenceFocus focus;
    const wchar_t* message;
  } cases[] = {
      {"empty path", Fields(LoadMode::PathToVM, L"  "), VmReferenceFocus::VmPath,
       L"Please set the VM Path !"},
      {"unregistered stem", Fields(LoadMode::PathToVM, L"D:\\Other\\Nope.vbox"),
       VmReferenceFocus::VmPath, L"Could not find this VM in the VirtualBox configuration files !"},
      {"registered stem, file not checked", Fields(LoadMode::PathToVM, L"Q:\\Bare.vbox"),
       VmReferenceFocus::None, nullptr},
      {"empty exe parameters", Fields(LoadMode::ExeParameters, L"", L" "),
       VmReferenceFocus::ExeParams, L"Please set the exe parameters !"},
      {"unknown target", Fields(LoadMode::ExeParameters, L"", L"--startvm \"Nope\""),
       VmReferenceFocus::ExeParams, L"Please set the exe parameters correctly !\r\nJust use <<--startvm"},
      {"target in the default folder", Fields(LoadMode::ExeParameters, L"", L"--startvm \"Office XP.vbox\""),
       VmReferenceFocus::None, nullptr},
      {"registered UUID", Fields(LoadMode::ExeParameters, L"", L"--startvm \"66666666-7777-4888-9999-aaaaaaaaaaaa\""),
       VmReferenceFocus::None, nullptr},
      {"nothing listed", Fields(LoadMode::VMName, L"", L"", 0, 1), VmReferenceFocus::VmName,
       L"Please add a VM in VirtualBox Manager"},
      {"None chosen", Fields(LoadMode::VMName, L"", L"", 0, 4), VmReferenceFocus::VmName,
       L"Please set a VM name !"},
      {"a VM chosen", Fields(LoadMode::VMName, L"", L"", 2, 4), VmReferenceFocus::None, nullptr},
      {"QEMU entries pass", Fields(LoadMode::PathToVM, L"", L"", 0, 1, VMType::Qemu), VmReferenceFocus::None, nullptr},
  };
  // A path is checked only by its file stem against the registered names, so Q:\Bare.vbox passes
  // though no such file exists. An exe-parameter target passes when its VM file is in the default
  // folder or it is a registered UUID. In name mode, item 0 is the entry before the listed VMs, so
  // a count of 1 asks the user to add a VM and item 0 of several asks for a name. QEMU entries are
  // not checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Registry r;
    r.files.AddFile(L"C:\\Users\\ann\\VirtualBox VMs\\Office XP\\Office XP.vbox", {});
    // Any handle will do; the check must make it the owner of the warning box.
    const WindowHandle editor = 77;
    EXPECT_EQ(CheckVmReference(c.fields, r.registry, r.user, r.language, editor), c.focus);
    // At most one box appears per check, and none when the fields pass.
    ASSERT_EQ(r.user.boxes().size(), c.message ? 1u : 0u);
    if (!c.message) continue;
    const MessageBoxRequest& box = r.user.boxes()[0];
    EXPECT_EQ(box.text.rfind(c.message, 0), 0u);
    // Every warning uses the same caption, a warning icon and a single OK button.
    EXPECT_EQ(box.caption, L"Warning");
    EXPECT_EQ(box.icon, MessageIcon::Warning);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.owner, editor);
  }
}

TEST(VmReference, FillOnStore) {
  Registry r;
  // The default folder and Bare's file exist, so the name and exe-parameter cases can take paths
  // from that folder.
  r.files.AddDirectory(L"C:\\Users\\ann\\VirtualBox VMs");
  r.files.AddFile(L"C:\\Users\\ann\\VirtualBox VMs\\Bare\\Bare.vbox", {});
  const std::vector<VMID> listed = LoadRegisteredVMs(r.registry);

  VMentry by_name;
  // Item 3 of 6 picks listed[2], Bare, because item 0 stands before the five listed VMs; the exe
  // parameters are stored trimmed.
  FillVmReference(Fields(LoadMode::VMName, L"", L"  --x  ", 3, 6), listed, by_name, r.registry);
  EXPECT_EQ(by_name.ModeToLoadVM, LoadMode::VMName);
  EXPECT_EQ(by_name.ExeParams, L"--x");
  EXPECT_EQ(by_name.VMName, L"Bare");
  EXPECT_EQ(by_name.VMID, L"9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d");
  EXPECT_EQ(by_name.PathToVM, L"C:\\Users\\ann\\VirtualBox VMs\\Bare\\Bare.vbox");

  VMentry by_path;
  // The path is trimmed and its stem gives the name; with two VMs named Office XP, the first
  // listed UUID is taken.
  FillVmReference(Fields(LoadMode::PathToVM, L" Q:\\Somewhere\\Office XP.vbox "), listed,
                  by_path, r.registry);
  EXPECT_EQ(by_path.PathToVM, L"Q:\\Somewhere\\Office XP.vbox");
  EXPECT_EQ(by_path.VMName, L"Office XP");
  EXPECT_EQ(by_path.VMID, L"0b6e4f3a-27c9-4e15-8d0a-6c3b2a1f0e92");  // the first of that name

  VMentry by_folder;
  // A bare name target gets the path default folder\Bare\Bare.vbox, and its name comes from the
  // matching VM.
  FillVmReference(Fields(LoadMode::ExeParameters, L"", L"--startvm \"Bare\""), listed,
                  by_folder, r.registry);
  EXPECT_EQ(by_folder.PathToVM, L"C:\\Users\\ann\\VirtualBox VMs\\Bare\\Bare.vbox");
  EXPECT_EQ(by_folder.VMName, L"Bare");

  VMentry by_uuid;
  // A UUID target takes its name from the listed VM with that id and a path under the default
  // folder named after it.
  FillVmReference(Fields(LoadMode::ExeParameters, L"", L"--startvm \"66666666-7777-4888-9999-aaaaaaaaaaaa\""),
                  listed, by_uuid, r.registry);
  EXPECT_EQ(by_uuid.VMName, L"xy");
  EXPECT_EQ(by_uuid.VMID, L"66666666-7777-4888-9999-aaaaaaaaaaaa");
  EXPECT_EQ(by_uuid.PathToVM, L"C:\\Users\\ann\\VirtualBox VMs\\xy\\xy.vbox");
}

TEST(VmReference, BrowseFolder) {
  Registry r;
  // The folder is chosen in this order: the VM path's folder with its trailing backslash, then the
  // kept folder, then the default folder only if it exists, else an empty string.
  EXPECT_EQ(BrowseInitialFolder(L"", L"", r.registry), L"");  // default folder does not exist
  r.files.AddDirectory(L"C:\\Users\\ann\\VirtualBox VMs");
  EXPECT_EQ(BrowseInitialFolder(L"", L"", r.registry), L"C:\\Users\\ann\\VirtualBox VMs");
  EXPECT_EQ(BrowseInitialFolder(L"", L"D:\\Kept", r.registry), L"D:\\Kept");
  EXPECT_EQ(BrowseInitialFolder(L"E:\\VMs\\XP\\XP.vbox", L"D:\\Kept", r.registry), L"E:\\VMs\\XP\\");
}

TEST(VersionProbe, ServiceWaitsAndGenerationByVersion) {
  const std::wstring exe = L"C:\\Program Files\\Oracle\\VirtualBox\\VirtualBox.exe";
  const std::wstring dll = L"C:\\Program Files\\Oracle\\VirtualBox\\VirtualBox.dll";
  const struct {
    // Each case sets the file version of the exe, of the dll beside it, or of neither.
    std::optional<FileVersion> exe_version;
    std::optional<FileVersion> dll_version;
    bool wait, long_wait;
    bool keeps_settings;  // 5.0 and later: the service must end before a direct edit
    bool runner;          // 6.0 and later: VMs start through VirtualBoxVM.exe
  } cases[] = {
      {FileVersion{4, 2, 18, 0}, std::nullopt, true, false, false, false},
      {FileVersion{4, 3, 0, 0}, std::nullopt, true, true, false, false},
      {FileVersion{4, 3, 10, 0}, std::nullopt, true, true, false, false},
      {FileVersion{4, 3, 11, 0}, std::nullopt, false, false, false, false},
      {FileVersion{4, 3, 12, 0}, std::nullopt, false, false, false, false},
      {FileVersion{4, 1, 40, 0}, std::nullopt, false, false, false, false},
      {FileVersion{5, 0, 0, 0}, std::nullopt, false, false, true, false},
      {FileVersion{5, 2, 44, 0}, std::nullopt, false, false, true, false},
      {FileVersion{6, 0, 0, 0}, std::nullopt, false, false, true, true},
      {FileVersion{7, 1, 2, 0}, std::nullopt, false, false, true, true},
      {std::nullopt, FileVersion{4, 3, 6, 0}, true, true, false, false},
      {std::nullopt, std::nullopt, false, false, false, false},
  };
  // 4.2.18 waits briefly and 4.3.0 to 4.3.10 wait long, while 4.1.40 and 4.3.11 onward do not
  // wait. The dll's version is used when the exe has none, and with neither every flag is false.
  for (const auto& c : cases) {
    fakes::FakeFileSystem files;
    fakes::FakeFileVersions versions;
    files.AddFile(exe, {});
    if (c.exe_version) versions.Set(exe, *c.exe_version);
    if (c.dll_version) versions.Set(dll, *c.dll_version);
    const VBoxVersionFlags flags = ProbeVirtualBoxVersion(files, versions, exe);
    EXPECT_EQ(flags.VBoxSvcWait, c.wait);
    EXPECT_EQ(flags.VBoxSvcLongWait, c.long_wait);
    // The reported version is the exe's when it has one, otherwise the dll's.
    EXPECT_EQ(flags.version, c.exe_version ? c.exe_version : c.dll_version);
    EXPECT_EQ(ServiceKeepsSettings(flags), c.keeps_settings);
    EXPECT_EQ(StartsVmsWithRunner(flags), c.runner);
  }
  // Without the exe file the probe returns no flags and no version, even though a version is
  // registered for that path.
  fakes::FakeFileSystem no_files;
  fakes::FakeFileVersions versions;
  versions.Set(exe, {7, 1, 2, 0});
  EXPECT_EQ(ProbeVirtualBoxVersion(no_files, versions, exe), (VBoxVersionFlags{false, false, std::nullopt}));
  // Before the first probe: the long waits, and no generation of today.
  EXPECT_FALSE(ServiceKeepsSettings(VBoxVersionFlags{}));
  EXPECT_FALSE(StartsVmsWithRunner(VBoxVersionFlags{}));
}

}  // namespace
}  // namespace kelvane::testing
