// Starts each given program ROUNDS times, alternating, with BENCH_T0_NS set to the moment of the
// spawn, reads the "first present X ms" (or "factory rows presented X ms", "parsed in X ms") line
// it prints, and reports the median and the fastest run of each, and each median against the
// first program's.
// Usage: bench_launch ROUNDS PROGRAM...
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

double RunOnce(const std::string& program) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const std::string t0 = "BENCH_T0_NS=" + std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec);
  std::vector<std::string> env_texts{t0};
  for (char** e = environ; *e; ++e) {
    if (std::string(*e).rfind("BENCH_T0_NS=", 0) != 0) env_texts.emplace_back(*e);
  }
  std::vector<char*> env;
  for (auto& text : env_texts) env.push_back(text.data());
  env.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // The milestone each kind of program prints: a window's first present, the program's first
  // present with factory rows, a parse's end.
  for (const std::string marker : {"first present ", "factory rows presented ", "parsed in "}) {
    const size_t at = text.find(marker);
    if (at != std::string::npos) return std::atof(text.c_str() + at + marker.size());
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_launch ROUNDS PROGRAM...\n");
    return 2;
  }
  const int rounds = std::max(1, std::atoi(argv[1]));
  std::vector<std::vector<double>> times(static_cast<size_t>(argc - 2));
  for (int round = 0; round < rounds; ++round) {
    for (int p = 2; p < argc; ++p) {
      const double ms = RunOnce(argv[p]);
      if (ms >= 0) times[static_cast<size_t>(p - 2)].push_back(ms);
    }
  }
  double first_median = 0;
  for (size_t p = 0; p < times.size(); ++p) {
    auto& t = times[p];
    if (t.empty()) {
      std::printf("%-40s no result\n", argv[p + 2]);
      continue;
    }
    std::sort(t.begin(), t.end());
    const double median = t[t.size() / 2];
    if (p == 0) first_median = median;
    std::printf("%-40s runs %zu  median %.1f ms  fastest %.1f ms  median ratio %.2f\n", argv[p + 2], t.size(), median,
                t.front(), first_median > 0 ? median / first_median : 0.0);
  }
  return 0;
}
