#pragma once
// The shipped personality files that the whole-library tests read: every one, or under a sanitizer
// (BRAKFELD_SANITIZED) a fixed sample, since the sanitizers look for memory and thread faults,
// which any library shows, not for coverage of the data, and make each file many times slower.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace support {

inline std::filesystem::path ShippedPersonalitiesFolder() {
  return std::filesystem::path(BRAKFELD_SOURCE_DIR) / "resources" / "personalities";
}

// In name order. The sample, every eighth file from the sixth, holds a manufacturer with every
// kind of object (model-level subs, slots with colours, parts of many ranges) as its largest.
inline std::vector<std::filesystem::path> ShippedPersonalities() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedPersonalitiesFolder()))
    if (entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
#ifdef BRAKFELD_SANITIZED
  std::vector<std::filesystem::path> sample;
  for (std::size_t i = 5; i < files.size(); i += 8) sample.push_back(files[i]);
  return sample;
#else
  return files;
#endif
}

}  // namespace support
