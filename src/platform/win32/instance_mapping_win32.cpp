/*
 * Creates or opens a named page-file mapping and reports whether it already existed.
 */
#include "platform/win32/instance_mapping_win32.h"

namespace kelvane::win32 {

MappingOutcome Win32InstanceMapping::Create(const std::string& name) {
  HANDLE h = ::CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, 32, name.c_str());
  // This is read at once because an existing mapping still yields a valid handle, with
  // ERROR_ALREADY_EXISTS set.
  const DWORD error = ::GetLastError();
  if (!h) return MappingOutcome::Failed;
  mapping_.reset(h);
  return error == ERROR_ALREADY_EXISTS ? MappingOutcome::AlreadyExists : MappingOutcome::Created;
}

}  // namespace kelvane::win32
