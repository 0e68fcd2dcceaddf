/*
 * Starts a program of the build with posix_spawn in a process group of its own, with its standard
 * streams redirected to files in a fresh temporary folder and an environment built from the test's
 * own plus the given changes. RunProgram then polls every 10 ms. Each time it sends the next due
 * SignalWhen, reaps the child without blocking, and on timeout kills the whole group. What the
 * child wrote is read back into the ProgramRun, and the folder is removed.
 */
#include "cli/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace kelvane::testing {
namespace {

namespace fs = std::filesystem;

// Keeps each inherited entry whose name is not in `changes`, then appends only the names that have
// a value; so {"PULSE_SERVER": nullopt} drops that variable, and {"X": "1"} replaces any inherited
// X.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> result;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // An entry without '=' makes find return npos, so the whole entry is taken as its name.
    const std::string name = entry.substr(0, entry.find('='));
    if (changes.count(name) == 0) result.push_back(entry);
  }
  for (const auto& [name, value] : changes) {
    if (value) result.push_back(name + "=" + *value);
  }
  return result;
}

}  // namespace

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // A failed write shows only in the stream's state, so it is checked after writing.
  if (!out) throw std::runtime_error("cannot write " + path);
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::optional<std::string>>& environment,
                      const std::string& input, std::chrono::seconds timeout,
                      const std::vector<SignalWhen>& signals) {
  // mkdtemp rewrites the XXXXXX in the string's own buffer, giving each run a folder of its own.
  std::string folder = (fs::temp_directory_path() / "kelvane-run-XXXXXX").string();
  if (!::mkdtemp(folder.data())) throw std::runtime_error("mkdtemp failed");
  const std::string in_path = folder + "/in";
  const std::string out_path = folder + "/out";
  const std::string err_path = folder + "/err";
  WriteWholeFile(in_path, input);

  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers point into argv_text's strings, which must stay unchanged until posix_spawn has
  // returned.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = EnvironmentWith(environment);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 0, in_path.c_str(), O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attributes;
  ::posix_spawnattr_init(&attributes);
  ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);  // its own group, to kill it whole
  ::posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = -1;
  const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (error != 0) throw std::runtime_error("cannot start " + program);

  ProgramRun run;
  const auto until = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  std::size_t sent = 0;  // signals are sent in their order
  while (true) {
    // An empty `holding` matches as soon as the file exists, because find("") returns 0.
    if (sent < signals.size() && fs::exists(signals[sent].file) &&
        ReadWholeFile(signals[sent].file).find(signals[sent].holding) != std::string::npos) {
      ::kill(pid, signals[sent].signal);
      if (!signals[sent].then_create.empty()) WriteWholeFile(signals[sent].then_create, "");
      ++sent;
    }
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      run.killed_by = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
      // A death by signal is counted the way a shell counts it: SIGTERM (15) gives 143.
      run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    // On timeout the status is not decoded, so exit_code stays -1 and killed_by stays 0.
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  run.out = ReadWholeFile(out_path);
  run.err = ReadWholeFile(err_path);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return run;
}

}  // namespace kelvane::testing
