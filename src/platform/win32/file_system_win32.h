/*
 * Declares the Windows version of FileSystem, which works on wide-string paths. It overrides the
 * base's file, directory and attribute operations.
 */
#pragma once
#include "platform/file_system.h"

namespace kelvane::win32 {

class Win32FileSystem : public FileSystem {
 public:
  bool FileExists(const std::wstring& path) const override;
  bool DirectoryExists(const std::wstring& path) const override;
  std::vector<std::wstring> ListFiles(const std::wstring& pattern) const override;
  FileReadResult ReadFile(const std::wstring& path, std::size_t max_bytes) const override;
  FileReadResult ReadSharedFile(const std::wstring& path, std::size_t max_bytes) const override;
  FileOpenResult OpenForReading(const std::wstring& path) override;
  using FileSystem::CreateForWriting;
  // Overriding only this overload would hide the base's other CreateForWriting overloads. The
  // using-declaration above keeps them callable through Win32FileSystem.
  FileOpenResult CreateForWriting(const std::wstring& path, CreateOptions options) override;
  FileResult RemoveFile(const std::wstring& path) override;
  FileResult RenameFile(const std::wstring& from, const std::wstring& to) override;
  FileResult MakeDirectory(const std::wstring& path) override;
  FileResult MoveReplacing(const std::wstring& from, const std::wstring& to) override;
  FileResult CopyToNew(const std::wstring& from, const std::wstring& to) override;
  FileAttributesResult GetAttributes(const std::wstring& path) const override;
  FileResult SetAttributes(const std::wstring& path, std::uint32_t attributes) override;
};

}  // namespace kelvane::win32
