#pragma once
// Listing helper shared by the managers that read resource folders.
#include <filesystem>
#include <string>
#include <vector>

namespace ui_detail {

// Names of the sub-folders of a folder, sorted; empty when it cannot be read.
std::vector<std::string> SubFolders(const std::filesystem::path& folder);

}  // namespace ui_detail
