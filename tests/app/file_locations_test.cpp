#include <gtest/gtest.h>

#include "app/file_locations.h"

namespace kelvane {
namespace {

TEST(FileLocations, DataInAppDataFolderNamedAfterTheProgramLanguagesBesideIt) {
  struct Case {
    std::wstring argument0, program_file, app_data, cfg, vml, languages;
  };
  const Case cases[] = {
      {L"D:\\Tools\\vmboot.exe", L"D:\\Tools\\vmboot.exe", L"C:\\Users\\ann\\AppData\\Roaming",
       L"C:\\Users\\ann\\AppData\\Roaming\\vmboot\\vmboot.cfg",
       L"C:\\Users\\ann\\AppData\\Roaming\\vmboot\\vmboot.vml", L"D:\\Tools\\Languages"},
      // A renamed program gets a folder and files of its own.
      {L"D:\\Tools\\kelvane-usb.exe", L"D:\\Tools\\kelvane-usb.exe", L"C:\\AD",
       L"C:\\AD\\kelvane-usb\\kelvane-usb.cfg", L"C:\\AD\\kelvane-usb\\kelvane-usb.vml",
       L"D:\\Tools\\Languages"},
      // Without an application-data folder the files lie beside the program.
      {L"D:\\Tools\\vmboot.exe", L"D:\\Tools\\vmboot.exe", L"", L"D:\\Tools\\vmboot.cfg",
       L"D:\\Tools\\vmboot.vml", L"D:\\Tools\\Languages"},
      // Only the last dot of the file name is the extension; dots in folders are not.
      {L"E:\\v1.5\\boot.tool.exe", L"E:\\v1.5\\boot.tool.exe", L"C:\\AD", L"C:\\AD\\boot.tool\\boot.tool.cfg",
       L"C:\\AD\\boot.tool\\boot.tool.vml", L"E:\\v1.5\\Languages"},
      {L"E:\\v1.5\\noext", L"", L"", L"E:\\v1.5\\noext.cfg", L"E:\\v1.5\\noext.vml", L"E:\\v1.5\\Languages"},
      // Started from a console by name (through PATH, or in its folder): the program's place is
      // its own file, not the current folder; the data keep the typed name.
      {L"vmboot", L"D:\\Tools\\vmboot.exe", L"C:\\AD", L"C:\\AD\\vmboot\\vmboot.cfg",
       L"C:\\AD\\vmboot\\vmboot.vml", L"D:\\Tools\\Languages"},
      {L"vmboot", L"D:\\Tools\\vmboot.exe", L"", L"D:\\Tools\\vmboot.cfg", L"D:\\Tools\\vmboot.vml",
       L"D:\\Tools\\Languages"},
      {L"..\\Tools\\vmboot.exe", L"D:\\Tools\\vmboot.exe", L"C:\\AD", L"C:\\AD\\vmboot\\vmboot.cfg",
       L"C:\\AD\\vmboot\\vmboot.vml", L"D:\\Tools\\Languages"},
  };
  for (const Case& c : cases) {
    const FileLocations l = ComputeFileLocations(c.argument0, c.program_file, c.app_data);
    EXPECT_EQ(l.configuration_file, c.cfg) << c.argument0;
    EXPECT_EQ(l.entries_file, c.vml) << c.argument0;
    EXPECT_EQ(l.languages_folder, c.languages) << c.argument0;
  }
}

TEST(ArgumentList, SystemSplitFirstRuntimeArgumentsFillTheGap) {
  using List = std::vector<std::wstring>;
  EXPECT_EQ(BuildArgumentList(List{L"C:\\k.exe", L"x"}, {L"c:\\k.exe"}), (List{L"C:\\k.exe", L"x"}));
  // A failed split leaves element 0 to the runtime's module path.
  EXPECT_EQ(BuildArgumentList(std::nullopt, {L"C:\\full\\k.exe"}), (List{L"C:\\full\\k.exe"}));
  EXPECT_EQ(BuildArgumentList(std::nullopt, {}), (List{L""}));
  EXPECT_EQ(BuildArgumentList(List{L"a"}, {L"A", L"B", L"C"}), (List{L"a", L"B", L"C"}));
}

}  // namespace
}  // namespace kelvane
