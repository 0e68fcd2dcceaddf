/*
 * Keeps files and directories in memory, keyed by an ASCII-lower-cased path with trailing
 * backslashes trimmed, and behaves like the Windows file calls the program uses. Files are shared
 * File objects. Each open Handle counts itself as a reader or writer on its File, and the share
 * checks in the open, remove, rename and copy calls refuse files by those counts. Every API call
 * first goes through Record, which logs "<Call> <path>" and can end the process after a set number
 * of calls. Injected failures are consulted before any other check.
 */
#include "fakes/fake_file_system.h"

#include <algorithm>

namespace kelvane::fakes {
namespace {

// Lower-cases ASCII A–Z only; other characters are left alone.
wchar_t Fold(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c; }

// '*' matches any run, including an empty one: each split of the rest of the name is tried,
// shortest first. '?' matches exactly one character, and letters compare ignoring ASCII case. So
// "*.TXT" matches "a.txt", while "?.txt" does not match ".txt".
bool Matches(const std::wstring& mask, std::size_t m, const std::wstring& name, std::size_t n) {
  while (m < mask.size()) {
    if (mask[m] == L'*') {
      for (std::size_t k = n; k <= name.size(); ++k) {
        if (Matches(mask, m + 1, name, k)) return true;
      }
      return false;
    }
    if (n == name.size()) return false;
    if (mask[m] != L'?' && Fold(mask[m]) != Fold(name[n])) return false;
    ++m;
    ++n;
  }
  return n == name.size();
}

// Returns the text after the last backslash, or the whole path if there is none.
std::wstring NamePart(const std::wstring& path) {
  const auto slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Holds the File by shared_ptr, so its bytes stay reachable even if the tree is removed while
// open. path_ keeps the spelling it was opened with, for logging and for injected errors.
class FakeFileSystem::Handle : public OpenFile {
 public:
  Handle(FakeFileSystem& fs, std::wstring path, std::shared_ptr<File> file, bool writer)
      : fs_(fs), path_(std::move(path)), file_(std::move(file)), writer_(writer) {
    ++fs_.open_handles_;
    (writer_ ? file_->writers : file_->readers)++;
  }
  ~Handle() override {
    --fs_.open_handles_;
    (writer_ ? file_->writers : file_->readers)--;
  }

  // An injected Size error leaves size unset; otherwise the current byte count is returned.
  FileSizeResult Size() const override {
    fs_.Record(std::wstring(L"Size ") + path_);
    FileSizeResult r;
    r.error = fs_.InjectedError(FsCall::Size, path_);
    if (r.ok()) r.size = file_->bytes.size();
    return r;
  }

  // An offset at or past the end yields no bytes and no error. Otherwise up to max_bytes are
  // returned from offset.
  FileReadResult Read(std::uint64_t offset, std::size_t max_bytes) override {
    fs_.Record(L"Read " + path_);
    FileReadResult r;
    r.error = fs_.InjectedError(FsCall::Read, path_);
    if (!r.ok() || offset >= file_->bytes.size()) return r;
    const std::size_t n = std::min<std::uint64_t>(max_bytes, file_->bytes.size() - offset);
    r.bytes.assign(file_->bytes.begin() + offset, file_->bytes.begin() + offset + n);
    return r;
  }

  // A read handle gets access denied before injected errors are consulted. Growing the file fills
  // it with zeros.
  FileResult SetSize(std::uint64_t size) override {
    fs_.Record(L"SetSize " + path_);
    FileResult r;
    r.error = writer_ ? fs_.InjectedError(FsCall::SetSize, path_) : file_errors::kAccessDenied;
    if (r.ok()) file_->bytes.resize(size);
    return r;
  }

  // write_limit_ caps each call, so a short write reports fewer bytes written without an error.
  // Writing past the end zero-fills the gap: offset 10 on a 4-byte file leaves bytes 4–9 zero.
  FileWriteResult Write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    fs_.Record(L"Write " + path_);
    FileWriteResult r;
    r.error = writer_ ? fs_.InjectedError(FsCall::Write, path_) : file_errors::kAccessDenied;
    if (!r.ok()) return r;
    std::size_t n = bytes.size();
    if (fs_.write_limit_) n = std::min(n, *fs_.write_limit_);
    if (file_->bytes.size() < offset + n) file_->bytes.resize(offset + n);
    std::copy(bytes.begin(), bytes.begin() + n, file_->bytes.begin() + offset);
    r.written = n;
    return r;
  }

  // Succeeds for writers unless an error is injected; a read handle gets access denied.
  FileResult Flush() override {
    fs_.Record(L"Flush " + path_);
    FileResult r;
    r.error = writer_ ? fs_.InjectedError(FsCall::Flush, path_) : file_errors::kAccessDenied;
    return r;
  }

 private:
  FakeFileSystem& fs_;
  std::wstring path_;
  std::shared_ptr<File> file_;
  bool writer_;
};

FakeFileSystem::FakeFileSystem() = default;
FakeFileSystem::~FakeFileSystem() = default;

// Trims every trailing backslash but keeps a lone one, then folds case. "C:\Dir\" becomes
// "c:\dir", and "C:\" becomes "c:".
std::wstring FakeFileSystem::Key(const std::wstring& path) {
  std::wstring key = path;
  while (key.size() > 1 && key.back() == L'\\') key.pop_back();
  std::transform(key.begin(), key.end(), key.begin(), Fold);
  return key;
}

// Takes the text before the last backslash, or an empty string when there is none. "c:\dir" gives
// "c:", and "c:" gives "".
std::wstring FakeFileSystem::Parent(const std::wstring& key) {
  const auto slash = key.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : key.substr(0, slash);
}

// Adds the path and each ancestor until it reaches one already known; each stores its own
// spelling. "C:\A\B" on an empty system adds "c:\a\b", "c:\a" and "c:".
void FakeFileSystem::AddDirectory(const std::wstring& path) {
  std::wstring p = path;
  while (p.size() > 1 && p.back() == L'\\') p.pop_back();
  while (!p.empty() && !directories_.count(Key(p))) {
    directories_[Key(p)] = p;
    const auto slash = p.rfind(L'\\');
    if (slash == std::wstring::npos) break;
    p.resize(slash);
  }
}

// Reuses an existing File, so open handles see the new bytes and its attributes are kept; only the
// name and bytes change.
void FakeFileSystem::AddFile(const std::wstring& path, std::vector<std::uint8_t> bytes) {
  const auto slash = path.rfind(L'\\');
  if (slash != std::wstring::npos) AddDirectory(path.substr(0, slash));
  auto& file = files_[Key(path)];
  if (!file) file = std::make_shared<File>();
  file->name = NamePart(path);
  file->bytes = std::move(bytes);
}

// Stores the low 16 bits of each character, low byte first, with no byte-order mark: L"A" becomes
// 0x41 0x00.
void FakeFileSystem::AddTextFile(const std::wstring& path, const std::wstring& text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (wchar_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
  }
  AddFile(path, std::move(bytes));
}

// The appended backslash keeps "c:\ab" from counting as below "c:\a". Handles still open keep
// their File alive.
void FakeFileSystem::RemoveTree(const std::wstring& path) {
  const std::wstring key = Key(path);
  auto below = [&key](const std::wstring& k) {
    return k == key || k.compare(0, key.size() + 1, key + L"\\") == 0;
  };
  std::erase_if(files_, [&](const auto& item) { return below(item.first); });
  std::erase_if(directories_, [&](const auto& item) { return below(item.first); });
}

std::optional<std::uint32_t> FakeFileSystem::Attributes(const std::wstring& path) const {
  const auto it = files_.find(Key(path));
  if (it == files_.end()) return std::nullopt;
  return it->second->attributes;
}

std::optional<std::vector<std::uint8_t>> FakeFileSystem::Contents(const std::wstring& path) const {
  const auto it = files_.find(Key(path));
  if (it == files_.end()) return std::nullopt;
  return it->second->bytes;
}

// Rebuilds characters from byte pairs, low byte first; an odd final byte is dropped.
std::optional<std::wstring> FakeFileSystem::TextContents(const std::wstring& path) const {
  const auto bytes = Contents(path);
  if (!bytes) return std::nullopt;
  std::wstring text;
  for (std::size_t i = 0; i + 1 < bytes->size(); i += 2) {
    text += static_cast<wchar_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
  }
  return text;
}

// An empty path makes the failure apply to every path. InjectedError returns the first matching
// entry, so earlier entries win.
void FakeFileSystem::Fail(FsCall call, std::uint32_t error, const std::wstring& path) {
  failures_.push_back({call, error, path.empty() ? std::wstring() : Key(path)});
}

void FakeFileSystem::ClearFailures() { failures_.clear(); }

// The countdown hits zero on a call, which ends the process and throws before that call is logged.
// With a countdown of 3, the third call throws and two are recorded.
void FakeFileSystem::Record(std::wstring line) const {
  life_->Check();
  if (stop_countdown_ > 0 && --stop_countdown_ == 0) {
    life_->End();
    throw ProcessStopped{};
  }
  calls_.push_back(std::move(line));
}

// The other process's handle counts as a writer: Windows' share rules then refuse everything
// that the fake refuses to a file open for writing.
void FakeFileSystem::Lock(const std::wstring& path) { files_.at(Key(path))->writers++; }

void FakeFileSystem::Unlock(const std::wstring& path) { files_.at(Key(path))->writers--; }

// The trailing space keeps "Read" from counting "ReadFile …" lines.
int FakeFileSystem::CountCalls(const std::wstring& name) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::wstring& c) {
    return c.compare(0, name.size() + 1, name + L" ") == 0;
  }));
}

