#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/file_version_win32.h"
#include "process_helpers.h"

namespace kelvane {
namespace {

// The manifest embedded in the built program (resource 1 of type RT_MANIFEST).
std::string EmbeddedManifest(const std::wstring& exe) {
  HMODULE module = ::LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return {};
  std::string text;
  if (HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST)) {
    if (HGLOBAL loaded = ::LoadResource(module, found)) {
      text.assign(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, found));
    }
  }
  ::FreeLibrary(module);
  return text;
}

// An administrator gets the elevation prompt at once instead of the program's refusal; a standard
// user still starts (and is refused by the program itself). The identity carries the program's
// version: a malformed one keeps Windows from starting the program at all.
TEST(ProgramManifest, AsksForTheHighestAvailableLevelUnderTheProgramsVersion) {
  const std::wstring exe = testkit::WindowsPath(KELVANE_EXE);
  const std::string manifest = EmbeddedManifest(exe);
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="highestAvailable" uiAccess="false"/>)"),
            std::string::npos);
  EXPECT_EQ(manifest.find("asInvoker"), std::string::npos);

  const auto version = win32::Win32FileVersions().Read(exe);
  ASSERT_TRUE(version.has_value());
  const std::string identity = R"(<assemblyIdentity type="win32" name="Kelvane" version=")" +
                               std::to_string(version->major) + "." + std::to_string(version->minor) + "." +
                               std::to_string(version->build) + "." + std::to_string(version->revision) + '"';
  EXPECT_NE(manifest.find(identity), std::string::npos) << manifest;
}

// Where the system allows paths beyond MAX_PATH, the program takes them (its folder, its data).
TEST(ProgramManifest, DeclaresLongPathAwareness) {
  const std::string manifest = EmbeddedManifest(testkit::WindowsPath(KELVANE_EXE));
  EXPECT_NE(manifest.find(R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>)"),
            std::string::npos)
      << manifest;
}

}  // namespace
}  // namespace kelvane
