/*
 * Fills one library from its folder, prefix and notes from the text file and one gobo for each
 * listed picture, and answers look-ups by scanning that list. Gobos and libraries store no index
 * of their own: each asks its owner to search for its address, so an answer follows the list as it
 * stands.
 */
#include "personality/GoboLibrary.h"

#include "app/App.h"
#include "core/AsciiCase.h"
#include "personality/GoboManager.h"

// Built from the library's prefix at each call, so a tag follows a later change of prefix.
std::string CGobo::GetTag() const {
  return m_library ? ToUpperAscii(m_library->GetPrefix() + GetLabel()) : std::string();
}

int32_t CGobo::GetIndex() const { return m_library ? m_library->IndexOf(this) : -1; }

CGoboLibrary::~CGoboLibrary() { Clear(); }

void CGoboLibrary::Clear() {
  while (!m_gobos.empty()) m_gobos.pop_back();
}

void CGoboLibrary::Load() {
  // Without a folder the call ends before Clear, so gobos already held stay.
  if (GetFolder().empty()) return;
  Clear();
  std::vector<std::string> lines;
  // By now the old gobos are gone: an unreadable text leaves the library empty, with the prefix
  // and notes it had.
  if (!ReadLibraryText(GetFolder(), lines)) {
    CApp::Log("GoboLibrary", "Could not find corresponding \"library.txt\".", 1);
    return;
  }
  // A short text costs only the prefix and notes; the pictures are still listed.
  if (lines.size() < 2) {
    CApp::Log("GoboLibrary", "Error reading \"library.txt\".", 1);
  } else {
    SetPrefix(lines[0]);
    SetNotes(lines[1]);
  }
  std::vector<std::filesystem::path> images = ListImages(GetFolder());
  if (images.size() > c_max_gobo) {
    CApp::Log("GoboLibrary",
              "The maximum number of gobos loaded per library is " + std::to_string(c_max_gobo) +
                  ".\nTherefor one or more gobos are not loaded from \"" + GetPath() + "\".",
              1);
    // Keeps the first pictures in listing order, so the surplus is cut from the end.
    images.resize(c_max_gobo);
  }
  m_gobos.reserve(images.size());
  for (const auto& image : images) m_gobos.push_back(std::make_unique<CGobo>(this, image));
}

CGobo* CGoboLibrary::GetItem(uint32_t index) const {
  return index < m_gobos.size() ? m_gobos[index].get() : nullptr;
}

CGobo* CGoboLibrary::GetItem(const std::string& label) const {
  const int32_t index = IndexOf(label);
  return index < 0 ? nullptr : m_gobos[static_cast<std::size_t>(index)].get();
}

int32_t CGoboLibrary::IndexOf(const CGobo* gobo) const {
  for (std::size_t i = 0; i < m_gobos.size(); ++i) {
    if (m_gobos[i].get() == gobo) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CGoboLibrary::IndexOf(const std::string& label) const {
  for (std::size_t i = 0; i < m_gobos.size(); ++i) {
    if (EqualsIgnoringCase(m_gobos[i]->GetLabel(), label)) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t CGoboLibrary::GetIndex() const { return m_manager ? m_manager->IndexOf(this) : -1; }
