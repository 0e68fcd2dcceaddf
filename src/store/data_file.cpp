#include "store/data_file.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "store/text_lines.h"

namespace kelvane {
namespace {

// ERROR_DISK_FULL: the text given for a write that reported success but stored less than asked.
constexpr std::uint32_t kShortWriteError = 112;

}  // namespace

DataFileRead ReadDataFile(FileSystem& files, const std::wstring& path) {
  DataFileRead result;
  FileOpenResult opened = files.OpenForReading(path);
  if (!opened.ok()) {
    result.failure = DataFileRead::Failure::Open;
    result.error = opened.error;
    return result;
  }
  const FileSizeResult size = opened.file->Size();
  if (!size.ok()) {
    result.failure = DataFileRead::Failure::Read;
    result.error = size.error;
    return result;
  }
  const std::size_t chars =
      static_cast<std::size_t>(std::min<std::uint64_t>(size.size / 2, kMaxDataFileChars));
  if (chars == 0) return result;
  const FileReadResult read = opened.file->Read(0, chars * 2);
  if (!read.ok()) {
    result.failure = DataFileRead::Failure::Read;
    result.error = read.error;
  }
  result.text = DecodeUtf16Le(read.bytes);
  return result;
}

std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool ForceDirectories(FileSystem& files, const std::wstring& folder) {
  if (folder.empty()) return false;
  std::wstring path = folder;
  while (path.size() > 1 && path.back() == L'\\') path.pop_back();
  if (files.DirectoryExists(path)) return true;
  // Parents first; a drive root ("C:") or a share without its folder ends the climb.
  const std::wstring parent = FolderOf(path);
  if (!parent.empty() && parent != path) ForceDirectories(files, parent);
  files.MakeDirectory(path);
  return files.DirectoryExists(path);
}

DataFileWrite WriteDataFile(FileSystem& files, const std::wstring& path, std::wstring_view text) {
  DataFileWrite result;
  FileOpenResult created = files.CreateForWriting(path);
  if (!created.ok()) {
    result.failure = DataFileWrite::Failure::Create;
    result.error = created.error;
    return result;
  }
  // Encoded without first zeroing the buffer: the text is up to 2 MiB.
  const std::size_t size = text.size() * 2;
  const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
  EncodeUtf16Le(text, buffer.get());
  const std::span<const std::uint8_t> bytes(buffer.get(), size);
  FileResult sized = created.file->SetSize(bytes.size());
  if (!sized.ok()) {
    result.failure = DataFileWrite::Failure::Write;
    result.error = sized.error;
    return result;
  }
  const FileWriteResult written = created.file->Write(0, bytes);
  if (!written.ok() || written.written != bytes.size()) {
    result.failure = DataFileWrite::Failure::Write;
    result.error = written.ok() ? kShortWriteError : written.error;
  }
  return result;
}

}  // namespace kelvane
