// MarkPresentDrives runs after every device change. Each attached drive's name is compared only
// with the entries of its bucket in the drive-name index, so a list of 10,000 entries must cost
// about as much as a list of 10. The last line printed is that ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "drives/drive_display_name.h"
#include "drives/drive_presence.h"
#include "fakes/fake_disk_room.h"

namespace kelvane {
namespace {

constexpr int kDrives = 16;

std::int64_t Length(std::int64_t n) { return 4'000'000'000LL * (n + 1); }

void MarkPresent(benchmark::State& state) {
  fakes::FakeDiskRoom room;
  for (int n = 0; n < kDrives; ++n) {
    fakes::FakeDrive drive;
    drive.product = "Stick " + std::to_string(n);
    drive.length = Length(n);
    room.AddDrive(static_cast<std::uint8_t>(n), drive);
  }
  std::uint32_t last_system_error = 0;
  // The system drive lies outside 0..15, so all 16 drives are scanned.
  HostDrives host{room, SystemDisks::Of({200}), last_system_error};

  // The first entries name the attached drives, one each; the others name drives that are not
  // there, so both lists mark the same drives and differ only in their length.
  EntryList entries(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto n = static_cast<std::int64_t>(i);
    entries[i].FirstDriveName =
        n < kDrives ? *DriveDisplayName("Acme Stick " + std::to_string(n), Length(n))
                    : "Acme Gone " + std::to_string(i) + ", 14.9 GB";
    entries[i].SecondDriveName = "Acme Other " + std::to_string(i) + ", 7.45 GB";
  }
  Settings settings;
  settings.ShowSecondDriveOption = true;
  DriveNameIndex index;
  index.Build(entries, settings.ShowSecondDriveOption);

  for (auto _ : state) {
    MarkPresentDrives(host, entries, index, settings);
    room.ClearCalls();
    benchmark::DoNotOptimize(entries.data());
  }
  if (!entries[0].FirstDrivePresent) state.SkipWithError("the attached drive was not marked");
}
BENCHMARK(MarkPresent)->Arg(10)->Arg(10'000)->Unit(benchmark::kMicrosecond);

// The console table plus the CPU time of each run (steadier than wall time on a shared machine).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  std::map<std::string, double> times;
};

}  // namespace
}  // namespace kelvane

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kelvane::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double small = reporter.times["MarkPresent/10"];
  const double large = reporter.times["MarkPresent/10000"];
  if (small <= 0 || large <= 0) return 1;
  std::printf("MarkPresentDrives, 16 drives, CPU time: 10,000 entries / 10 entries = %.2fx\n",
              large / small);
  return 0;
}
