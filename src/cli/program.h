#pragma once
// One run of the command: its arguments, services, settings, language and entries, and the
// steps every command shares (loading, saving, telling).
#include <cstdio>
#include <string>

#include "cli/cli_arguments.h"
#include "cli/cli_services.h"
#include "lang/messages.h"
#include "store/configuration_file.h"
#include "store/drive_name_index.h"
#include "store/entries_file.h"
#include "store/settings.h"
#include "text/utf.h"
#include "ui/model/list_columns.h"

namespace kelvane::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitStopped = 3;       // stopped at a question
inline constexpr int kExitSignalBase = 128;  // + the number of the signal that stopped it

struct Streams {
  std::FILE* out;  // what a command lists
  std::FILE* err;  // messages and questions
  std::FILE* in;   // answers
};

struct Program : CommandServices {
  Program(const CliArguments& arguments, const Streams& s, const Environment& env,
          const HostReplacements& host_replacements)
      : CommandServices(arguments.paths, s.err, s.in, {arguments.yes, arguments.force}, env, host_replacements),
        args(arguments),
        streams(s),
        environment(env),
        replacements(host_replacements) {}

  const CliArguments& args;
  Streams streams;
  const Environment& environment;
  const HostReplacements& replacements;
  Language language;
  Settings settings;
  std::vector<HeaderItem> headers = DefaultHeaderItems(kNarrowNumberColumnWidth);
  EntryList entries;
  DriveNameIndex index;
  std::uint32_t last_system_error = 0;
  std::string folder;          // $XDG_CONFIG_HOME/kelvane
  std::string state_folder;    // $XDG_STATE_HOME/kelvane: the Start journals and logs; empty: none
  std::string program_folder;  // where the command lies
  StoreServices store{files, boxes, error_texts, locale, language};
  EntriesFile entries_file{store};

  std::wstring DataFolder() const { return FromUtf8(folder); }
  std::wstring EntriesPath() const { return FromUtf8(folder + "/kelvane.vml"); }
  std::wstring ConfigurationPath() const { return FromUtf8(folder + "/kelvane.cfg"); }

  // A line of the command's own on stderr: "kelvane: TEXT".
  void Say(const std::string& text) const;
  // A message of the entry editor's.
  int EditorMessage(Msg id);
};

// $XDG_CONFIG_HOME/kelvane, or ~/.config/kelvane; an XDG_CONFIG_HOME that is not absolute is
// ignored, as the XDG rules say.
std::optional<std::string> DataFolderOf(const Environment& environment);
// $XDG_STATE_HOME/kelvane, or ~/.local/state/kelvane, by the same rules.
std::optional<std::string> StateFolderOf(const Environment& environment);

// The folder of the language documents: "Languages" beside the command, else the installed
// one (<prefix>/share/kelvane/Languages beside <prefix>/bin).
std::string LanguagesFolder(const std::string& program_folder);

// The language document --language names: a file, or a bare name among the installed ones.
std::optional<std::string> LanguageDocument(const std::string& program_folder, const std::string& given);

// The configuration (never written by the command), the language and the entries; false when
// no language can be used.
bool LoadData(Program& p);

bool SaveEntries(Program& p);

// The host's tables the drive commands read. Without sysfs no drive is seen, and without the
// mount table the disk that holds "/" is unknown, so every disk is refused: both are said
// rather than shown as empty lists or absent drives.
bool HostTablesReadable(const Program& p);

}  // namespace kelvane::cli
