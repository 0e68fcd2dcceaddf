// The program's own path, read whole however deep its folder is.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/desktop_win32.h"
#include "platform/win32/module_path_win32.h"
#include "process_helpers.h"

namespace kelvane {
namespace {

// Under Wine a program cannot be started from a folder deeper than MAX_PATH, but a module can be
// loaded from one: the same call reads both paths.
TEST(Win32ModulePath, AModuleDeeperThanMaxPathGivesItsWholePath) {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"kelvane-long-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                        std::to_wstring(::GetTickCount());
  std::vector<std::wstring> made{folder};
  ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
  for (wchar_t part = L'a'; folder.size() <= 2 * MAX_PATH; ++part) {
    folder += L"\\" + std::wstring(60, part);
    ASSERT_TRUE(::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr));
    made.push_back(folder);
  }
  const std::wstring dll = folder + L"\\kelvane_module_probe.dll";
  ASSERT_TRUE(::CopyFileW(testkit::WindowsPath(MODULE_PROBE).c_str(), (L"\\\\?\\" + dll).c_str(), FALSE));
  HMODULE module = ::LoadLibraryW((L"\\\\?\\" + dll).c_str());
  ASSERT_NE(module, nullptr);

  const std::wstring path = win32::ModuleFileName(module);
  EXPECT_GT(path.size(), 2u * MAX_PATH);
  EXPECT_EQ(path.substr(path.size() - dll.size()), dll) << "with or without the \\\\?\\ prefix, never cut";
  ::FreeLibrary(module);

  // The program's own file is read the same way.
  wchar_t own[4 * MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, own, 4 * MAX_PATH);
  EXPECT_EQ(win32::Win32Desktop().ProgramFile(), own);

  ::DeleteFileW((L"\\\\?\\" + dll).c_str());
  for (auto it = made.rbegin(); it != made.rend(); ++it) ::RemoveDirectoryW((L"\\\\?\\" + *it).c_str());
}

}  // namespace
}  // namespace kelvane
