#include "personality/BaseGobo.h"

#include <algorithm>
#include <fstream>

#include "app/App.h"
#include "core/AsciiCase.h"
#include "core/Files.h"
#include "core/TextHelpers.h"

namespace tvar {

bool OrlamoStlSortPathLT(const std::filesystem::path& a, const std::filesystem::path& b) {
  return CompareIgnoringCase(a.native(), b.native()) < 0;
}

}  // namespace tvar

std::string CBaseGobo::GetLabel() const {
  const std::string name = m_path.filename().string();
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

COrlamoImage CBaseGobo::GetImage() {
  std::lock_guard<std::mutex> guard(m_image_mutex);
  if (!m_loaded) LoadLocked();
  return m_image;
}

void CBaseGobo::Load() {
  std::lock_guard<std::mutex> guard(m_image_mutex);
  LoadLocked();
}

bool CBaseGobo::GetLoaded() const {
  std::lock_guard<std::mutex> guard(m_image_mutex);
  return m_loaded;
}

void CBaseGobo::LoadLocked() {
  m_loaded = true;
  if (!m_image.Load(m_path)) CApp::Log("GoboLibrary", "Could not load the gobo picture \"" + m_path.string() + "\".", 1);
}

bool CBaseGoboLibrary::ReadLibraryText(const std::filesystem::path& folder, std::vector<std::string>& lines) {
  lines.clear();
  const std::filesystem::path file = folder / "library.txt";
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (error || !std::filesystem::exists(status)) return false;
  // A folder, pipe or device of that name counts as an unreadable file; opening a pipe could block.
  if (!std::filesystem::is_regular_file(status)) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;
  std::string bytes(c_max_library_text, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  std::size_t start = 0;
  while (start < bytes.size() && lines.size() < 2) {
    auto end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    if (end > start) {
      std::string line = bytes.substr(start, end - start);
      FilterLastCompoundFromString(line);
      lines.push_back(line);
    }
    start = end + 1;
  }
  return true;
}

std::vector<std::filesystem::path> CBaseGoboLibrary::ListImages(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> images;
  for (const char* pattern : {"*.bmp", "*.gif", "*.jpg"}) tvar::GetFilenames(folder, pattern, images, true);
  return images;
}

std::filesystem::path CBaseGoboManager::GetRootPath() {
  return std::filesystem::path(CApp::GetPathResourcesShared()) / "glyphs" / "gobo";
}

std::vector<std::filesystem::path> CBaseGoboManager::ListLibraries(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> entries;
  tvar::GetFilenames(root, "*.*", entries, false);
  std::sort(entries.begin(), entries.end(), tvar::OrlamoStlSortPathLT);
  return entries;
}

void CBaseGoboManager::SplitTag(const std::string& tag, std::string& prefix, std::string& label) {
  const auto underscore = tag.find('_');
  if (underscore == std::string::npos) {
    prefix.clear();
    label = tag;
    return;
  }
  prefix = tag.substr(0, underscore + 1);
  label = tag.substr(underscore + 1);
}
