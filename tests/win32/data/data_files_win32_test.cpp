// The main window in process over the real Win32 services, with its data files where the user
// meets trouble: on a full disk, below a "folder" that is a file, held open by another program.
// Every time, what was on disk before is still there afterwards.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program_data.h"
#include "gui_test_kit.h"
#include "ui/main_form.h"
#include "ui/win32_services.h"

namespace kelvane {
namespace {

std::wstring WindowsPath(const std::string& unix_path) {
  std::wstring path = L"Z:";
  for (char c : unix_path) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
  return path;
}

std::wstring FreshTempName(const wchar_t* what) {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  return std::wstring(temp) + L"kelvane-" + what + L"-" + std::to_wstring(::GetCurrentProcessId()) +
         L"-" + std::to_wstring(::GetTickCount());
}

// The file's bytes; empty when it cannot be read.
std::string Bytes(const std::wstring& path) {
  std::string bytes;
  HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
    bytes.append(buffer, read);
  }
  ::CloseHandle(file);
  return bytes;
}

// The names of the files in `folder`, sorted.
std::vector<std::wstring> FilesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW((folder + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

void RemoveFolder(const std::wstring& folder) {
  for (const std::wstring& name : FilesIn(folder)) ::DeleteFileW((folder + L"\\" + name).c_str());
  ::RemoveDirectoryW(folder.c_str());
}

// Answers every message box of this thread with OK and keeps what each showed.
class EveryBox {
 public:
  EveryBox() {
    current_ = this;
    timer_ = ::SetTimer(nullptr, 0, 50, &EveryBox::OnTimer);
  }
  ~EveryBox() {
    ::KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  EveryBox(const EveryBox&) = delete;
  EveryBox& operator=(const EveryBox&) = delete;

  std::vector<std::wstring> texts() const {
    std::vector<std::wstring> t;
    for (const testkit::SeenBox& box : seen_) t.push_back(box.text);
    return t;
  }
  const std::vector<testkit::SeenBox>& seen() const { return seen_; }

 private:
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (current_) current_->Poll();
  }
  void Poll() {
    HWND box = testkit::FindThreadDialog();
    if (!box || box == last_) return;
    last_ = box;
    seen_.push_back(testkit::ReadBox(box));
    if (HWND ok = ::GetDlgItem(box, IDOK)) {
      ::SendMessageW(ok, BM_CLICK, 0, 0);
    } else {
      ::EndDialog(box, IDOK);
    }
  }

  static inline thread_local EveryBox* current_ = nullptr;
  UINT_PTR timer_ = 0;
  HWND last_ = nullptr;
  std::vector<testkit::SeenBox> seen_;
};

// One run of the program with its data files in `folder`.
struct Program {
  Win32Services os;
  StartupState state;
  ProgramData data{os.data, state};
  MainForm form{::GetModuleHandleW(nullptr), os, data, os.boxes};
  // The keys go through the window's accelerator table, as in the program's message loop.
  testkit::MessageFilter keys{[this](MSG& msg) { return form.TranslateKeys(msg); }};

  explicit Program(const std::wstring& folder) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    MainForm::RegisterClasses(::GetModuleHandleW(nullptr));
    state.entries_file = folder + L"\\kelvane.vml";
    state.configuration_file = folder + L"\\kelvane.cfg";
    state.languages_folder = folder + L"\\Languages";
    state.create_folder = true;  // as the program sets it
  }
  ~Program() {
    if (form.window()) {
      form.DisableSaving();
      ::DestroyWindow(form.window());
    }
  }

  // Creates and shows the window, as start-up does.
  bool Start() {
    if (!form.Create(state)) return false;
    form.PrepareColumns(state.configuration_loaded);
    state.restore_bounds = form.Show(state.default_bounds);
    testkit::PumpMessages(100);
    return true;
  }
  // Moves the first row down with Alt+Down: a change of the list, saved at once.
  void MoveFirstRowDown() {
    ::SetFocus(form.list());
    ListView_SetItemState(form.list(), 0, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
    testkit::PressKey(form.list(), VK_DOWN, testkit::kAlt);
    testkit::PumpMessages(300);
  }
  // Closing the window saves the entries and then the configuration.
  void Close() {
    ::DestroyWindow(form.window());
    testkit::PumpMessages(300);
  }
};

EntryList FourEntries() {
  EntryList list;
  for (const wchar_t* name : {L"Debian live", L"Windows To Go", L"Rescue stick", L"FreeDOS"}) {
    VMentry e;
    e.Name = name;
    e.ModeToLoadVM = LoadMode::VMName;
    e.VMName = name;
    e.FirstDriveName = "SanDisk Cruzer Blade, 14.3 GB";
    list.push_back(e);
  }
  return list;
}

// The entries file and the configuration file as a first run leaves them.
void FirstRun(const std::wstring& folder) {
  Program writer(folder);
  writer.data.entries() = FourEntries();
  writer.data.SaveEntries(kNoWindow);
  Program first(folder);
  EveryBox boxes;
  ASSERT_TRUE(first.Start());
  first.Close();
  ASSERT_TRUE(boxes.seen().empty());
}

EntryList EntriesOnDisk(const std::wstring& folder) {
  Program reader(folder);
  reader.data.LoadEntries(kNoWindow);
  return reader.data.entries();
}

TEST(DataFilesOnWindows, ASaveOntoAFullDiskKeepsTheOldFilesAndSaysSo) {
  const char* disk = std::getenv("KELVANE_SMALL_DISK");
  if (!disk) GTEST_SKIP() << "needs the small tmpfs that small_disk_run.sh mounts as root";
  const std::wstring root = WindowsPath(disk);
  const std::wstring folder = root + L"\\kelvane";
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  FirstRun(folder);
  const std::string entries = Bytes(folder + L"\\kelvane.vml");
  const std::string configuration = Bytes(folder + L"\\kelvane.cfg");
  ASSERT_GT(entries.size(), 2u);
  ASSERT_GT(configuration.size(), 2u);

  // Fill the disk to the last byte.
  const std::wstring filler = root + L"\\filler";
  HANDLE fill = ::CreateFileW(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(fill, INVALID_HANDLE_VALUE);
  const std::string block(4096, 'x');
  DWORD written = 0;
  while (::WriteFile(fill, block.data(), 4096, &written, nullptr) && written == 4096) {
  }
  while (::WriteFile(fill, block.data(), 1, &written, nullptr) && written == 1) {
  }
  ::CloseHandle(fill);

  {
    Program run(folder);
    EveryBox boxes;
    ASSERT_TRUE(run.Start());
    ASSERT_EQ(ListView_GetItemCount(run.form.list()), 4);
    run.MoveFirstRowDown();
    run.Close();
    const std::vector<std::wstring> texts = boxes.texts();
    ASSERT_GE(texts.size(), 2u);
    const std::wstring cant_write = L"Could not write into \"" + folder + L"\\kelvane.vml\" !";
    EXPECT_EQ(texts[0].substr(0, cant_write.size()), cant_write) << texts[0];
    int entry_boxes = 0;
    for (const std::wstring& t : texts) entry_boxes += t.starts_with(cant_write);
    EXPECT_EQ(entry_boxes, 2) << "the change and the close each tried once";
    for (const testkit::SeenBox& box : boxes.seen()) EXPECT_EQ(box.caption, L"Error");
  }
  EXPECT_EQ(Bytes(folder + L"\\kelvane.vml"), entries);
  EXPECT_EQ(Bytes(folder + L"\\kelvane.cfg"), configuration);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::wstring>{L"kelvane.cfg", L"kelvane.vml"}))
      << "a temporary file was left behind";

  // Space again: the list as it was is all there.
  ::DeleteFileW(filler.c_str());
  EXPECT_EQ(EntriesOnDisk(folder), FourEntries());
  RemoveFolder(folder);
}

TEST(DataFilesOnWindows, ADataFolderThatIsAFileGivesTheMessageAndLosesNothing) {
  const std::wstring folder = FreshTempName(L"folder-is-a-file");
  const std::string inside = "someone else's file";
  HANDLE file = ::CreateFileW(folder.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ::WriteFile(file, inside.data(), static_cast<DWORD>(inside.size()), &written, nullptr);
  ::CloseHandle(file);

  {
    Program run(folder);
    EveryBox boxes;
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(boxes.seen().empty());
    run.Close();
    const std::wstring cant_create = L"Could not create \"" + folder + L"\" !";
    EXPECT_EQ(boxes.texts(), (std::vector<std::wstring>{cant_create, cant_create}));
  }
  EXPECT_EQ(Bytes(folder), inside);
  ::DeleteFileW(folder.c_str());
}

// Another program holds the entries file open while the program starts: it says so, starts
// with an empty list, and at exit neither empties nor replaces the file.
TEST(DataFilesOnWindows, AnEntriesFileLockedAtStartUpIsNeitherEmptiedNorReplaced) {
  const std::wstring folder = FreshTempName(L"locked");
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
  FirstRun(folder);
  const std::wstring path = folder + L"\\kelvane.vml";
  const std::string entries = Bytes(path);

  const std::wstring suffix = std::to_wstring(::GetCurrentProcessId());
  const std::wstring ready_name = L"kelvane-locker-ready-" + suffix;
  const std::wstring release_name = L"kelvane-locker-release-" + suffix;
  HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, ready_name.c_str());
  HANDLE release = ::CreateEventW(nullptr, TRUE, FALSE, release_name.c_str());
  const std::wstring locker = WindowsPath(KELVANE_FILE_LOCKER);
  std::wstring command = L"\"" + locker + L"\" \"" + path + L"\" " + ready_name + L" " + release_name;
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessW(locker.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &si, &pi));
  ASSERT_EQ(::WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);

  {
    Program run(folder);
    EveryBox boxes;
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(ListView_GetItemCount(run.form.list()), 0);
    ASSERT_EQ(boxes.seen().size(), 1u);
    const std::wstring cant_open = L"Could not open \"" + path + L"\" for reading !";
    EXPECT_EQ(boxes.texts()[0].substr(0, cant_open.size()), cant_open) << boxes.texts()[0];
    run.Close();
    EXPECT_EQ(boxes.seen().size(), 1u);
  }
  // Still held when the list has changed: the file cannot be renamed, so nothing is saved.
  {
    Program run(folder);
    EveryBox boxes;
    run.data.LoadEntries(kNoWindow);
    run.data.entries() = FourEntries();
    run.data.entries().pop_back();
    run.data.SaveEntries(kNoWindow);
    ASSERT_EQ(boxes.seen().size(), 2u);
    const std::wstring cant_rename = L"\"" + path + L"\" could not be read when the program "
                                     L"started and cannot be renamed now";
    EXPECT_EQ(boxes.texts()[1].substr(0, cant_rename.size()), cant_rename) << boxes.texts()[1];
  }

  ::SetEvent(release);
  EXPECT_EQ(::WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 99;
  ::GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  ::CloseHandle(pi.hProcess);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(ready);
  ::CloseHandle(release);

  EXPECT_EQ(Bytes(path), entries);
  EXPECT_EQ(FilesIn(folder), (std::vector<std::wstring>{L"kelvane.cfg", L"kelvane.vml"}));
  EXPECT_EQ(EntriesOnDisk(folder), FourEntries());
  RemoveFolder(folder);
}

}  // namespace
}  // namespace kelvane
