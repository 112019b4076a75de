#pragma once
// Listing helpers shared by the managers that read resource folders. Listings are sorted by file
// name (byte order), so that every install gives the same order whatever the file system yields:
// a glyph's frames, a page's positions and the order of pages and fonts follow from it.
#include <filesystem>
#include <string>
#include <vector>

namespace ui_detail {

// The entries tvar::GetFilenames lists (pattern and files_only as there), sorted by file name.
std::vector<std::filesystem::path> SortedListing(const std::filesystem::path& folder, const std::string& pattern,
                                                 bool files_only);
// The sub-folders of a folder, sorted by name; empty when it cannot be read.
std::vector<std::filesystem::path> SubFolders(const std::filesystem::path& folder);

}  // namespace ui_detail
