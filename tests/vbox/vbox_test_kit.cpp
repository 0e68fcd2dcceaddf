/*
 * Shared helpers for the VirtualBox tests read fixture and golden files from the source tree and
 * convert between bytes and text. They also compare output with golden files or rewrite them, and
 * they validate written settings files by running xmllint over a temporary copy. RecordingJobs
 * stands in for the VBoxManage runner: it records each job's arguments and fails on request.
 * VBoxRoom filters the fake file system's call log down to the calls that change the disk.
 */
#include "vbox_test_kit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelvane::testing {
namespace {

namespace fs = std::filesystem;

// Paths are resolved from the source folder given at build time, so the tests do not depend on the
// working directory.
fs::path TestsFolder() { return fs::path(KELVANE_SOURCE_DIR) / "tests" / "vbox"; }

}  // namespace

std::vector<std::uint8_t> ReadTestFile(const std::string& relative) {
  std::ifstream in(TestsFolder() / relative, std::ios::binary);
  // A missing file records a test failure but still returns an empty vector, so the calling test
  // carries on.
  EXPECT_TRUE(in.good()) << "missing test file " << relative;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<std::uint8_t> AsBytes(const std::string& text) { return {text.begin(), text.end()}; }

void ExpectGolden(const std::vector<std::uint8_t>& actual, const std::string& golden_relative) {
  // Only the exact value 1 switches to update mode. In that mode the bytes are written and nothing
  // is compared, so the test passes.
  const char* update = std::getenv("KELVANE_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    fs::create_directories((TestsFolder() / golden_relative).parent_path());
    std::ofstream out(TestsFolder() / golden_relative, std::ios::binary);
    out.write(reinterpret_cast<const char*>(actual.data()), static_cast<std::streamsize>(actual.size()));
    return;
  }
  // Comparing as text makes a mismatch print readable contents instead of byte lists.
  EXPECT_EQ(AsText(actual), AsText(ReadTestFile(golden_relative))) << "golden file " << golden_relative;
}

std::string SchemaErrors(const std::vector<std::uint8_t>& settings_file, const std::string& name) {
  // An empty schema path means no schema was found for the build. A note is printed once per
  // process through the static's one-time initialisation, and the empty result lets every check
  // pass.
  if (std::string(KELVANE_SETTINGS_XSD).empty()) {
    static const bool noted = [] {
      std::fprintf(stderr, "note: VirtualBox-settings.xsd was not found; schema checks skipped\n");
      return true;
    }();
    static_cast<void>(noted);
    return {};
  }
  // The process id keeps parallel test processes from writing into the same folder; the given name
  // becomes the file name that xmllint's report shows.
  const fs::path folder = fs::temp_directory_path() / ("kelvane-vbox-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / name;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(settings_file.data()),
              static_cast<std::streamsize>(settings_file.size()));
  }
  const std::string command = "xmllint --noout --schema '" + std::string(KELVANE_SETTINGS_XSD) +
                              "' '" + file.string() + "' 2>&1";
  std::string report;
  FILE* pipe = ::popen(command.c_str(), "r");
  // A non-empty text, so a caller expecting an empty result sees a failure.
  if (!pipe) return "xmllint could not be started";
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) report += buffer.data();
  const int status = ::pclose(pipe);
  fs::remove(file);
  fs::remove(folder);  // when empty
  // Any non-zero exit status counts as a failed validation and returns everything xmllint printed.
  return status == 0 ? std::string() : report;
}

// The call is recorded first, so even a failing run appears in hardware_virt_jobs; reason is
// written only when fail_with is set.
bool RecordingJobs::RunHardwareVirtJob(const VBoxManageJob& job, std::wstring& reason) {
  hardware_virt_jobs.push_back(job.Arguments());
  if (!fail_with.empty()) reason = fail_with;
  return fail_with.empty();
}

bool RecordingJobs::RunJobList(std::span<const VBoxManageJob> list, bool service_pre_steps,
                               std::wstring& reason) {
  // One flag is recorded per list, even for an empty list, before the jobs' arguments are appended
  // in order.
  pre_steps.push_back(service_pre_steps);
  for (const VBoxManageJob& job : list) jobs.push_back(job.Arguments());
  if (!fail_with.empty()) reason = fail_with;
  return fail_with.empty();
}

std::vector<std::wstring> VBoxRoom::ChangingCalls() const {
  std::vector<std::wstring> changing;
  // Each name ends in a space, so a call matches only when its first word is that exact operation.
  // Because no name is a prefix of another, each call is added at most once, in log order.
  for (const std::wstring& call : files.calls()) {
    for (const wchar_t* name : {L"CreateForWriting ", L"RemoveFile ", L"RenameFile ", L"MoveReplacing ",
                                L"CopyToNew ", L"SetAttributes ", L"MakeDirectory "}) {
      if (call.rfind(name, 0) == 0) changing.push_back(call);
    }
  }
  return changing;
}

std::vector<std::wstring> JobLines(const std::vector<VBoxManageJob>& jobs) {
  std::vector<std::wstring> lines;
  for (const VBoxManageJob& job : jobs) lines.push_back(job.Arguments());
  return lines;
}

}  // namespace kelvane::testing
