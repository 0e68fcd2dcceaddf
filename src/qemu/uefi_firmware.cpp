#include "qemu/uefi_firmware.h"

#include <array>
#include <string_view>
#include <vector>

#include "lang/messages.h"
#include "text/paths.h"

namespace kelvane {
namespace {

// How a store's file name writes a character it cannot keep: a marker and four hexadecimal
// digits. The marker and whatever else must not stand in the name are escaped too.
struct NameEscape {
  wchar_t marker;
  std::wstring_view escaped;  // besides control characters
};
constexpr NameEscape kEscape{L'_', L"\\/:*?\"<>|%_"};
// Earlier versions': "%" in a batch file starts a variable, so the pasted failure line broke.
constexpr NameEscape kLegacyEscape{L'%', L"\\/:*?\"<>|%"};

bool MustEscape(const NameEscape& escape, wchar_t c) {
  return c < 0x20 || escape.escaped.find(c) != std::wstring_view::npos;
}

void Escape(const NameEscape& escape, std::wstring& out, wchar_t c) {
  constexpr wchar_t kHex[] = L"0123456789ABCDEF";
  out += escape.marker;
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(c >> shift) & 0xF];
}

wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

// Windows opens the device, not a file, for these names, with any extension and trailing blanks.
bool IsDeviceName(const std::wstring& name) {
  static constexpr std::array<std::wstring_view, 22> kDevices = {
      L"CON",  L"PRN",  L"AUX",  L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4",
      L"COM5", L"COM6", L"COM7", L"COM8", L"COM9", L"LPT1", L"LPT2", L"LPT3",
      L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
  std::wstring stem = name.substr(0, name.find(L'.'));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  for (wchar_t& c : stem) c = UpperAscii(c);
  for (std::wstring_view device : kDevices) {
    if (stem == device) return true;
  }
  return false;
}

std::wstring EscapedFileName(const NameEscape& escape, const std::wstring& entry_name) {
  std::wstring name;
  for (std::size_t i = 0; i < entry_name.size(); ++i) {
    const wchar_t c = entry_name[i];
    if (MustEscape(escape, c) || (i == 0 && IsDeviceName(entry_name))) {
      Escape(escape, name, c);
    } else {
      name += c;
    }
  }
  return name + L".fd";
}

std::wstring LegacyUefiVarsPath(const std::wstring& data_folder, const std::wstring& entry_name) {
  return JoinPath(data_folder, kUefiVarsFolder, LegacyUefiVarsFileName(entry_name));
}

// The entry's store as it lies now: today's name, else the earlier one; nothing without a store.
std::optional<std::wstring> ExistingVars(const std::wstring& data_folder, const std::wstring& entry_name,
                                         const FileSystem& files) {
  for (const std::wstring& path : {UefiVarsPath(data_folder, entry_name), LegacyUefiVarsPath(data_folder, entry_name)}) {
    if (files.FileExists(path)) return path;
  }
  return std::nullopt;
}

}  // namespace

std::wstring UefiVarsFileName(const std::wstring& entry_name) { return EscapedFileName(kEscape, entry_name); }

std::wstring LegacyUefiVarsFileName(const std::wstring& entry_name) {
  return EscapedFileName(kLegacyEscape, entry_name);
}

std::wstring UefiVarsPath(const std::wstring& data_folder, const std::wstring& entry_name) {
  return JoinPath(data_folder, kUefiVarsFolder, UefiVarsFileName(entry_name));
}

std::optional<UefiFirmware> PrepareUefiFirmware(const UefiFirmwareFiles& firmware_files,
                                                const std::wstring& data_folder,
                                                const std::wstring& entry_name, FileSystem& files,
                                                MessageBoxes& boxes, const Language& language,
                                                const ErrorTexts& error_texts,
                                                const std::function<void(const std::wstring&)>& before_creating) {
  const auto missing = [&](const std::wstring& path) {
    Tell(boxes, language, Msg::FirmwareMissing, {path}, kNoWindow);
    return std::nullopt;
  };
  UefiFirmware firmware{firmware_files.code, UefiVarsPath(data_folder, entry_name)};
  if (!files.FileExists(firmware.code)) return missing(firmware.code);
  if (const std::optional<std::wstring> existing = ExistingVars(data_folder, entry_name, files)) {
    // A store of the earlier name keeps its name while it cannot be renamed (held open).
    if (*existing != firmware.vars && !files.RenameFile(*existing, firmware.vars).ok()) {
      firmware.vars = *existing;
    }
    return firmware;
  }

  const std::wstring& source = firmware_files.vars_template;
  if (!files.FileExists(source)) return missing(source);
  const std::wstring folder = JoinPath(data_folder, kUefiVarsFolder);
  if (before_creating) before_creating(firmware.vars);
  FileResult copied;
  if (!files.DirectoryExists(folder)) copied = files.MakeDirectory(folder);
  if (copied.ok()) copied = files.CopyToNew(source, firmware.vars);
  if (!copied.ok()) {
    Tell(boxes, language, Msg::CantCopyVars, {firmware.vars, error_texts.Text(copied.error)}, kNoWindow);
    return std::nullopt;
  }
  return firmware;
}

void RenameUefiVars(const std::wstring& data_folder, const std::wstring& old_name,
                    const std::wstring& new_name, FileSystem& files, MessageBoxes& boxes,
                    const Language& language, const ErrorTexts& error_texts, WindowHandle owner) {
  const std::optional<std::wstring> from = ExistingVars(data_folder, old_name, files);
  const std::wstring to = UefiVarsPath(data_folder, new_name);
  if (!from || *from == to) return;
  // A file of the new name can only be left over from a deleted entry: the store of the
  // renamed entry replaces it.
  const FileResult moved = files.MoveReplacing(*from, to);
  if (moved.ok()) return;
  Tell(boxes, language, Msg::CantRenameVars, {*from, to, error_texts.Text(moved.error)}, owner);
}

void DeleteUefiVars(const std::wstring& data_folder, const std::wstring& entry_name, FileSystem& files,
                    MessageBoxes& boxes, const Language& language, const ErrorTexts& error_texts,
                    WindowHandle owner) {
  std::vector<std::wstring> paths{UefiVarsPath(data_folder, entry_name)};
  if (std::wstring legacy = LegacyUefiVarsPath(data_folder, entry_name); legacy != paths.front()) {
    paths.push_back(std::move(legacy));
  }
  for (const std::wstring& path : paths) {
    if (!files.FileExists(path)) continue;
    const FileResult removed = files.RemoveFile(path);
    if (!removed.ok()) Tell(boxes, language, Msg::CantDeleteFile, {path, error_texts.Text(removed.error)}, owner);
  }
}

}  // namespace kelvane
