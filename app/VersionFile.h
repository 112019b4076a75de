#pragma once
// "version.txt" in a library folder: the program version that last copied the shipped files there.
#include <filesystem>
#include <string>

#include "core/Version.h"

class CVersionFile {
 public:
  explicit CVersionFile(const std::filesystem::path& folder);

  // Reads the stored version; a file that cannot be read leaves it as it was.
  void Load();
  // Writes the program version atomically; false (and nothing changed) when that fails.
  bool Save() const;
  // Load(), then whether the program is newer than the stored version (a missing file is 0.0.0).
  bool OutOfDate();

  CVersion GetVersion() const { return m_version; }
  const std::filesystem::path& GetPath() const { return m_path; }

 private:
  std::filesystem::path m_path;
  CVersion m_version;
};
