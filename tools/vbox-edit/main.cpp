// vbox-edit: runs the program's VM settings-file editing on a real .vbox file, outside the
// program, for trying real VMs and for the tests. The physical drives are drives 1 and 2 of an
// in-memory disk room with the sizes given; everything else is real: the descriptors are
// written into the VM's folder and the settings file is edited as Start would edit it.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fakes/fake_disk_room.h"
#include "fakes/fake_locale.h"
#include "lang/language.h"
#include "platform/clock.h"
#include "platform/error_text.h"
#include "platform/guid.h"
#include "platform/message_box.h"
#include "platform/linux/file_system_linux.h"
#include "text/utf.h"
#include "vbox/id_generator.h"
#include "vbox/settings_document.h"
#include "vbox/vm_settings_edit.h"

namespace {

using namespace kelvane;

// Printed to standard output, with exit code 0, for --help or -h, and to standard error, with exit
// code 2, whenever ParseOptions rejects the command line.
constexpr char kHelp[] =
    "usage: vbox-edit apply FILE.vbox --drive BYTES [--drive BYTES] [--method direct|jobs]\n"
    "                 [--cpu-virt on|off|unchanged] [--yes]\n"
    "       vbox-edit remove FILE.vbox [--method direct|jobs]\n"
    "\n"
    "Runs Kelvane's VM settings-file editing on FILE.vbox outside the program.\n"
    "\n"
    "apply   does what Start does before it launches the VM: each --drive is a physical drive\n"
    "        of BYTES bytes (drives 1 and 2 of an in-memory disk room); their descriptors\n"
    "        (KELVDrive???.vmdk) are written into the VM's folder, earlier ones are removed or\n"
    "        reused, and the settings file is edited as Start edits it. --method direct (the\n"
    "        default) saves the file (the previous version is kept as FILE.vbox-prev);\n"
    "        --method jobs leaves the file alone, as the VBoxManage method does.\n"
    "        --cpu-virt sets the VM's hardware virtualization (default unchanged).\n"
    "        Questions are answered with their default button (No), or with Yes to the\n"
    "        boot-order question when --yes is given.\n"
    "remove  does the removal after the VM has closed: the descriptors are taken out of the\n"
    "        settings file and deleted.\n"
    "\n"
    "Output: the VBoxManage job list, one job per line (its arguments), then the outcome:\n"
    "\"launch\", \"stop\" (the boot-order question was answered No), \"removed\", or the\n"
    "reason text of the failure. Paths are shown as Windows paths on drive Z: (Z:\\ is /).\n"
    "Messages shown on the way go to standard error.\n"
    "\n"
    "Exit code: 0 when the outcome is launch or the removal succeeded, 1 otherwise\n"
    "(2 for a wrong command line).\n";

// Every wide text that reaches the console passes through here, so captions, job arguments and
// reasons come out as UTF-8.
std::string Narrow(const std::wstring& text) { return ToUtf8(text); }

// A real clock: Sleep blocks the calling thread, and Ticks reads steady_clock, so measured
// intervals do not jump when the system time is changed.
class SleepingClock : public Clock {
 public:
  void Sleep(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
  std::chrono::milliseconds Ticks() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }
  std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
};

class RandomGuids : public GuidGenerator {
 public:
  // Builds a random version-4 GUID: data3 keeps 12 random bits under the version nibble 4, e.g.
  // 0xABCD becomes (0xABCD & 0x0FFF) | 0x4000 = 0x4BCD, and the top two bits of data4[0] are
  // forced to 10, e.g. 0xFF becomes 0xBF. It never returns nullopt.
  std::optional<Guid> NewGuid() override {
    std::uniform_int_distribution<std::uint32_t> any;
    Guid g{any(device_), static_cast<std::uint16_t>(any(device_)),
           static_cast<std::uint16_t>((any(device_) & 0x0FFF) | 0x4000), {}};
    for (auto& b : g.data4) b = static_cast<std::uint8_t>(any(device_));
    g.data4[0] = static_cast<std::uint8_t>((g.data4[0] & 0x3F) | 0x80);
    return g;
  }

