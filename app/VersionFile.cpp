#include "app/VersionFile.h"

#include "app/App.h"
#include "core/Files.h"

namespace {
// A version text is a few characters; anything longer is not a version file.
constexpr std::size_t c_max_version_file = 4096;
}  // namespace

CVersionFile::CVersionFile(const std::filesystem::path& folder) : m_path(folder / "version.txt") {}

void CVersionFile::Load() {
  std::string text;
  if (files::ReadAll(m_path, text, c_max_version_file)) m_version = CVersion(text);
}

bool CVersionFile::Save() const {
  return files::WriteAtomic(m_path, CApp::GetVersion().GetString(), "VersionFile");
}

bool CVersionFile::OutOfDate() {
  Load();
  return CApp::GetVersion() > m_version;
}
