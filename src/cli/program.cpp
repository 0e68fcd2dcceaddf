/*
 * Implements the steps every command shares. It finds the XDG data and state folders and locates
 * the language folder and --language documents. LoadData fills a Program in a fixed order,
 * SaveEntries writes the entries back, and HostTablesReadable checks that sysfs, the mount table
 * and the swap list can be read. LoadData must run before a command uses p.language, the boxes'
 * Yes word, p.entries or p.index.
 */
#include "cli/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kelvane::cli {
namespace {

namespace fs = std::filesystem;

// The configured language when its document is among the installed ones, English otherwise
// (the configuration may come from Windows and name a document that only Windows has); with
// --language that document (a bare name: the installed one), whose faults are reported as in
// the program.
bool LoadLanguage(Program& p) {
  std::wstring name = kEnglishLanguage;
  std::string languages = LanguagesFolder(p.program_folder);
  if (p.args.language_file) {
    // RunKelvane has already refused a --language that names no document. The absolute path is
    // split so the language loads from that file's own folder.
    const fs::path file = fs::absolute(LanguageDocument(p.program_folder, *p.args.language_file).value_or(""));
    languages = file.parent_path().string();
    name = FromUtf8(file.filename().string());
  } else if (p.settings.CurrLanguageFile != kEnglishLanguage &&
             p.files.FileExists(FromUtf8(languages + "/") + p.settings.CurrLanguageFile)) {
    name = p.settings.CurrLanguageFile;
  }
  const LanguageSources sources{p.files, p.resources, FromUtf8(languages)};
  // Only a Fatal result stops the run; other load results still let the command go on.
  return p.language.LoadLanguage(name, sources, p.boxes, kNoWindow) != LoadLanguageResult::Fatal;
}

// $<variable>/kelvane, or ~/<fallback>/kelvane; a variable that is not absolute is ignored, as
// the XDG rules say.
std::optional<std::string> XdgFolder(const Environment& environment, const wchar_t* variable,
                                     const char* fallback) {
  const std::string base = ToUtf8(environment.Get(variable));
  // Only an absolute value counts. For example, XDG_CONFIG_HOME="cfg" with HOME=/home/u gives
  // /home/u/.config/kelvane.
  if (!base.empty() && base[0] == '/') return base + "/kelvane";
  const std::string home = ToUtf8(environment.Get(L"HOME"));
  if (home.empty()) return std::nullopt;
  return home + fallback + "/kelvane";
}

}  // namespace

void Program::Say(const std::string& text) const {
  std::fprintf(streams.err, "kelvane: %s\n", text.c_str());
  // Flushing right away puts the line out before a following question or QEMU's own output.
  std::fflush(streams.err);
}

int Program::EditorMessage(Msg id) {
  // Returns kExitFailed so a command can return the call's result directly.
  Tell(boxes, language, id, {}, kNoWindow);
  return kExitFailed;
}

std::optional<std::string> DataFolderOf(const Environment& environment) {
  return XdgFolder(environment, L"XDG_CONFIG_HOME", "/.config");
}

std::optional<std::string> StateFolderOf(const Environment& environment) {
  return XdgFolder(environment, L"XDG_STATE_HOME", "/.local/state");
}

std::string LanguagesFolder(const std::string& program_folder) {
  const fs::path beside = fs::path(program_folder) / "Languages";
  const fs::path installed = fs::path(program_folder).parent_path() / "share" / "kelvane" / "Languages";
  std::error_code error;
  // The folder beside the command wins unless it is missing and the installed one exists. When
  // neither exists, the beside path is returned. For example, /usr/bin falls back to
  // /usr/share/kelvane/Languages.
  if (!fs::is_directory(beside, error) && fs::is_directory(installed, error)) return installed.string();
  return beside.string();
}

std::optional<std::string> LanguageDocument(const std::string& program_folder, const std::string& given) {
  std::error_code error;
  // The text is first tried as a file path relative to the current folder. Only a bare name, with
  // no folder part, is then looked up among the installed documents.
  if (fs::is_regular_file(given, error)) return given;
  const fs::path installed = fs::path(LanguagesFolder(program_folder)) / given;
  if (!fs::path(given).has_parent_path() && fs::is_regular_file(installed, error)) return installed.string();
  return std::nullopt;
}

bool LoadData(Program& p) {
  // The configuration must load before LoadLanguage, which reads CurrLanguageFile from the
  // settings. When the file is absent, the Settings defaults stay.
  if (p.files.FileExists(p.ConfigurationPath())) {
    ConfigurationFile configuration(p.store, p.fonts);
    configuration.LoadConfiguration(p.ConfigurationPath(), p.settings, p.headers,
                                    {Rect{}, p.settings.FontName}, kNoWindow);
  }
  if (!LoadLanguage(p)) return false;
  // The language's Yes word is registered with the boxes once the language is loaded, so a
  // translated answer is accepted.
  p.boxes.AcceptYesWord(MessageText(p.language, Msg::YesAnswer));
  if (p.files.FileExists(p.EntriesPath())) p.entries_file.LoadEntries(p.EntriesPath(), p.entries, kNoWindow);
  // The index is built after the entries and uses the loaded ShowSecondDriveOption.
  p.index.Build(p.entries, p.settings.ShowSecondDriveOption);
  return true;
}

bool SaveEntries(Program& p) {
  std::error_code error;
  // The folder's error is not checked; the save's outcome alone decides the result.
  fs::create_directories(p.folder, error);
  return p.entries_file.SaveEntries(p.EntriesPath(), p.entries, p.settings, false, kNoWindow) !=
         SaveOutcome::Failed;
}

bool HostTablesReadable(const Program& p) {
  const linux_host::LinuxHostPaths& paths = p.args.paths;
  std::error_code error;
  // Only whether sysfs's block folder can be opened is checked here.
  const fs::directory_iterator block(fs::path(paths.sysfs_root) / "block", error);
  if (error) {
    p.Say("cannot read the drives in \"" + paths.sysfs_root + "/block\": " + error.message());
    return false;
  }
  // access tests read permission for the real user and group IDs.
  if (::access(paths.mountinfo.c_str(), R_OK) != 0) {
    p.Say("cannot read the mount table \"" + paths.mountinfo + "\": " + std::strerror(errno) +
          " (without it the disk that holds \"/\" is not known)");
    return false;
  }
  if (::access(paths.swaps.c_str(), R_OK) != 0) {
    p.Say("cannot read the swap areas \"" + paths.swaps + "\": " + std::strerror(errno) +
          " (without them the disks that hold swap are not known)");
    return false;
  }
  return true;
}

}  // namespace kelvane::cli
