/*
 * Builds the room for the process tests. The constructor gives each test the usual fake host, with
 * only the root disk mounted, and a config folder inside that tree. Kelvane runs the real binary
 * with the tree's paths as leading options and XDG folders that point into the tree. Configure
 * writes kelvane.cfg in the UTF-16 form that Utf16File makes. StandInQemu writes a shell script,
 * makes it executable and names it in QemuPath through Configure. Configure replaces the whole
 * file, so a later Configure drops the QemuPath that StandInQemu set.
 */
#include "cli/command_room.h"

#include <filesystem>

namespace kelvane::testing {

namespace fs = std::filesystem;

// Puts the FF FE mark first, then each char followed by a zero byte. For ASCII text that is its
// UTF-16LE code unit, so "A=1" becomes FF FE 41 00 3D 00 31 00.
std::string Utf16File(const std::string& ascii_text) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii_text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

CommandRoom::CommandRoom() {
  tree.AddUsualHost();
  // The stick's partitions are not mounted: a Start of the command itself would really unmount
  // them (the tests that need mounts run the command with the fake mount service).
  tree.SetMountInfo(MountLine(21, "8:2", "/", "ext4", "/dev/sda2"));
  // The config folder sits under the tree's root, so each test's files live in its own tree.
  // Kelvane points XDG_CONFIG_HOME here, which puts the files under config/kelvane.
  config = tree.root() + "/config";
}

ProgramRun CommandRoom::Kelvane(std::vector<std::string> args, const std::string& input,
                                std::map<std::string, std::optional<std::string>> environment,
                                const std::vector<SignalWhen>& signals, const std::string& binary) {
  const auto paths = tree.paths();
  // Every command takes them, also before the command word.
  args.insert(args.begin(), {"--sysfs-root", paths.sysfs_root, "--dev-root", paths.dev_root, "--mountinfo",
                             paths.mountinfo, "--swaps", paths.swaps, "--firmware-dir", Firmware()});
  // emplace keeps a key the test already gave, so a test's own XDG_* values win over these
  // defaults.
  environment.emplace("XDG_CONFIG_HOME", config);
  environment.emplace("XDG_STATE_HOME", State());
  environment.emplace("XDG_RUNTIME_DIR", tree.root() + "/run");
  environment.emplace("PULSE_SERVER", std::nullopt);
  // Each run is bounded by 60 seconds, and the test's signals are passed on for the tests that
  // kill the command.
  return RunProgram(binary, args, environment, input, std::chrono::seconds(60), signals);
}

void CommandRoom::Configure(const std::string& lines) const {
  // Overwrites kelvane.cfg as a whole with these lines in UTF-16; StandInQemu joins its lines with
  // \r\n.
  WriteWholeFile(config + "/kelvane/kelvane.cfg", Utf16File(lines));
}

std::string CommandRoom::StandInQemu(const std::string& configuration) {
  const std::string path = tree.root() + "/bin/qemu-stand-in";
  // The command asks QEMU's version first: none.
  std::string script = "#!/bin/sh\n[ \"$1\" = --version ] && exit 0\n"
                       "[ -n \"$FAKE_QEMU_JOURNALS\" ] && until grep -qa 'H.y.p.e.r.v.i.s.o.r' "
                       "\"$FAKE_QEMU_JOURNALS\"/*.journal 2>/dev/null; do sleep 0.05; done\n"
                       "for a in \"$@\"; do echo \"$a\"; done > \"$FAKE_QEMU_LOG\"\n"
                       "[ -n \"$FAKE_QEMU_SAYS\" ] && echo \"$FAKE_QEMU_SAYS\" >&2\n";
  // Each trap logs the signal's name, kills the background sleep and exits 0, so the command sees
  // a clean end after INT, TERM or HUP.
  for (const char* signal : {"INT", "TERM", "HUP"}) {
    script += std::string("trap 'echo ") + signal + " >> \"$FAKE_QEMU_LOG.signals\"; kill $sleeper; exit 0' " +
              signal + "\n";
  }
  // The sleep runs in the background and the script waits on it. A shell runs a trap only after a
  // foreground command ends, while wait returns as soon as a trapped signal arrives.
  script += "sleep ${FAKE_QEMU_SLEEP:-0} &\nsleeper=$!\necho $$ > \"$FAKE_QEMU_LOG.pid\"\nwait $sleeper\n"
            "[ -n \"$FAKE_QEMU_DONE\" ] && : > \"$FAKE_QEMU_DONE\"\n"
            "exit ${FAKE_QEMU_EXIT:-0}\n";
  WriteWholeFile(path, script);
  // Sets the permissions to read, write and execute for the owner only, which lets the command run
  // the script.
  fs::permissions(path, fs::perms::owner_all);
  // QemuPath comes first, followed by the caller's lines, all in the one file that Configure
  // writes whole.
  Configure("QemuPath=" + path + "\r\n" + configuration);
  return path;
}

}  // namespace kelvane::testing
