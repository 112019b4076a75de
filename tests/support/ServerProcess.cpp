/*
 * Starts a program with its standard output on a pipe and reads that pipe until the first newline
 * or a deadline. A complete line leaves the child running for the destructor to end and reap;
 * otherwise the constructor kills and reaps it itself.
 */
#include "tests/support/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace support {

ServerProcess::ServerProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                             int timeout_ms) {
  int fds[2];
  // Both pipe ends close on exec; the copy that dup2 puts on standard output does not, so the
  // program keeps just that one.
  if (argv.empty() || ::pipe2(fds, O_CLOEXEC) != 0) return;
  // Everything the child needs is built before fork: only async-signal-safe calls follow it.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));  // first wins
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  m_pid = pid;
  m_out = fds[0];
  // One deadline covers the whole line: with 10000 ms and a byte after 4000, the next poll waits
  // at most 6000.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{m_out, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char c;
    // End of file lands here too, so a failed exec shows without waiting for the deadline.
    if (::read(m_out, &c, 1) != 1) break;
    if (c == '\n') return;
    m_first_line += c;
  }
  // No first line: the program did not start as expected.
  ::kill(m_pid, SIGKILL);
  ::waitpid(m_pid, nullptr, 0);
  // Makes Running() false and keeps the destructor from signalling a process already reaped.
  m_pid = -1;
}

ServerProcess::~ServerProcess() {
  if (m_pid > 0) {
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
  }
  if (m_out >= 0) ::close(m_out);
}

int ServerProcess::NumberAfter(const std::string& word) const {
  std::size_t at = m_first_line.find(word);
  if (at == std::string::npos) return 0;
  return std::atoi(m_first_line.c_str() + at + word.size());
}

}  // namespace support
