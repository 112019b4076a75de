// The real program, started as a user starts it (through a link, from PATH, twice at once) on a
// fresh home under the dummy drivers, and ended as a desktop ends it (SIGTERM, SIGHUP, SIGKILL).
// Every wait is for a condition, with a limit generous enough for a busy machine.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/Files.h"
#include "tests/support/FileHelpers.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr int c_limit_ms = 60000;

bool WaitFor(const std::function<bool()>& done, int limit_ms = c_limit_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::size_t CountFiles(const fs::path& folder, const std::string& extension) {
  std::size_t count = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && entry.path().extension() == extension) ++count;
  return count;
}

// One start of the program: its own output file, its exit status once it has ended.
class Program {
 public:
  // Runs `command` through the shell (so PATH is searched as a user's shell does) with HOME set.
  Program(const std::string& command, const fs::path& home, const std::string& path_variable = "/usr/bin:/bin")
      : m_output(home / ("output-" + std::to_string(++i_count) + ".txt")) {
    const std::vector<std::string> env = {"HOME=" + home.string(), "PATH=" + path_variable,
                                          "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                          // A refused local port: the update check fails at once.
                                          "BRAKFELD_UPDATE_URL=http://127.0.0.1:9/versions.txt"};
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const std::string script = "exec " + command;
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    const int out = ::open(m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
      ::execve("/bin/sh", const_cast<char**>(argv), envp.data());
      ::_exit(127);
    }
    ::close(out);
  }
  ~Program() {
    if (Running()) {
      ::kill(m_pid, SIGKILL);
      Ended();
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool Running() {
    Ended();
    return m_pid > 0 && !m_ended;
  }
  // Whether it has ended (reaped without waiting).
  bool Ended() {
    if (m_pid <= 0 || m_ended) return true;
    if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_ended = true;
    return m_ended;
  }
  bool WaitForEnd() { return WaitFor([this] { return Ended(); }); }
  void Signal(int signal) { ::kill(m_pid, signal); }
  // The exit status of a normal end, -1 for a kill.
  int Status() const { return m_ended && WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1; }
  std::string Output() const {
    std::string text;
    files::ReadAll(m_output, text);
    return text;
  }

 private:
  static inline int i_count = 0;
  fs::path m_output;
  pid_t m_pid = -1;
  int m_status = 0;
  bool m_ended = false;
};

class ProgramTest : public testing::Test {
 protected:
  fs::path Data() const { return m_home.Path() / "Orlamo Handelwerks" / "Brakfeld"; }
  fs::path Common() const { return m_home.Path() / "Orlamo Handelwerks" / "Common"; }
  // Every log file's text, one entry per file name.
  std::vector<std::pair<std::string, std::string>> Logs() const {
    std::vector<std::pair<std::string, std::string>> logs;
    std::error_code error;
    if (!fs::is_directory(Data() / "Logs", error)) return logs;
    for (const std::string& name : support::FileNames(Data() / "Logs")) {
      std::string text;
      files::ReadAll(Data() / "Logs" / name, text);
      logs.emplace_back(name, text);
    }
    return logs;
  }
  bool Logged(const std::string& text) const {
    for (const auto& [name, content] : Logs())
      if (content.find(text) != std::string::npos) return true;
    return false;
  }
  // Start-up is over once the engine has read the library's manufacturers.
  bool WaitUntilStarted() {
    return WaitFor([this] { return Logged("Manufacturer(s) found"); });
  }
  // Languages and personalities copied whole from the shipped files, colours not empty, each with
  // its version record.
  void ExpectCompleteFactoryCopies() const {
    const fs::path resources = fs::path(BRAKFELD_SOURCE_DIR) / "resources";
    EXPECT_EQ(CountFiles(Common() / "Languages" / "Factory", ".xml"), CountFiles(resources / "languages", ".xml"));
    EXPECT_EQ(CountFiles(Common() / "Personalities" / "Factory", ".xml"),
              CountFiles(resources / "personalities", ".xml"));
    EXPECT_FALSE(support::FileNames(Common() / "Colours" / "Factory").empty());
    for (const char* library : {"Languages", "Personalities", "Colours"}) {
      std::string version;
      EXPECT_TRUE(files::ReadAll(Common() / library / "version.txt", version) && !version.empty()) << library;
    }
  }

  support::TempDir m_home{"program-home"};
};

TEST_F(ProgramTest, StartedThroughALinkOrFromPathItFindsItsResources) {
  const std::string program = BRAKFELD_PROGRAM;
  const std::string folder = fs::canonical(fs::path(program).parent_path()).string();
  support::TempDir links("links");
  fs::create_symlink(program, links.Path() / "brakfeld");
  struct Case {
    const char* name;
    std::string command;
    std::string path_variable;
  };
  const Case cases[] = {{"through a link", (links.Path() / "brakfeld").string(), "/usr/bin:/bin"},
                        {"from PATH", "brakfeld", links.Path().string() + ":/usr/bin:/bin"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(m_home.Path() / "Orlamo Handelwerks");
    Program run(c.command, m_home.Path(), c.path_variable);
    ASSERT_TRUE(WaitUntilStarted()) << run.Output();
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.Status(), 0) << run.Output();
    EXPECT_TRUE(Logged("[App] Binary path: " + folder + "\n"));
    ExpectCompleteFactoryCopies();
  }
}

TEST_F(ProgramTest, ASecondInstanceOnTheSameHomeChangesNothingAndSaysSo) {
  Program first(BRAKFELD_PROGRAM, m_home.Path());
  Program second(BRAKFELD_PROGRAM, m_home.Path());
  // Started together: whichever comes second is refused at once.
  ASSERT_TRUE(WaitFor([&] { return first.Ended() || second.Ended(); }));
  Program& refused = first.Ended() ? first : second;
  Program& running = first.Ended() ? second : first;
  EXPECT_NE(refused.Status(), 0);
  EXPECT_NE(refused.Output().find("Another instance is already running on " + Data().string()), std::string::npos)
      << refused.Output();
  ASSERT_TRUE(WaitUntilStarted()) << running.Output();
  running.Signal(SIGTERM);
  ASSERT_TRUE(running.WaitForEnd());
  EXPECT_EQ(running.Status(), 0) << running.Output();
  ExpectCompleteFactoryCopies();
  // One log each: the refused start's holds its message and nothing of the running program.
  const auto logs = Logs();
  ASSERT_EQ(logs.size(), 2u);
  int refusals = 0;
  for (const auto& [name, text] : logs) {
    SCOPED_TRACE(name);
    const bool refusal = text.find("Another instance is already running") != std::string::npos;
    refusals += refusal;
    EXPECT_EQ(text.find("Manufacturer(s) found") != std::string::npos, !refusal);
    EXPECT_NE(text.find("[Logger] Close"), std::string::npos);
  }
  EXPECT_EQ(refusals, 1);
}

TEST_F(ProgramTest, WhatWasLoggedSurvivesAKill) {
  Program run(BRAKFELD_PROGRAM, m_home.Path());
  // On disk while the program runs, not only at its end.
  ASSERT_TRUE(WaitFor([this] { return Logged("[App] Platform: "); })) << run.Output();
  run.Signal(SIGKILL);
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.Status(), -1);
  EXPECT_TRUE(Logged("[Logger] Open"));
  EXPECT_TRUE(Logged("[App] Platform: "));
}

TEST_F(ProgramTest, AClosedTerminalEndsItLikeSigterm) {
  Program run(BRAKFELD_PROGRAM, m_home.Path());
  ASSERT_TRUE(WaitUntilStarted()) << run.Output();
  run.Signal(SIGHUP);
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.Status(), 0) << run.Output();
  EXPECT_TRUE(fs::is_regular_file(Data() / "options.xml"));
  EXPECT_TRUE(Logged("[Logger] Close"));
}

}  // namespace
