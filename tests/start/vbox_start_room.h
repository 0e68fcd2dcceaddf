/*
 * Builds a machine room with VirtualBox installed: its program paths, a VirtualBox.xml that
 * registers one VM, that VM's settings file loaded from a fixture, and one VirtualBox entry for
 * the stick. The constructor also installs a process hook. Each VM start snapshots the settings
 * file into file_during_vm and runs during_vm, each VBoxManage line runs job_run when one is set,
 * and every other process exits with 0. Tests then read the run back through VmRequest, Lines and
 * Current. At schedules changes on the fake clock's sleeps. A test that replaces the settings file
 * must set `original` to the same bytes, and a test that changes the version must go through
 * Version.
 */
#pragma once
// The machine room with VirtualBox installed: VirtualBox.xml registering the VM "Boot Lab"
// (its settings file from a fixture), and one VirtualBox entry naming it and the stick.
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "start_room.h"

namespace kelvane {

// The trailing backslash lets Lines strip the folder and leave just the quoted program name.
inline const std::wstring kFolder = L"C:\\Program Files\\Oracle\\VirtualBox\\";
inline const std::wstring kVirtualBox = kFolder + L"VirtualBox.exe";
inline const std::wstring kRunner = kFolder + L"VirtualBoxVM.exe";
inline const std::wstring kVBoxManage = kFolder + L"VBoxManage.exe";
inline const std::wstring kService = kFolder + L"VBoxSVC.exe";
inline const std::wstring kGlobal = L"C:\\Users\\ann\\.VirtualBox\\VirtualBox.xml";
inline const std::wstring kVmFolder = L"C:\\VMs\\Boot Lab\\";
inline const std::wstring kVmPath = kVmFolder + L"Boot Lab.vbox";
// The same uuid, in braces, is the MachineEntry in VirtualBox.xml, which is how the entry's VM is
// resolved to kVmPath.
inline const std::wstring kVmId = L"c4a7e2b9-1d3f-4a86-b5c0-e9f8d7c6b5a4";
// The descriptor the Start writes beside the VM's settings file for the stick.
inline const std::wstring kDescriptor = kVmFolder + L"KELVDrive000.vmdk";

// These ids tie each window added below to the process that owns it.
inline constexpr ProcessId kManagerProcess = 100;
inline constexpr ProcessId kRunnerProcess = 200;
inline constexpr ProcessId kServiceProcess = 300;

inline std::vector<std::uint8_t> Fixture(const std::string& name) {
  // An unopened file gives an empty vector, because the stream yields no characters.
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/tests/vbox/fixtures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

inline bool Holds(const std::optional<std::vector<std::uint8_t>>& bytes, const std::string& text) {
  // False when the file is absent; otherwise a plain substring search of the bytes.
  return bytes && std::string(bytes->begin(), bytes->end()).find(text) != std::string::npos;
}

// rfind starting at 0 can only match at position 0, so this is a prefix test.
inline bool StartsWith(const std::wstring& text, const std::wstring& start) { return text.rfind(start, 0) == 0; }

// The machine room with VirtualBox installed, VirtualBox.xml registering the VM "Boot Lab"
// (an empty SATA controller), and one VirtualBox entry naming it and the stick.
struct VBoxStartRoom : StartRoom {
  VBoxStartRoom() {
    settings.VirtualBoxPath = kVirtualBox;
    // Marks the information dialog as already shown, so most tests see no dialog.
    settings.StartMessageShowed = true;
    settings.RemoveDriveAfterClosing = true;
    // Autodetection would take VBoxManage after the VM for every version without the service
    // waits; the fake VBoxManage changes no file, so the tests choose the method they show.
    settings.MethodToUpdateTheVM = UpdateMethod::Direct;
    // The programs only need to exist as files; their runs come from processes.on_create.
    for (const std::wstring& program : {kVirtualBox, kRunner, kVBoxManage, kService}) files.AddFile(program, {});
    files.AddFile(kGlobal, Bytes("<?xml version=\"1.0\"?>\n"
                                 "<VirtualBox xmlns=\"http://www.virtualbox.org/\" version=\"1.12-windows\">\n"
                                 "  <Global>\n"
                                 "    <MachineRegistry>\n"
                                 "      <MachineEntry uuid=\"{c4a7e2b9-1d3f-4a86-b5c0-e9f8d7c6b5a4}\" "
                                 "src=\"C:\\VMs\\Boot Lab\\Boot Lab.vbox\"/>\n"
                                 "    </MachineRegistry>\n"
                                 "    <SystemProperties defaultMachineFolder=\"C:\\VMs\"/>\n"
                                 "  </Global>\n"
                                 "</VirtualBox>\n"));
    // Points the VirtualBox road at kGlobal; the second value is passed as given.
    virtualbox_settings = {kGlobal, true};
    original = Fixture("empty-controller-1.15.vbox");
    files.AddFile(kVmPath, original);
    // Replaces the QEMU entry StartRoom made, so row 0 is the VirtualBox entry.
    entries.front() = VBoxEntry();
    windows.AddProcess(kManagerProcess, L"VirtualBox.exe");
    windows.AddProcess(kRunnerProcess, L"VirtualBoxVM.exe");
    windows.AddProcess(kServiceProcess, L"VBoxSVC.exe");
    // 4.3.40 is the default generation; tests call Version again to pick another.
    Version(4, 3, 40);
    processes.on_create = [this](const ProcessRequest& request) {
      if (IsVm(request)) {
        return fakes::FakeRun::During([this] {
          // The snapshot is taken while the VM "runs", so tests see what the Start wrote before it
          // restores the file.
          file_during_vm = files.Contents(kVmPath);
          if (during_vm) during_vm();
        });
      }
      // A VBoxManage line with no job_run falls through and exits with 0.
      if (StartsWith(request.command_line, L"\"" + kVBoxManage + L"\"") && job_run) return job_run();
      return fakes::FakeRun::Exiting(0);
    };
  }

  static VMentry VBoxEntry() {
    VMentry entry;
    entry.Name = L"Lab";
    entry.Type = VMType::VirtualBox;
    entry.ModeToLoadVM = LoadMode::VMName;
    entry.VMID = kVmId;
    entry.VMName = L"Boot Lab";
    entry.FirstDriveName = kStickName;
    return entry;
  }

  void Version(std::uint16_t major, std::uint16_t minor, std::uint16_t build) {
    // The versions are probed again at once, so virtualbox_versions matches the newly set version.
    versions.Set(kVirtualBox, {major, minor, build, 0});
    virtualbox_versions = ProbeVirtualBoxVersion(files, versions, kVirtualBox);
  }

  // Both the manager program and the VM runner count as starting the VM.
  static bool IsVm(const ProcessRequest& request) {
    return StartsWith(request.command_line, L"\"" + kVirtualBox + L"\" --startvm") ||
           StartsWith(request.command_line, L"\"" + kRunner + L"\" --startvm");
  }
  // The VM's start, when there was one.
  const ProcessRequest* VmRequest() const {
    // Returns the first VM start in request order, or null when none was made.
    for (const ProcessRequest& r : processes.requests()) {
      if (IsVm(r)) return &r;
    }
    return nullptr;
  }
  // Every command line started, in order, with the VirtualBox folder left out.
  std::vector<std::wstring> Lines() const {
    std::vector<std::wstring> lines;
    for (const ProcessRequest& r : processes.requests()) {
      std::wstring line = r.command_line;
      // Every copy of the folder is erased, including ones inside arguments such as the descriptor
      // path.
      for (std::size_t at; (at = line.find(kFolder)) != std::wstring::npos;) line.erase(at, kFolder.size());
      lines.push_back(line);
    }
    return lines;
  }
  // Holds no value when the settings file is missing.
  std::optional<std::vector<std::uint8_t>> Current() const { return files.Contents(kVmPath); }

  // The defaults are the title and class the 4.3 generation test uses; other generations pass
  // their own.
  WindowHandle Manager(const wchar_t* title = L"Oracle VM VirtualBox Manager", const wchar_t* cls = L"QWidget") {
    return windows.AddWindow(title, cls, kManagerProcess);
  }
  WindowHandle Service() {
    return windows.AddWindow(L"VBoxPowerNotifyClass", L"VBoxPowerNotifyClass", kServiceProcess, false);
  }
  // Runs `action` once the clock has passed `at` from now.
  void At(std::chrono::milliseconds at, std::function<void()> action) {
    timed.push_back({clock.Ticks() + at, std::move(action)});
    clock.on_sleep = [this](std::chrono::milliseconds now) {
      for (auto& [t, act] : timed) {
        if (act && now >= t) std::exchange(act, nullptr)();
      }
    };
  }

  std::vector<std::uint8_t> original;
  // Empty until a VM start is made, so a test can tell that no VM ran.
  std::optional<std::vector<std::uint8_t>> file_during_vm;
  std::function<void()> during_vm;
  // Lets a test make the VBoxManage jobs hang or fail.
  std::function<fakes::FakeRun()> job_run;
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timed;
};

}  // namespace kelvane
