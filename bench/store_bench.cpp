// Round trip of the largest entries file the program reads (1048576 characters of realistic
// records): load, index and save, against only reading the same file and decoding it.
// The last line printed is the ratio of the two.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>

#include "fakes/fake_error_texts.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_locale.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "store/data_file.h"
#include "store/drive_name_index.h"
#include "store/entries_file.h"
#include "store/text_lines.h"

namespace kelvane {
namespace {

constexpr wchar_t kPath[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\kelvane.vml";
constexpr wchar_t kCopy[] = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane\\copy.vml";

struct World {
  fakes::FakeFileSystem files;
  fakes::ScriptedUser user;
  fakes::FakeErrorTexts error_texts;
  fakes::FakeLocale locale;
  Language language;
  StoreServices services{files, user, error_texts, locale, language};
  Settings settings;
};

VMentry Record(int i) {
  static const char* const kDrives[] = {"SanDisk Cruzer Blade, 7.5 GB",
                                        "Kingston DataTraveler 3.0, 14.4 GB",
                                        "WD Elements 10B8, 931.5 GB", "USB Flash Disk, 3.8 GB"};
  const std::wstring n = std::to_wstring(i);
  VMentry e;
  e.Name = L"Test machine " + n;
  e.FirstDriveName = std::string(kDrives[i % 4]) + " #" + std::to_string(i % 97);
  e.SecondDriveName = i % 3 == 0 ? kDrives[(i + 1) % 4] : "";
  e.Run = static_cast<RunMode>(i % 4);
  e.Priority = static_cast<ProcessPriority>(i % 4);
  if (i % 3 == 2) {
    e.Type = VMType::Qemu;
    e.ExeParams = L"-name \"Test " + n + L"\" -boot c -usb -usbdevice tablet";
    e.VMName = L"Test " + n;
    e.InternalHDD = L"D:\\images\\machine" + n + L".img";
    e.CDDVDName = L"D:\\iso\\install-" + n + L".iso";
    e.CDDVDType = CdDvdType::File;
    e.Memory = static_cast<std::uint16_t>(256 * (1 + i % 8));
    e.Audio = static_cast<AudioDevice>(i % 9);
  } else {
    e.ModeToLoadVM = static_cast<LoadMode>(i % 3);
    e.VMID = L"{0b6f3c2e-52a4-4d8c-9a57-" + std::wstring(12 - n.size(), L'0') + n + L"}";
    e.VMName = L"Windows " + n;
    e.PathToVM = L"C:\\Users\\ann\\VirtualBox VMs\\Windows " + n + L"\\Windows " + n + L".vbox";
    e.EnableCPUVirtualization = static_cast<CpuVirtualization>(i % 4);
  }
  return e;
}

// Records until the text is exactly 1048576 characters long (the last name pads it).
std::wstring LargestFileText(const Settings& settings, const Locale& locale) {
  EntryList entries;
  std::size_t size = 1;
  for (int i = 0;; ++i) {
    VMentry e = Record(i);
    const std::size_t record = EntriesText({e}, settings.ShowSecondDriveOption,
                                           settings.ShowCPUVirtualizationOption, locale)
                                   .size() - 1;
    if (size + record > kMaxDataFileChars) break;
    size += record;
    entries.push_back(std::move(e));
  }
  entries.back().Name += std::wstring(kMaxDataFileChars - size, L'x');
  return EntriesText(entries, settings.ShowSecondDriveOption,
                     settings.ShowCPUVirtualizationOption, locale);
}

World& SharedWorld() {
  static World* world = [] {
    auto* w = new World;
    w->settings.ShowSecondDriveOption = true;
    w->settings.ShowCPUVirtualizationOption = true;
    w->settings.BackupOldEntries = false;
    const std::wstring text = LargestFileText(w->settings, w->locale);
    if (text.size() != kMaxDataFileChars) std::abort();
    w->files.AddTextFile(kPath, text);
    return w;
  }();
  return *world;
}

void BM_ReadAndDecode(benchmark::State& state) {
  World& w = SharedWorld();
  for (auto _ : state) {
    const FileReadResult read = w.files.ReadFile(kPath, 2 * kMaxDataFileChars);
    std::wstring text = DecodeUtf16Le(read.bytes);
    benchmark::DoNotOptimize(text.data());
  }
}

void BM_LoadIndexSave(benchmark::State& state) {
  World& w = SharedWorld();
  for (auto _ : state) {
    EntriesFile reader(w.services);
    EntryList entries;
    reader.LoadEntries(kPath, entries, kNoWindow);
    DriveNameIndex index;
    index.Build(entries, w.settings.ShowSecondDriveOption);
    EntriesFile writer(w.services);
    if (writer.SaveEntries(kCopy, entries, w.settings, true, kNoWindow) != SaveOutcome::Written) {
      state.SkipWithError("save failed");
    }
    benchmark::DoNotOptimize(index.Bucket(0).data());
  }
  if (w.files.Contents(kCopy) != w.files.Contents(kPath)) state.SkipWithError("not identical");
}

BENCHMARK(BM_ReadAndDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIndexSave)->Unit(benchmark::kMillisecond);

// Keeps the mean CPU time per iteration of every benchmark it reports (CPU time, since the
// machine is shared and wall time carries the other processes' load).
class TimingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds_[run.benchmark_name()] = run.cpu_accumulated_time / run.iterations;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? 0.0 : it->second;
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
  // Both sides are measured with the heap in the steady state of a running program: freed
  // memory stays with the process instead of going back to the system between iterations
  // (whose page faults would otherwise be most of what is measured on a virtual machine).
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
  benchmark::Initialize(&argc, argv);
  kelvane::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double base = reporter.Seconds("BM_ReadAndDecode");
  const double round_trip = reporter.Seconds("BM_LoadIndexSave");
  std::fflush(stdout);
  if (base > 0 && round_trip > 0) {
    std::printf("ratio round-trip/read+decode: %.2f\n", round_trip / base);
  } else {
    std::printf("ratio round-trip/read+decode: unavailable\n");
  }
  return 0;
}
