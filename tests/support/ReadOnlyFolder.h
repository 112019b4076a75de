#pragma once
// Makes a folder refuse every change (new, renamed or removed entries) for its lifetime, also for
// root: by its permissions, and by the file system's immutable flag where permissions do not bind.
#include <filesystem>

namespace support {

class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::filesystem::path& folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // Whether a change in the folder is really refused here; a test skips when it is not.
  bool Holds() const { return m_holds; }

 private:
  std::filesystem::path m_folder;
  std::filesystem::perms m_perms;
  bool m_immutable = false;
  bool m_holds = false;
};

}  // namespace support
