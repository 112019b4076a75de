/*
 * Installs shipped files into a library's folder by building the whole set in "Factory.staging"
 * first, so a copy that fails half-way leaves the live "Factory" folder untouched.
 * RefreshFactoryCopy treats one failed copy, flush or swap as a failed refresh and clears the
 * staging folder again. RestoreFactoryFile is the small repair path: it rewrites a single file and
 * leaves the version record alone.
 */
#include "app/FactoryCopy.h"

#include <system_error>

#include "app/App.h"
#include "app/VersionFile.h"
#include "core/Files.h"

namespace fs = std::filesystem;

namespace factory {

namespace {

bool EnsureFolder(const fs::path& folder, const std::string& log_source, const std::string& create_failed) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  if (ec) CApp::Log(log_source, create_failed + folder.string(), 1);
  return !ec;
}

}  // namespace

bool RefreshFactoryCopy(const fs::path& folder, const fs::path& shipped, const std::vector<fs::path>& sources,
                        const CVersionFile& version_file, const std::string& log_source, std::size_t max_file,
                        const std::string& create_failed) {
  const fs::path factory = folder / "Factory";
  const fs::path staging = folder / "Factory.staging";
  const bool have_folder = EnsureFolder(folder, log_source, create_failed);
  // The result is ignored: a missing "User" folder is logged but does not stop the refresh. Made
  // before the check for sources, it appears even when nothing was shipped.
  EnsureFolder(folder / "User", log_source, create_failed);
  if (!have_folder) return false;
  // A program started without its resources beside it must not record an empty copy as current.
  if (sources.empty()) {
    CApp::Log(log_source, "No shipped files in " + shipped.string() + "; the factory copy is left as it was", 1);
    return false;
  }
  std::error_code ec;
  // Leftovers of an interrupted run must go, or the exists test below would take them for
  // duplicates and fail the refresh.
  fs::remove_all(staging, ec);
  if (!EnsureFolder(staging, log_source, create_failed)) return false;
  bool complete = true;
  for (const fs::path& source : sources) {
    std::string content;
    const fs::path target = staging / source.filename();
    // Sources are flattened to their file names, so a/x.xml and b/x.xml collide and fail the
    // refresh. The loop goes on after a failure, so each bad file gets its log line.
    if (fs::exists(target, ec) || !files::ReadAll(source, content, max_file) ||
        !files::WriteNew(target, content, log_source)) {
      CApp::Log(log_source, "Failed to copy file: " + source.string(), 1);
      complete = false;
    }
  }
  // The staging folder is read by nobody until it is swapped in, so its files are flushed once.
  if (complete && !files::SyncFolderFiles(staging)) {
    CApp::Log(log_source, "Could not flush " + staging.string() + " to disk", 1);
    complete = false;
  }
  if (complete && !files::ReplaceFolder(staging, factory, ec)) {
    CApp::Log(log_source, "Could not replace " + factory.string() + ": " + ec.message(), 1);
    complete = false;
  }
  if (!complete) {
    fs::remove_all(staging, ec);
    return false;
  }
  return version_file.Save();
}

bool RestoreFactoryFile(const fs::path& broken, const fs::path& shipped, const std::string& log_source,
                        std::size_t max_file) {
  const fs::path source = shipped / broken.filename();
  std::string content;
  std::error_code ec;
  if (!fs::is_regular_file(source, ec) || !files::ReadAll(source, content, max_file)) return false;
  if (!files::WriteAtomic(broken, content, log_source)) return false;
  CApp::Log(log_source, "Restored " + broken.string() + " from " + source.string(), 1);
  return true;
}

}  // namespace factory
