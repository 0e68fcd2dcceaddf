#include "platform/linux/linux_error.h"

#include <cerrno>

namespace kelvane::linux_host {
namespace {

struct Equivalent {
  int error;
  std::uint32_t code;
};

// The first row of an errno gives its code; the first row of a code gives its errno back.
constexpr Equivalent kEquivalents[] = {
    {ENOENT, 2},    // ERROR_FILE_NOT_FOUND
    {ENOTDIR, 3},   // ERROR_PATH_NOT_FOUND
    {EACCES, 5},    // ERROR_ACCESS_DENIED
    {EPERM, 5},
    {EROFS, 5},
    {EISDIR, 5},
    {EEXIST, 80},   // ERROR_FILE_EXISTS
    {EINVAL, 87},   // ERROR_INVALID_PARAMETER
    {ENOSPC, 112},  // ERROR_DISK_FULL
};

}  // namespace

std::uint32_t ErrorFromErrno(int error) {
  if (error == 0) return 0;
  for (const Equivalent& e : kEquivalents) {
    if (e.error == error) return e.code;
  }
  return kErrnoCodeFlag | static_cast<std::uint32_t>(error);
}

int ErrnoFromError(std::uint32_t code) {
  if (code & kErrnoCodeFlag) return static_cast<int>(code & ~kErrnoCodeFlag);
  for (const Equivalent& e : kEquivalents) {
    if (e.code == code) return e.error;
  }
  if (code == 183) return EEXIST;  // ERROR_ALREADY_EXISTS
  return 0;
}

}  // namespace kelvane::linux_host
