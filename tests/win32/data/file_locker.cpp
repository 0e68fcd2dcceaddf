// Another program holding a file: opens it sharing nothing, signals the event named by the
// second argument, and keeps the file open until the event named by the third is signalled
// (at most a minute).
//   file_locker.exe <path> <ready event> <release event>
#include <windows.h>

namespace {

// Closes a handle when it goes out of scope.
struct Handle {
  HANDLE h;
  ~Handle() {
    if (h && h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) return 2;
  const Handle file{::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (file.h == INVALID_HANDLE_VALUE) return 3;
  const Handle ready{::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2])};
  const Handle release{::OpenEventW(SYNCHRONIZE, FALSE, argv[3])};
  if (!ready.h || !release.h) return 4;
  ::SetEvent(ready.h);
  return ::WaitForSingleObject(release.h, 60000) == WAIT_OBJECT_0 ? 0 : 5;
}
