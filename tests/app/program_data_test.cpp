/*
 * Tests ProgramData, which loads and saves the entries file, the configuration file and the
 * language document, over a fake machine. A fresh start finds no files, creates no folder and
 * shows no message. Exit then writes the entries before the configuration, each put in place by
 * one replacing move. Data that was written, read back and saved unchanged opens no file for
 * writing and leaves no handle open. Without the built-in language resource, LoadLanguage fails
 * after one Error box.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/program_data.h"
#include "fakes/fake_machine.h"

namespace kelvane {
namespace {

std::vector<std::uint8_t> SourceBytes(const std::string& relative) {
  // Reads a file of the source tree as raw bytes, so the tests load the real English language
  // document. If the file cannot be opened, the stream fails and the vector comes back empty.
  std::ifstream in(std::string(KELVANE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::wstring kFolder = L"C:\\Users\\ann\\AppData\\Roaming\\kelvane";

struct Machine : fakes::FakeMachine {
  StartupState state;

  Machine() {
    resources.Add(L"Languages", L"ENGLISH", SourceBytes("src/lang/English.xml"));
    state.entries_file = kFolder + L"\\kelvane.vml";
    state.configuration_file = kFolder + L"\\kelvane.cfg";
    state.languages_folder = L"D:\\Tools\\Languages";
    // Default bounds are left, top, width and height. NormalWindow below stores the same place as
    // corners: 574+771 = 1345 and 397+246 = 643.
    state.default_bounds = {574, 397, 771, 246, false};
    // Only the parent folder exists, so the program's own folder has to be made by the first save.
    files.AddDirectory(L"C:\\Users\\ann\\AppData\\Roaming");
  }
  ProgramData Data() { return ProgramData(DataServices(), state); }
};

MainWindowState NormalWindow() {
  MainWindowState w;
  w.bounds = {574, 397, 574 + 771, 397 + 246};
  w.restore_bounds = w.bounds;
  w.work_area = {0, 0, 1920, 1040};
  w.columns = {{-100, 22}, {0, 25}, {1, 200}, {2, 150}, {3, 250}};
  return w;
}

TEST(ProgramData, FreshStartLoadsNothingCreatesNothingAndExitWritesEntriesThenConfiguration) {
  Machine m;
  ProgramData data = m.Data();
  data.SetStartupDefaults(m.state, "Tahoma", 24);
  EXPECT_FALSE(data.LoadConfiguration({0, 0, 1920, 1040}, "Tahoma", 0));
  EXPECT_TRUE(data.LoadLanguage(0));
  data.LoadEntries(0);
  EXPECT_TRUE(data.entries().empty());
  EXPECT_EQ(data.settings().LastSelected, -1);
  EXPECT_TRUE(m.user.boxes().empty());
  // Loading alone must neither create the folder nor call MakeDirectory; only saving may.
  EXPECT_FALSE(m.files.DirectoryExists(kFolder));
  EXPECT_EQ(m.files.CountCalls(L"MakeDirectory"), 0);

  data.SaveEntries(0);
  data.SaveConfiguration(NormalWindow(), 0);
  EXPECT_TRUE(m.user.boxes().empty());
  ASSERT_TRUE(m.files.FileExists(m.state.entries_file));
  ASSERT_TRUE(m.files.FileExists(m.state.configuration_file));
  // Each file takes its name in one step, the entries first.
  std::vector<std::wstring> replaces;
  for (const std::wstring& call : m.files.calls()) {
    if (call.starts_with(L"MoveReplacing")) replaces.push_back(call);
  }
  ASSERT_EQ(replaces.size(), 2u);
  EXPECT_TRUE(replaces[0].ends_with(L" " + m.state.entries_file));
  EXPECT_TRUE(replaces[1].ends_with(L" " + m.state.configuration_file));
}

TEST(ProgramData, WhatTheProgramWroteReadsBackAndIsNotWrittenAgain) {
  Machine m;
  {
    ProgramData first = m.Data();
    first.SetStartupDefaults(m.state, "Tahoma", 24);
    first.LoadLanguage(0);
    VMentry entry;
    entry.Name = L"Stick";
    entry.FirstDriveName = "SanDisk Cruzer, 14.9 GB";
    first.entries().push_back(entry);
    first.settings().LastSelected = 0;
    first.SaveEntries(0);
    MainWindowState window = NormalWindow();
    window.selection = 0;  // the selection is saved from the list
    first.SaveConfiguration(window, 0);
  }
  const int writes = m.files.CountCalls(L"CreateForWriting");
  ProgramData second = m.Data();
  second.SetStartupDefaults(m.state, "Tahoma", 24);
  EXPECT_TRUE(second.LoadConfiguration({0, 0, 1920, 1040}, "Tahoma", 0));
  EXPECT_TRUE(second.LoadLanguage(0));
  second.LoadEntries(0);
  ASSERT_EQ(second.entries().size(), 1u);
  EXPECT_EQ(second.entries()[0].Name, L"Stick");
  EXPECT_EQ(second.settings().LastSelected, 0);
  second.SaveEntries(0);
  MainWindowState window = NormalWindow();
  window.selection = 0;
  second.SaveConfiguration(window, 0);
  // The second run saves exactly what it read, so no file is opened for writing again and the
  // count stays where the first run left it.
  EXPECT_EQ(m.files.CountCalls(L"CreateForWriting"), writes);
  EXPECT_EQ(m.files.open_handles(), 0);
}

TEST(ProgramData, MissingBuiltInDocumentEndsTheStart) {
  Machine m;
  // Replacing the resources with an empty set removes the built-in language document.
  m.resources = fakes::FakeResources();
  ProgramData data = m.Data();
  EXPECT_FALSE(data.LoadLanguage(0));
  ASSERT_EQ(m.user.boxes().size(), 1u);
  EXPECT_EQ(m.user.boxes()[0].caption, L"Error");
}

}  // namespace
}  // namespace kelvane
