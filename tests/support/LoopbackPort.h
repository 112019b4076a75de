#pragma once
// A loopback TCP port held for a test's life, so that no other program (a server another test
// starts meanwhile) can take it. Bound only, it refuses every connection at once; listening, it
// takes connections into its backlog and never answers them.
//
//   support::LoopbackPort closed;          // nothing listening there
//   support::LoopbackPort silent(true);    // a server that never answers
//   "ftp://a:b@127.0.0.1:" + std::to_string(closed.Number()) + "/"
//
// Header-only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace support {

class LoopbackPort {
 public:
  explicit LoopbackPort(bool listening = false) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    if (listening && ::listen(m_fd, 4) != 0) return;
    m_number = ntohs(address.sin_port);
  }
  ~LoopbackPort() {
    if (m_fd >= 0) ::close(m_fd);
  }
  LoopbackPort(const LoopbackPort&) = delete;
  LoopbackPort& operator=(const LoopbackPort&) = delete;

  // The port; 0 when none could be had.
  int Number() const { return m_number; }

 private:
  int m_fd;
  int m_number = 0;
};

}  // namespace support
