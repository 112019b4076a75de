#pragma once
// A helper program (a small server) run for the length of a test: started with a pipe on its
// standard output, its first output line kept, and killed when the object goes.
#include <sys/types.h>

#include <string>
#include <vector>

namespace support {

class ServerProcess {
 public:
  // Starts `argv` (argv[0] searched in PATH) with extra "NAME=value" entries added to its
  // environment and waits up to `timeout_ms` for its first line of standard output.
  ServerProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
                int timeout_ms = 10000);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Running() const { return m_pid > 0; }
  const std::string& FirstLine() const { return m_first_line; }
  // The first number that follows `word` in the first line ("port 8000" gives 8000), or 0.
  int NumberAfter(const std::string& word) const;

 private:
  pid_t m_pid = -1;
  int m_out = -1;
  std::string m_first_line;
};

}  // namespace support
