#include "ui/ResourceFolders.h"

#include <algorithm>
#include <system_error>

#include "core/Files.h"

namespace ui_detail {

std::vector<std::string> SubFolders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> entries;
  tvar::GetFilenames(folder, "*", entries, false);
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    std::error_code error;
    if (std::filesystem::is_directory(entry, error)) names.push_back(entry.filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace ui_detail
