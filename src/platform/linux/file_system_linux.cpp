/*
 * Carries the core's Windows-style file requests to POSIX calls. UnixPath turns each path into a
 * Unix path first: under WineDriveZ it requires a Z: prefix and drops it, and it swaps backslashes
 * for slashes. A path it cannot map fails with code 3 before any system call is made. Opened files
 * are LinuxOpenFile objects, which own their descriptor and loop positioned reads and writes until
 * they are done. System errors are translated with ErrorFromErrno, and attributes are mapped onto
 * the owner-write bit.
 */
#include "platform/linux/file_system_linux.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/linux/linux_error.h"
#include "text/paths.h"
#include "text/utf.h"

namespace kelvane::linux_host {
namespace {

FileResult Failed(int error = errno) { return {ErrorFromErrno(error)}; }

// The Unix path a core path names; nullopt when it names none.
std::optional<std::string> UnixPath(PathForm form, const std::wstring& path) {
  std::wstring rest = path;
  // Example: Z:\home\a becomes \home\a, then /home/a. A lowercase z is accepted; any other drive
  // gives nullopt.
  if (form == PathForm::WineDriveZ) {
    if (path.size() < 3 || (path[0] != L'Z' && path[0] != L'z') || path[1] != L':' ||
        path[2] != L'\\') {
      return std::nullopt;
    }
    rest = path.substr(2);
  }
  // An empty remainder names no Unix path.
  if (rest.empty()) return std::nullopt;
  std::string unix_path = ToUtf8(rest);
  for (char& c : unix_path) {
    if (c == '\\') c = '/';
  }
  return unix_path;
}

// False when the path cannot be mapped or stat fails. Because stat follows symbolic links, a link
// to a file counts as a file.
bool IsKind(PathForm form, const std::wstring& path, mode_t kind) {
  const auto p = UnixPath(form, path);
  struct stat st{};
  return p && ::stat(p->c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; }

// Windows wildcards: "*" any run, "?" one character; case is ignored.
bool Matches(const std::wstring& mask, std::size_t m, const std::wstring& name, std::size_t n) {
  if (m == mask.size()) return n == name.size();
  if (mask[m] == L'*') {
    for (std::size_t k = n; k <= name.size(); ++k) {
      if (Matches(mask, m + 1, name, k)) return true;
    }
    return false;
  }
  if (n == name.size()) return false;
  if (mask[m] != L'?' && Upper(mask[m]) != Upper(name[n])) return false;
  return Matches(mask, m + 1, name, n + 1);
}

class LinuxOpenFile : public OpenFile {
 public:
  explicit LinuxOpenFile(int fd) : fd_(fd) {}
  ~LinuxOpenFile() override { ::close(fd_); }
  LinuxOpenFile(const LinuxOpenFile&) = delete;
  LinuxOpenFile& operator=(const LinuxOpenFile&) = delete;

  FileSizeResult Size() const override {
    FileSizeResult r;
    struct stat st{};
    if (::fstat(fd_, &st) != 0) {
      r.error = ErrorFromErrno(errno);
    } else {
      r.size = static_cast<std::uint64_t>(st.st_size);
    }
    return r;
  }
  // Loops because pread may return fewer bytes than asked. It stops at end of file (0). On an
  // error it keeps the bytes read so far, so a short result alone is not an error.
  FileReadResult Read(std::uint64_t offset, std::size_t max_bytes) override {
    FileReadResult r;
    r.bytes.resize(max_bytes);
    std::size_t got = 0;
    while (got < max_bytes) {
      const ssize_t n = ::pread(fd_, r.bytes.data() + got, max_bytes - got,
                                static_cast<off_t>(offset + got));
      if (n < 0) {
        r.error = ErrorFromErrno(errno);
        break;
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    r.bytes.resize(got);
    return r;
  }
  FileResult SetSize(std::uint64_t size) override {
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? FileResult{} : Failed();
  }
  FileWriteResult Write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    FileWriteResult r;
    // A pwrite that writes zero bytes ends the loop without an error, leaving written short.
    while (r.written < bytes.size()) {
      const ssize_t n = ::pwrite(fd_, bytes.data() + r.written, bytes.size() - r.written,
                                 static_cast<off_t>(offset + r.written));
      if (n <= 0) {
        if (n < 0) r.error = ErrorFromErrno(errno);
        break;
      }
      r.written += static_cast<std::size_t>(n);
    }
    return r;
  }
  FileResult Flush() override { return ::fsync(fd_) == 0 ? FileResult{} : Failed(); }

 private:
  int fd_;
};

FileOpenResult Open(PathForm form, const std::wstring& path, int flags) {
  FileOpenResult r;
  const auto p = UnixPath(form, path);
  if (!p) {
    // 3 is the code every unmappable path gets in this file.
    r.error = 3;
    return r;
  }
  // The 0666 mode applies only when O_CREAT creates the file, and the umask trims it.
  const int fd = ::open(p->c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    r.error = ErrorFromErrno(errno);
    return r;
  }
  r.file = std::make_unique<LinuxOpenFile>(fd);
  return r;
}

}  // namespace

std::wstring WindowsPathOf(const std::string& unix_path) {
  // Example: /home/a becomes Z:\home\a, a form UnixPath reads back under WineDriveZ.
  std::wstring path = L"Z:" + FromUtf8(unix_path);
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

bool LinuxFileSystem::FileExists(const std::wstring& path) const { return IsKind(form_, path, S_IFREG); }

bool LinuxFileSystem::DirectoryExists(const std::wstring& path) const { return IsKind(form_, path, S_IFDIR); }

std::vector<std::wstring> LinuxFileSystem::ListFiles(const std::wstring& pattern) const {
  std::vector<std::wstring> names;
  // The folder part keeps its separator, so folder_part + name is a full path for the file check.
  // A pattern with no folder lists nothing.
  const std::wstring folder_part = FolderWithSeparatorOf(pattern, kSlashes);
  if (folder_part.empty()) return names;
  const auto folder = UnixPath(form_, folder_part);
  const std::wstring mask = FileNameOf(pattern, kSlashes);
  if (!folder) return names;
  DIR* dir = ::opendir(folder->c_str());
  if (!dir) return names;
  while (const dirent* e = ::readdir(dir)) {
    const std::wstring name = FromUtf8(e->d_name);
    // Only regular files are listed: ".", ".." and subfolders fail the file check. Each candidate
    // costs one stat.
    if (Matches(mask, 0, name, 0) && FileExists(folder_part + name)) {
      names.push_back(name);
    }
  }
  ::closedir(dir);
  return names;
}

FileReadResult LinuxFileSystem::ReadFile(const std::wstring& path, std::size_t max_bytes) const {
  FileOpenResult opened = Open(form_, path, O_RDONLY);
  if (!opened.ok()) {
    FileReadResult r;
    r.error = opened.error;
    return r;
  }
  const FileSizeResult size = opened.file->Size();
  // Reads from offset 0, at most max_bytes and never more than the file's size.
  return opened.file->Read(0, std::min<std::uint64_t>(size.size, max_bytes));
}

FileOpenResult LinuxFileSystem::OpenForReading(const std::wstring& path) { return Open(form_, path, O_RDONLY); }

FileOpenResult LinuxFileSystem::CreateForWriting(const std::wstring& path, CreateOptions options) {
  // fail_if_exists maps to O_EXCL; otherwise an existing file is truncated. write_through maps to
  // O_SYNC.
  int flags = O_RDWR | O_CREAT | (options.fail_if_exists ? O_EXCL : O_TRUNC);
  if (options.write_through) flags |= O_SYNC;
  return Open(form_, path, flags);
}

FileResult LinuxFileSystem::RemoveFile(const std::wstring& path) {
  const auto p = UnixPath(form_, path);
  if (!p) return {3};
  return ::unlink(p->c_str()) == 0 ? FileResult{} : Failed();
}

FileResult LinuxFileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  const auto f = UnixPath(form_, from);
  const auto t = UnixPath(form_, to);
  if (!f || !t) return {3};
  // rename(2) would replace the target silently, so an existing target is refused with 183 first.
  // MoveReplacing below keeps rename's replacing behaviour.
  if (::access(t->c_str(), F_OK) == 0) return {183};  // ERROR_ALREADY_EXISTS
  return ::rename(f->c_str(), t->c_str()) == 0 ? FileResult{} : Failed();
}

FileResult LinuxFileSystem::MakeDirectory(const std::wstring& path) {
  const auto p = UnixPath(form_, path);
  if (!p) return {3};
  // The 0777 mode is trimmed by the umask.
  return ::mkdir(p->c_str(), 0777) == 0 ? FileResult{} : Failed();
}

FileResult LinuxFileSystem::MoveReplacing(const std::wstring& from, const std::wstring& to) {
  const auto f = UnixPath(form_, from);
  const auto t = UnixPath(form_, to);
  if (!f || !t) return {3};
  return ::rename(f->c_str(), t->c_str()) == 0 ? FileResult{} : Failed();
}

FileResult LinuxFileSystem::CopyToNew(const std::wstring& from, const std::wstring& to) {
  FileOpenResult source = Open(form_, from, O_RDONLY);
  if (!source.ok()) return {source.error};
  // O_EXCL makes an existing target fail. The source is then read into memory whole and written in
  // one call.
  FileOpenResult target = Open(form_, to, O_RDWR | O_CREAT | O_EXCL);
  if (!target.ok()) return {target.error};
  const FileSizeResult size = source.file->Size();
  const FileReadResult read = source.file->Read(0, static_cast<std::size_t>(size.size));
  if (!read.ok()) return {read.error};
  const FileWriteResult written = target.file->Write(0, read.bytes);
  if (!written.ok()) return {written.error};
  // The target is closed before its attributes are copied. Only the read-only bit carries over,
  // through SetAttributes.
  target.file.reset();
  return SetAttributes(to, GetAttributes(from).attributes);
}

FileAttributesResult LinuxFileSystem::GetAttributes(const std::wstring& path) const {
  FileAttributesResult r;
  const auto p = UnixPath(form_, path);
  struct stat st{};
  if (!p || ::stat(p->c_str(), &st) != 0) {
    r.error = p ? ErrorFromErrno(errno) : 3;
    return r;
  }
  constexpr std::uint32_t kDirectory = 0x10;
  constexpr std::uint32_t kArchive = 0x20;
  // A folder gives 0x10 and anything else 0x20. A missing owner-write bit adds read-only.
  r.attributes = S_ISDIR(st.st_mode) ? kDirectory : kArchive;
  if ((st.st_mode & S_IWUSR) == 0) r.attributes |= kFileAttributeReadOnly;
  return r;
}

FileResult LinuxFileSystem::SetAttributes(const std::wstring& path, std::uint32_t attributes) {
  const auto p = UnixPath(form_, path);
  struct stat st{};
  if (!p || ::stat(p->c_str(), &st) != 0) return p ? Failed() : FileResult{3};
  // Setting read-only clears every write bit; clearing it sets only the owner's. Example: 0664
  // made read-only becomes 0444, and back it becomes 0644.
  mode_t mode = st.st_mode & 07777;
  if (attributes & kFileAttributeReadOnly) {
    mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
  } else {
    mode |= S_IWUSR;
  }
  return ::chmod(p->c_str(), mode) == 0 ? FileResult{} : Failed();
}

}  // namespace kelvane::linux_host