std::uint32_t FakeFileSystem::InjectedError(FsCall call, const std::wstring& path) const {
  const std::wstring key = Key(path);
  for (const Failure& f : failures_) {
    if (f.call == call && (f.key.empty() || f.key == key)) return f.error;
  }
  return 0;
}

bool FakeFileSystem::FileExists(const std::wstring& path) const {
  return files_.count(Key(path)) != 0;
}

bool FakeFileSystem::DirectoryExists(const std::wstring& path) const {
  return directories_.count(Key(path)) != 0;
}

// Lists only files, not directories, that sit directly in the pattern's folder, and returns their
// stored spelling. The mask is matched against that spelling.
std::vector<std::wstring> FakeFileSystem::ListFiles(const std::wstring& pattern) const {
  const std::wstring folder = Parent(Key(pattern));
  const std::wstring mask = NamePart(pattern);
  std::vector<std::wstring> names;
  for (const auto& [key, file] : files_) {
    if (Parent(key) == folder && Matches(mask, 0, file->name, 0)) names.push_back(file->name);
  }
  return names;
}

// A missing file gives file not found when its folder exists, else path not found. Only writers
// block the read; readers do not. The result is cut to max_bytes.
FileReadResult FakeFileSystem::ReadFile(const std::wstring& path, std::size_t max_bytes) const {
  Record(L"ReadFile " + path);
  FileReadResult r;
  r.error = InjectedError(FsCall::ReadFile, path);
  if (!r.ok()) return r;
  const auto it = files_.find(Key(path));
  if (it == files_.end()) {
    r.error = directories_.count(Parent(Key(path))) ? file_errors::kFileNotFound : file_errors::kPathNotFound;
    return r;
  }
  if (it->second->writers > 0) {
    r.error = file_errors::kSharingViolation;
    return r;
  }
  const auto& bytes = it->second->bytes;
  r.bytes.assign(bytes.begin(), bytes.begin() + std::min(max_bytes, bytes.size()));
  return r;
}

