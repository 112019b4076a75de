/*
 * Takes a folder's write permission away for an object's lifetime and gives the old permissions
 * back at the end. The constructor narrows the permissions, adds the immutable flag when run as
 * root, then tries to create a file to learn whether changes are really refused.
 */
#include "tests/support/ReadOnlyFolder.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace support {

namespace fs = std::filesystem;

namespace {

// Sets or clears the immutable flag; false when the file system or the process cannot.
bool SetImmutable(const fs::path& folder, bool on) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // Starting from the flags just read keeps the folder's other attributes as they were.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const fs::path& folder) : m_folder(folder), m_perms(fs::status(folder).permissions()) {
  std::error_code error;
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                  error);
  if (::geteuid() == 0) m_immutable = SetImmutable(folder, true);
  const fs::path probe = folder / ".probe";
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  m_holds = fd < 0;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
}

ReadOnlyFolder::~ReadOnlyFolder() {
  // The flag goes first: while it is set, even root cannot change the folder's permissions.
  if (m_immutable) SetImmutable(m_folder, false);
  std::error_code error;
  fs::permissions(m_folder, m_perms, error);
}

}  // namespace support
