// The least program that reads what the start-up's manufacturer list reads: a pugixml parse of
// every manufacturer file of the shipped library (the factory copy holds the same bytes), one
// after the other, as the engine does. The second yardstick of the start-up benchmark.
// Prints the milliseconds from BENCH_T0_NS (CLOCK_MONOTONIC, set by the launcher) to the end.
// Usage: bench_startup_parse [FOLDER] (default: "personalities" beside the executable)
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "bench/LaunchClock.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  std::error_code error;
  const fs::path folder =
      argc > 1 ? fs::path(argv[1]) : fs::read_symlink("/proc/self/exe", error).parent_path() / "personalities";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::size_t manufacturers = 0;
  for (const fs::path& file : files) {
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str())) return 1;
    for (pugi::xml_node m : doc.child("personalities").children()) manufacturers += m.attribute("label") ? 1 : 0;
  }
  if (files.empty()) return 1;
  std::printf("parsed in %.1f ms (%zu files, %zu manufacturers)\n", MillisecondsSinceLaunch(), files.size(),
              manufacturers);
  return 0;
}
