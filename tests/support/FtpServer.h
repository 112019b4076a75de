#pragma once
// A loopback FTP server for upload tests: a user and password made for the test, serving a
// temporary folder. Needs BRAKFELD_SOURCE_DIR.
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"

namespace support {

inline std::string RandomText(std::size_t length) {
  static std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> letter(0, 25);
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + letter(generator));
  return text;
}

// Debian's interpreter, which has pyftpdlib; the pyenv shim on PATH picks it only through PYENV_VERSION.
inline std::string SystemPython() {
  return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

class FtpServer {
 public:
  explicit FtpServer(const std::string& permissions = "elradfmw")
      : m_user(RandomText(8)),
        m_password(RandomText(16)),
        m_process({SystemPython(), std::string(BRAKFELD_SOURCE_DIR) + "/tests/support/ftpd.py", m_root.Path().string(),
                   m_user, m_password, permissions},
                  {"PYENV_VERSION=system"}, 30000) {}

  bool Running() const { return m_process.Running(); }
  int Port() const { return std::atoi(m_process.FirstLine().c_str()); }
  std::string Url(const std::string& password) const {
    return "ftp://" + m_user + ":" + password + "@127.0.0.1:" + std::to_string(Port()) + "/";
  }
  std::string Url() const { return Url(m_password); }
  const std::filesystem::path& Root() const { return m_root.Path(); }

 private:
  TempDir m_root{"ftproot"};
  std::string m_user;
  std::string m_password;
  ServerProcess m_process;
};

}  // namespace support
