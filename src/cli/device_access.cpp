/*
 * Checks before a Start that each file QEMU will open can be opened with the same read or
 * read-write flags. A refusal becomes a message giving the errno text and one likely cause: the
 * immutable attribute, missing rights to a raw drive with the group that owns it, ordinary
 * permissions, or a read-only file system. The open goes through the given OpenFile, so a test can
 * supply the errno, while the follow-up probes (ioctl, stat) look at the real file.
 */
#include "cli/device_access.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/unique_fd.h"

namespace kelvane::cli {
namespace {

// The file has the immutable attribute (chattr +i), which root cannot write through either.
bool Immutable(const std::string& path) {
  const linux_host::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  int flags = 0;
  // A file that cannot be opened, or a file system that refuses the flags ioctl, counts as not
  // immutable.
  return fd && ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0;
}

// The name of the group that owns `path`; empty when unknown.
std::string OwningGroup(const std::string& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return {};
  const group* g = ::getgrgid(st.st_gid);
  // A group missing from the group database is named by its number.
  return g ? g->gr_name : std::to_string(st.st_gid);
}

}  // namespace

int OpenAndClose(const std::string& path, int flags) {
  const linux_host::UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC));
  return fd ? 0 : errno;
}

std::optional<std::string> OpenRefusal(const LineFile& file, const OpenFile& open) {
  const int error = open(file.path, file.write ? O_RDWR : O_RDONLY);
  if (error == 0) return std::nullopt;
  std::string text = "cannot open " + file.what + " (" + file.path + ") for " +
                     (file.write ? "reading and writing" : "reading") + ": " + std::strerror(error) + ".";
  // The immutable case is probed only for a written file, and it wins over every errno below.
  if (file.write && Immutable(file.path)) {
    text += " The file is immutable (lsattr shows \"i\"), which root cannot write either; \"chattr -i " + file.path +
            "\" (as root) makes it writable again.";
  } else if (error == EACCES && file.drive) {
    const std::string group = OwningGroup(file.path);
    // When the group is unknown, "disk" is the group suggested to join.
    text += " Raw access to a drive needs root (sudo kelvane start ...) or membership in the group that owns " +
            file.path + (group.empty() ? std::string() : " (\"" + group + "\")") +
            ": sudo adduser $USER " + (group.empty() ? std::string("disk") : group) + ", then log in again.";
  } else if (error == EACCES) {
    text += " Its owner and permissions (ls -l) do not let you " + std::string(file.write ? "write" : "read") +
            " it.";
  } else if (error == EROFS) {
    text += " It lies on a read-only file system, or the drive is write-protected.";
  }
  return text + " Nothing was unmounted and QEMU was not started.";
}

}  // namespace kelvane::cli
