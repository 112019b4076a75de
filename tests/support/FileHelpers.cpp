#include "tests/support/FileHelpers.h"

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace support {

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

fs::path MakeLibrary(const fs::path& root, const std::string& name, const std::string& text,
                     const std::vector<std::string>& files) {
  const fs::path folder = root / name;
  fs::create_directories(folder);
  if (!text.empty()) WriteFile(folder / "library.txt", text);
  for (const auto& file : files) WriteFile(folder / file, "");
  return folder;
}

}  // namespace support
