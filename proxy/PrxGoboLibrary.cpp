/*
 * Reads one folder into a list of gobos and finds them by position, label or tag. The constructor
 * sets the folder and then loads it; a later Load replaces all gobos, so pointers taken earlier
 * become invalid. A tag is the library prefix followed by the gobo's label.
 */
#include "proxy/PrxGoboLibrary.h"

#include <algorithm>

#include "core/AsciiCase.h"
#include "proxy/PrxGoboManager.h"

std::string CPrxGobo::GetTag() const {
  return m_library ? ToUpperAscii(m_library->GetPrefix() + GetLabel()) : std::string();
}

int32_t CPrxGobo::GetIndex() const { return m_library ? m_library->IndexOf(this) : -1; }

CPrxGoboLibrary::CPrxGoboLibrary(CPrxGoboManager* manager, const std::filesystem::path& folder)
    : m_manager(manager) {
  SetPath(folder);
  Load();
}

CPrxGoboLibrary::~CPrxGoboLibrary() { Clear(); }

void CPrxGoboLibrary::Clear() {
  while (!m_gobos.empty()) m_gobos.pop_back();
}

void CPrxGoboLibrary::Load() {
  // Without a folder the present gobos are kept, whereas a folder whose text cannot be read leaves
  // the library empty, because Clear has run by then.
  if (GetFolder().empty()) return;
  Clear();
  std::vector<std::string> lines;
  if (!ReadLibraryText(GetFolder(), lines)) return;
  // With fewer than two lines, prefix and notes keep their values and the images are still loaded.
  if (lines.size() >= 2) {
    SetPrefix(lines[0]);
    SetNotes(lines[1]);
  }
  std::vector<std::filesystem::path> images = ListImages(GetFolder());
  // Sorting comes before the cut, so the limit keeps the first names in sort order whatever order
  // the folder was listed in.
  std::sort(images.begin(), images.end(), tvar::OrlamoStlSortPathLT);
  if (images.size() > c_max_gobo) images.resize(c_max_gobo);
  m_gobos.reserve(images.size());
  for (const auto& image : images) m_gobos.push_back(std::make_unique<CPrxGobo>(this, image));
}

CPrxGobo* CPrxGoboLibrary::GetItem(uint32_t index) const {
  return index < m_gobos.size() ? m_gobos[index].get() : nullptr;
}

CPrxGobo* CPrxGoboLibrary::GetItem(const std::string& label) const {
  for (const auto& gobo : m_gobos) {
    if (EqualsIgnoringCase(gobo->GetLabel(), label)) return gobo.get();
  }
  return nullptr;
}

int32_t CPrxGoboLibrary::IndexOf(const CPrxGobo* gobo) const {
  for (std::size_t i = 0; i < m_gobos.size(); ++i) {
    if (m_gobos[i].get() == gobo) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CPrxGoboLibrary::IndexOf(const std::string& tag) const {
  for (std::size_t i = 0; i < m_gobos.size(); ++i) {
    if (EqualsIgnoringCase(GetPrefix() + m_gobos[i]->GetLabel(), tag)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CPrxGoboLibrary::GetIndex() const { return m_manager ? m_manager->IndexOf(this) : -1; }