 private:
  // Every value in a GUID is drawn fresh from this device, so two calls share no state beyond it.
  std::random_device device_;
};

class ConsoleErrorTexts : public ErrorTexts {
 public:
  // Only the codes listed get wording; any other code becomes a generic line, e.g. 87 gives
  // "System error 87.".
  std::wstring Text(std::uint32_t code) const override {
    switch (code) {
      case 2: return L"The system cannot find the file specified.";
      case 3: return L"The system cannot find the path specified.";
      case 5: return L"Access is denied.";
      case 80: return L"The file exists.";
      case 112: return L"There is not enough space on the disk.";
      default: return L"System error " + std::to_wstring(code) + L".";
    }
  }
};

// Shows each box on standard error and answers it with its default button (or Yes to every
// question with --yes).
class ConsoleBoxes : public MessageBoxes {
 public:
  explicit ConsoleBoxes(bool yes) : yes_(yes) {}
  // Boxes that are not YesNo get Ok. A YesNo box gets Yes when --yes was given or its
  // default_button is 1, otherwise No. The caption, the text and the chosen answer are echoed to
  // standard error so the run can be followed there.
  MessageResult Show(const MessageBoxRequest& request) override {
    MessageResult answer = MessageResult::Ok;
    if (request.buttons == MessageButtons::YesNo) {
      answer = yes_ || request.default_button == 1 ? MessageResult::Yes : MessageResult::No;
    }
    std::cerr << "[" << Narrow(request.caption) << "] " << Narrow(request.text) << "\n  -> "
              << (answer == MessageResult::Yes ? "Yes" : answer == MessageResult::No ? "No" : "OK")
              << "\n";
    return answer;
  }

 private:
  bool yes_;
};

// The VBoxManage method without VBoxManage: every job succeeds.
class AcceptingJobs : public VBoxManageJobs {
 public:
  // Neither job call runs anything or touches its error text, so the jobs method always reports
  // success and only the printed job list shows what would have been run.
  bool RunHardwareVirtJob(const VBoxManageJob&, std::wstring&) override { return true; }
  bool RunJobList(std::span<const VBoxManageJob>, bool, std::wstring&) override { return true; }
};

// The parsed command line. drives holds at most two byte counts, and only for apply.
struct Options {
  std::string command;
  std::string file;
  std::vector<std::int64_t> drives;
  VmUpdateMethod method = VmUpdateMethod::Direct;
  CpuVirtualization cpu = CpuVirtualization::Unchanged;
  bool yes = false;
};

// argv[1] must be apply or remove and argv[2] is the file. Any unknown flag, a flag missing its
// value, or a flag not allowed for the command rejects the whole line. For example, a third
// --drive fails the size check, falls through to the final else and returns nullopt.
std::optional<Options> ParseOptions(int argc, char** argv) {
  Options o;
  if (argc < 3) return std::nullopt;
  o.command = argv[1];
  o.file = argv[2];
  if (o.command != "apply" && o.command != "remove") return std::nullopt;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    // A value-taking flag in the last position has no value, so it also reaches the final else and
    // is rejected.
    const bool has_value = i + 1 < argc;
    if (a == "--drive" && has_value && o.command == "apply" && o.drives.size() < 2) {
      char* end = nullptr;
      // Base-10 parse: trailing characters or a negative count are rejected, e.g. "12k" leaves end
      // at 'k'.
      const long long bytes = std::strtoll(argv[++i], &end, 10);
      if (*end != '\0' || bytes < 0) return std::nullopt;
      o.drives.push_back(bytes);
    } else if (a == "--method" && has_value) {
      const std::string m = argv[++i];
      if (m != "direct" && m != "jobs") return std::nullopt;
      // "jobs" selects the VBoxManage method, which leaves the settings file unsaved.
      o.method = m == "jobs" ? VmUpdateMethod::VBoxManage : VmUpdateMethod::Direct;
    } else if (a == "--cpu-virt" && has_value && o.command == "apply") {
      const std::string c = argv[++i];
      if (c == "on") o.cpu = CpuVirtualization::On;
      else if (c == "off") o.cpu = CpuVirtualization::Off;
      else if (c == "unchanged") o.cpu = CpuVirtualization::Unchanged;
      else return std::nullopt;
    } else if (a == "--yes" && o.command == "apply") {
      o.yes = true;
    } else {
      return std::nullopt;
    }
  }
  // apply needs at least one drive, because main reads drives[0] for the first drive's name.
  if (o.command == "apply" && o.drives.empty()) return std::nullopt;
  return o;
}

