#pragma once
// The refresh of a library folder's copy of the shipped files, shared by every library that ships
// factory files (languages, colours, personalities).
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class CVersionFile;

namespace factory {

// Creates `folder` and `folder`/"User" when missing, copies every source file (the shipped files
// found in `shipped`) into a fresh staging folder and swaps it in as `folder`/"Factory" only when
// every copy succeeded; the version record is written last, so a refresh that did not finish is
// tried again at the next start and the old copy stays meanwhile. No sources at all (a missing or
// empty shipped folder) is no refresh either. Messages go to the log under `log_source`. False when
// any step failed.
bool RefreshFactoryCopy(const std::filesystem::path& folder, const std::filesystem::path& shipped,
                        const std::vector<std::filesystem::path>& sources, const CVersionFile& version_file,
                        const std::string& log_source, std::size_t max_file,
                        const std::string& create_failed = "Failed to create directory: ");

// Puts the shipped file of the same name back over `broken`, a file of the factory copy that could
// not be read, with a log line under `log_source`. False when nothing was shipped under that name
// or the copy failed.
bool RestoreFactoryFile(const std::filesystem::path& broken, const std::filesystem::path& shipped,
                        const std::string& log_source, std::size_t max_file);

}  // namespace factory