// Same rules as ReadFile. On success, the handle counts as a reader.
FileOpenResult FakeFileSystem::OpenForReading(const std::wstring& path) {
  Record(L"OpenForReading " + path);
  FileOpenResult r;
  r.error = InjectedError(FsCall::OpenForReading, path);
  if (!r.ok()) return r;
  const auto it = files_.find(Key(path));
  if (it == files_.end()) {
    r.error = directories_.count(Parent(Key(path))) ? file_errors::kFileNotFound : file_errors::kPathNotFound;
  } else if (it->second->writers > 0) {
    r.error = file_errors::kSharingViolation;
  } else {
    r.file = std::make_unique<Handle>(*this, path, it->second, false);
  }
  return r;
}

// Checks run in this order: missing folder, path is a directory, fail_if_exists, read-only, then
// open handles. On success the file is emptied and keeps its attributes.
FileOpenResult FakeFileSystem::CreateForWriting(const std::wstring& path, CreateOptions options) {
  Record(L"CreateForWriting " + path);
  FileOpenResult r;
  r.error = InjectedError(FsCall::CreateForWriting, path);
  if (!r.ok()) return r;
  const std::wstring key = Key(path);
  if (!directories_.count(Parent(key))) {
    r.error = file_errors::kPathNotFound;
    return r;
  }
  if (directories_.count(key)) {
    r.error = file_errors::kAccessDenied;
    return r;
  }
  if (const auto existing = files_.find(key); existing != files_.end()) {
    if (options.fail_if_exists) {
      r.error = file_errors::kFileExists;
      return r;
    }
    if (existing->second->attributes & kFileAttributeReadOnly) {
      r.error = file_errors::kAccessDenied;
      return r;
    }
  }
  // A new entry is made here only when the file did not exist, so it cannot have open handles.
  auto& file = files_[key];
  if (!file) {
    file = std::make_shared<File>();
    file->name = NamePart(path);
  } else if (file->readers > 0 || file->writers > 0) {
    r.error = file_errors::kSharingViolation;
    return r;
  }
  file->bytes.clear();
  r.file = std::make_unique<Handle>(*this, path, file, true);
  return r;
}

