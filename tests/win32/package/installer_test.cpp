#include <gtest/gtest.h>
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <set>
#include <string>

#include "app/app_info.h"
#include "platform/win32/file_version_win32.h"
#include "process_helpers.h"

namespace kelvane {
namespace {

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kelvane";

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring result;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path))) result = path;
  ::CoTaskMemFree(path);
  return result;
}

// Runs a command line to its end; the exit code, or STILL_ACTIVE after a minute.
DWORD RunToEnd(std::wstring command) {
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return ::GetLastError();
  }
  DWORD code = STILL_ACTIVE;
  if (::WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  return code;
}

// Wine starts its menu builder for every new shortcut, which writes desktop entries into the home
// folder of the machine that runs the tests. Only the environment Wine itself was started with
// can switch it off (scripts/wine-env.sh, cmake/wine-run.sh), so check it rather than set it.
bool WineMenuBuilderIsOff() {
  wchar_t overrides[1024] = {};
  ::GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides, 1024);
  return std::wstring(overrides).find(L"winemenubuilder.exe=d") != std::wstring::npos;
}

// The target of a shell link, or empty.
std::wstring ShortcutTarget(const std::wstring& link_path) {
  std::wstring target;
  IShellLinkW* link = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
    return target;
  }
  IPersistFile* file = nullptr;
  if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(file->Load(link_path.c_str(), STGM_READ)) &&
        SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0))) {
      target = path;
    }
    file->Release();
  }
  link->Release();
  return target;
}

std::wstring UninstallValue(const wchar_t* name) {
  wchar_t value[512] = {};
  DWORD size = sizeof(value);
  if (::RegGetValueW(HKEY_LOCAL_MACHINE, kUninstallKey, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return L"<missing>";
  }
  return value;
}

// A string of the file's version resource in its first language (empty if none).
std::wstring VersionString(const std::wstring& file, const wchar_t* name) {
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), nullptr);
  std::string block(size, '\0');
  if (size == 0 || !::GetFileVersionInfoW(file.c_str(), 0, size, block.data())) return {};
  struct Translation {
    WORD language;
    WORD code_page;
  }* translations = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation)) {
    return {};
  }
  wchar_t query[128] = {};
  ::swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translations->language, translations->code_page, name);
  wchar_t* text = nullptr;
  if (!::VerQueryValueW(block.data(), query, reinterpret_cast<void**>(&text), &length) || length == 0) return {};
  return text;
}

std::set<std::wstring> FileNames(const std::wstring& folder) {
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(found.cFileName);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

class Installer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WineMenuBuilderIsOff()) << "run through scripts/wine-env.sh or cmake/wine-run.sh";
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { ::CoUninitialize(); }
};

// The installer's details name the program's version, as the program's own title does.
TEST_F(Installer, CarriesTheProgramsVersionInItsDetails) {
  const std::wstring setup = testkit::WindowsPath(KELVANE_INSTALLER);
  const std::wstring program = testkit::WindowsPath(KELVANE_EXE);
  const win32::Win32FileVersions versions;
  ASSERT_TRUE(versions.Read(setup).has_value());
  EXPECT_EQ(versions.Read(setup), versions.Read(program));
  const std::wstring version(kVersionSuffix.substr(1));
  EXPECT_EQ(VersionString(setup, L"ProductVersion"), version);
  EXPECT_EQ(VersionString(program, L"ProductVersion"), version);
  EXPECT_EQ(VersionString(setup, L"ProductName"), L"Kelvane");
}

// Silent install into the 64-bit program folder, the program started from the Start menu
// shortcut's target, silent uninstall in place: the program is gone, the user's data stays.
TEST_F(Installer, InstallsStartsAndUninstallsKeepingTheDataFolder) {
  const std::wstring folder = KnownFolder(FOLDERID_ProgramFiles) + L"\\Kelvane";
  const std::wstring shortcut = KnownFolder(FOLDERID_CommonPrograms) + L"\\Kelvane.lnk";
  ASSERT_EQ(RunToEnd(L"\"" + testkit::WindowsPath(KELVANE_INSTALLER) + L"\" /S"), 0u);

  // The program and the translations exactly as built, and the uninstaller.
  EXPECT_EQ(FileNames(folder), (std::set<std::wstring>{L"kelvane.exe", L"Uninstall.exe"}));
  // (Compared as a truth value: a failure would otherwise print megabytes.)
  EXPECT_TRUE(testkit::FileBytes(folder + L"\\kelvane.exe") == testkit::FileBytes(testkit::WindowsPath(KELVANE_EXE)));
  const std::wstring built_languages = testkit::WindowsPath(KELVANE_LANGUAGES);
  const std::set<std::wstring> translations = FileNames(built_languages);
  ASSERT_FALSE(translations.empty());
  EXPECT_EQ(FileNames(folder + L"\\Languages"), translations);
  for (const std::wstring& name : translations) {
    EXPECT_TRUE(testkit::FileBytes(folder + L"\\Languages\\" + name) == testkit::FileBytes(built_languages + L"\\" + name));
  }
  // Listed among the installed programs with its version.
  EXPECT_EQ(UninstallValue(L"DisplayName"), L"Kelvane");
  EXPECT_EQ(UninstallValue(L"DisplayVersion"), std::wstring(kVersionSuffix.substr(1)));
  EXPECT_EQ(UninstallValue(L"InstallLocation"), folder);
  EXPECT_EQ(UninstallValue(L"UninstallString"), L"\"" + folder + L"\\Uninstall.exe\"");

  // Started as a user would, from the Start menu; closing it saves its data files.
  const std::wstring target = ShortcutTarget(shortcut);
  ASSERT_EQ(::CompareStringOrdinal(target.c_str(), -1, (folder + L"\\kelvane.exe").c_str(), -1, TRUE), CSTR_EQUAL)
      << "shortcut target: " << std::string(target.begin(), target.end());
  const std::wstring data = testkit::DataFolderOf(L"kelvane.exe");
  {
    testkit::ChildProcess program(target);
    HWND main = testkit::WaitForWindow(program.id(), L"TfrmMain", 20000);
    ASSERT_NE(main, nullptr);
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    ASSERT_EQ(program.WaitExit(20000), 0u);
  }
  const std::string configuration = testkit::FileBytes(data + L"\\kelvane.cfg");
  const std::string entries = testkit::FileBytes(data + L"\\kelvane.vml");
  ASSERT_FALSE(configuration.empty());
  ASSERT_FALSE(entries.empty());

  // In place (_?=), so that the run ends when the uninstaller has finished.
  ASSERT_EQ(RunToEnd(L"\"" + folder + L"\\Uninstall.exe\" /S _?=" + folder), 0u);
  EXPECT_FALSE(testkit::PathExists(folder + L"\\kelvane.exe"));
  EXPECT_FALSE(testkit::PathExists(folder + L"\\Languages"));
  EXPECT_FALSE(testkit::PathExists(shortcut));
  EXPECT_EQ(UninstallValue(L"DisplayName"), L"<missing>");
  EXPECT_TRUE(testkit::FileBytes(data + L"\\kelvane.cfg") == configuration) << "configuration changed or removed";
  EXPECT_TRUE(testkit::FileBytes(data + L"\\kelvane.vml") == entries) << "entries changed or removed";

  // An uninstaller run in place cannot remove itself; without it the folder is empty.
  ::DeleteFileW((folder + L"\\Uninstall.exe").c_str());
  EXPECT_TRUE(::RemoveDirectoryW(folder.c_str()));
}

}  // namespace
}  // namespace kelvane