// The VM's UUID without braces, from the settings file itself (Start takes it from VirtualBox's
// registry); empty when the file cannot be read.
std::wstring MachineUuid(FileSystem& files, const std::wstring& path) {
  // The second argument, 64u << 20, is 67,108,864 bytes. A read failure or an unparsable document
  // yields an empty UUID instead of an error.
  const FileReadResult read = files.ReadFile(path, 64u << 20);
  if (!read.ok()) return {};
  const SettingsDocument::LoadResult loaded = SettingsDocument::Load(read.bytes);
  if (!loaded.document) return {};
  const auto uuid = AttributeValue(ChildElement(loaded.document->TopLevel("VirtualBox"), "Machine"), "uuid");
  // Drops the first and last characters, the braces: "{ab-12}" becomes "ab-12". A value shorter
  // than two characters yields an empty string.
  return uuid && uuid->size() >= 2 ? uuid->substr(1, uuid->size() - 2) : std::wstring();
}

void PrintJobs(const std::vector<VBoxManageJob>& jobs) {
  // Each job's arguments go on their own line of standard output.
  for (const VBoxManageJob& job : jobs) std::cout << Narrow(job.Arguments()) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Help is recognised only as the sole argument. Anywhere else it is an unknown flag and the line
  // is rejected.
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kHelp;
    return 0;
  }
  const std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) {
    std::cerr << kHelp;
    return 2;
  }

  // WineDriveZ makes every path appear as a Windows path on drive Z:, matching what the editing
  // code expects.
  linux_host::LinuxFileSystem files(linux_host::PathForm::WineDriveZ);
  fakes::FakeDiskRoom disks;
  SleepingClock clock;
  RandomGuids guids;
  IdGenerator ids(guids, clock);
  ConsoleBoxes boxes(options->yes);
  Language language;  // the built-in English texts
  ConsoleErrorTexts error_texts;
  fakes::FakeLocale locale;
  AcceptingJobs runner;
  // services holds references to the objects above, so they must outlive every call that receives
  // it; here they all live until main returns.
  const VBoxServices services{files, disks, clock, ids, boxes, language, error_texts, locale};

  VMentry entry;
  entry.PathToVM = linux_host::WindowsPathOf(std::filesystem::absolute(options->file).lexically_normal().string());
  // An unreadable file leaves VMID empty, and the run goes on with that empty value.
  entry.VMID = MachineUuid(files, entry.PathToVM);

  if (options->command == "remove") {
    // A separate run: how the lists stood before the apply is not known here.
    const RemoveResult removed = RemoveDrivesFromVm(services, runner, entry, VmNamedBy(entry), options->method, true, {});
    PrintJobs(removed.jobs);
    std::cout << (removed.ok ? std::string("removed") : Narrow(removed.reason)) << "\n";
    // Exit code 0 only when the removal succeeded.
    return removed.ok ? 0 : 1;
  }

  // Drive numbers are index + 1, so the at-most-two drives become drives 1 and 2 and fit the
  // uint8_t cast.
  for (std::size_t i = 0; i < options->drives.size(); ++i) {
    fakes::FakeDrive drive;
    drive.length = options->drives[i];
    disks.AddDrive(static_cast<std::uint8_t>(i + 1), drive);
  }
  // e.g. --drive 1000 names the first drive "Drive 1, 1000 bytes".
  entry.FirstDriveName = "Drive 1, " + std::to_string(options->drives[0]) + " bytes";
  entry.EnableCPUVirtualization = options->cpu;
  // The second drive is NoDrive when only one --drive was given. The first flag is true only for
  // --cpu-virt on or off, and the second only when two drives were given.
  const ApplyRequest request{entry,
                             VmNamedBy(entry),
                             DriveNumber(1),
                             options->drives.size() > 1 ? DriveNumber(2) : NoDrive,
                             options->method,
                             options->cpu != CpuVirtualization::Unchanged,
                             options->drives.size() > 1};
  const ApplyResult applied = ApplyDrivesToVm(services, runner, request);
  // The hardware-virtualization job, when one was made, is printed before the other jobs.
  if (applied.hardware_virt_job) PrintJobs({*applied.hardware_virt_job});
  PrintJobs(applied.jobs);
  // A failure prints its reason instead of an outcome and exits with 1.
  if (applied.failed) {
    std::cout << Narrow(applied.reason) << "\n";
    return 1;
  }
  // Leave is reported as "stop", the boot-order question answered No, and also exits with 1, since
  // only launch counts as success.
  if (applied.outcome == ApplyOutcome::Leave) {
    std::cout << "stop\n";
    return 1;
  }
  std::cout << "launch\n";
  return 0;
}