// Checks run in this order: missing, read-only, then open.
FileResult FakeFileSystem::RemoveFile(const std::wstring& path) {
  Record(L"RemoveFile " + path);
  FileResult r;
  r.error = InjectedError(FsCall::RemoveFile, path);
  if (!r.ok()) return r;
  const auto it = files_.find(Key(path));
  if (it == files_.end()) {
    r.error = file_errors::kFileNotFound;
  } else if (it->second->attributes & kFileAttributeReadOnly) {
    r.error = file_errors::kAccessDenied;
  } else if (it->second->readers > 0 || it->second->writers > 0) {
    r.error = file_errors::kSharingViolation;
  } else {
    files_.erase(it);
  }
  return r;
}

// Injected errors are keyed by the source path. An existing file or directory at the destination
// gives already exists. The same File moves under its new key, keeping bytes and attributes.
FileResult FakeFileSystem::RenameFile(const std::wstring& from, const std::wstring& to) {
  Record(L"RenameFile " + from + L" " + to);
  FileResult r;
  r.error = InjectedError(FsCall::RenameFile, from);
  if (!r.ok()) return r;
  const auto it = files_.find(Key(from));
  const std::wstring to_key = Key(to);
  if (it == files_.end()) {
    r.error = file_errors::kFileNotFound;
  } else if (files_.count(to_key) || directories_.count(to_key)) {
    r.error = file_errors::kAlreadyExists;
  } else if (!directories_.count(Parent(to_key))) {
    r.error = file_errors::kPathNotFound;
  } else if (it->second->readers > 0 || it->second->writers > 0) {
    r.error = file_errors::kSharingViolation;
  } else {
    auto file = it->second;
    files_.erase(it);
    file->name = NamePart(to);
    files_[to_key] = std::move(file);
  }
  return r;
}

// Only one level is made; a missing parent gives path not found. A path with no backslash has no
// parent to check.
FileResult FakeFileSystem::MakeDirectory(const std::wstring& path) {
  Record(L"MakeDirectory " + path);
  FileResult r;
  r.error = InjectedError(FsCall::MakeDirectory, path);
  if (!r.ok()) return r;
  const std::wstring key = Key(path);
  if (directories_.count(key) || files_.count(key)) {
    r.error = file_errors::kAlreadyExists;
  } else if (const std::wstring parent = Parent(key);
             !parent.empty() && !directories_.count(parent)) {
    r.error = file_errors::kPathNotFound;
  } else {
    std::wstring p = path;
    while (p.size() > 1 && p.back() == L'\\') p.pop_back();
    directories_[key] = p;
  }
  return r;
}

