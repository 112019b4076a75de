/*
 * Lists a folder through tvar::GetFilenames and orders the result by file name; SubFolders keeps
 * the directories of such a list, so it keeps the order too.
 */
#include "ui/ResourceFolders.h"

#include <algorithm>
#include <system_error>

#include "core/Files.h"

namespace ui_detail {

std::vector<std::filesystem::path> SortedListing(const std::filesystem::path& folder, const std::string& pattern,
                                                 bool files_only) {
  std::vector<std::filesystem::path> entries;
  tvar::GetFilenames(folder, pattern, entries, files_only);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  return entries;
}

std::vector<std::filesystem::path> SubFolders(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> folders;
  for (const auto& entry : SortedListing(folder, "*", false)) {
    std::error_code error;
    // With the error code, an entry that cannot be examined counts as no folder instead of
    // throwing.
    if (std::filesystem::is_directory(entry, error)) folders.push_back(entry);
  }
  return folders;
}

}  // namespace ui_detail
