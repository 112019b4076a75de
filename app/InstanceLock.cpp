#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

CInstanceLock::CInstanceLock(const std::filesystem::path& folder) {
  if (folder.empty()) return;
  m_fd = ::open((folder / c_filename).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  // A lock file that cannot be made leaves nothing to guard: the folder cannot be written either.
  if (m_fd < 0) return;
  int result = 0;
  while ((result = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (result == 0) return;
  m_refused = errno == EWOULDBLOCK;
  ::close(m_fd);
  m_fd = -1;
}

CInstanceLock::~CInstanceLock() {
  if (m_fd >= 0) ::close(m_fd);
}