// A target that is the source itself is allowed. Renaming "a.txt" to "A.TXT" gives the same key,
// so the entry is erased and put back with the new spelling.
FileResult FakeFileSystem::MoveReplacing(const std::wstring& from, const std::wstring& to) {
  Record(L"MoveReplacing " + from + L" " + to);
  FileResult r;
  r.error = InjectedError(FsCall::MoveReplacing, from);
  if (!r.ok()) return r;
  const auto it = files_.find(Key(from));
  const std::wstring to_key = Key(to);
  const auto target = files_.find(to_key);
  if (it == files_.end()) {
    r.error = file_errors::kFileNotFound;
  } else if (directories_.count(to_key)) {
    r.error = file_errors::kAccessDenied;
  } else if (!directories_.count(Parent(to_key))) {
    r.error = file_errors::kPathNotFound;
  } else if (it->second->readers > 0 || it->second->writers > 0) {
    r.error = file_errors::kSharingViolation;
  } else if (target != files_.end() && target != it &&
             (target->second->readers > 0 || target->second->writers > 0)) {
    r.error = file_errors::kSharingViolation;
  } else if (target != files_.end() && target != it &&
             (target->second->attributes & kFileAttributeReadOnly)) {
    r.error = file_errors::kAccessDenied;
  } else {
    auto file = it->second;
    files_.erase(it);
    file->name = NamePart(to);
    files_[to_key] = std::move(file);
  }
  return r;
}

// Readers of the source are allowed, but writers block the copy. The copy gets the source's bytes
// and attributes and starts with no open handles.
FileResult FakeFileSystem::CopyToNew(const std::wstring& from, const std::wstring& to) {
  Record(L"CopyToNew " + from + L" " + to);
  FileResult r;
  r.error = InjectedError(FsCall::CopyToNew, from);
  if (!r.ok()) return r;
  const auto it = files_.find(Key(from));
  const std::wstring to_key = Key(to);
  if (it == files_.end()) {
    r.error = file_errors::kFileNotFound;
  } else if (files_.count(to_key)) {
    r.error = file_errors::kFileExists;
  } else if (directories_.count(to_key)) {
    r.error = file_errors::kAccessDenied;
  } else if (!directories_.count(Parent(to_key))) {
    r.error = file_errors::kPathNotFound;
  } else if (it->second->writers > 0) {
    r.error = file_errors::kSharingViolation;
  } else if (write_limit_ && *write_limit_ < it->second->bytes.size()) {
    r.error = 112;  // ERROR_DISK_FULL: the copy does not fit where writes are cut short
  } else {
    auto file = std::make_shared<File>(*it->second);
    file->name = NamePart(to);
    file->readers = 0;
    file->writers = 0;
    files_[to_key] = std::move(file);
  }
  return r;
}

// A file answers its attributes and a directory answers 0x10. A missing path gives file not found
// or path not found, depending on whether its folder exists.
FileAttributesResult FakeFileSystem::GetAttributes(const std::wstring& path) const {
  Record(L"GetAttributes " + path);
  FileAttributesResult r;
  r.error = InjectedError(FsCall::GetAttributes, path);
  if (!r.ok()) return r;
  const auto it = files_.find(Key(path));
  if (it != files_.end()) {
    r.attributes = it->second->attributes;
  } else if (directories_.count(Key(path))) {
    r.attributes = 0x10;  // FILE_ATTRIBUTE_DIRECTORY
  } else {
    r.error = directories_.count(Parent(Key(path))) ? file_errors::kFileNotFound
                                                    : file_errors::kPathNotFound;
  }
  return r;
}

// Only files qualify, so a directory gives file not found. Setting 0 stores kFileAttributeNormal.
FileResult FakeFileSystem::SetAttributes(const std::wstring& path, std::uint32_t attributes) {
  Record(L"SetAttributes " + path);
  FileResult r;
  r.error = InjectedError(FsCall::SetAttributes, path);
  if (!r.ok()) return r;
  const auto it = files_.find(Key(path));
  if (it == files_.end()) {
    r.error = file_errors::kFileNotFound;
  } else {
    it->second->attributes = attributes == 0 ? kFileAttributeNormal : attributes;
  }
  return r;
}

}  // namespace kelvane::fakes
