/*
 * Loads the user-interface languages from XML files and translates texts through the selected one.
 * Outside the sandbox, construction first refreshes the factory copy when the version file is out
 * of date; then Load reads the files, merges elements with the same label into one CLanguage and
 * sorts the list. The manager owns these objects and a reload deletes them, so pointers from
 * GetItem last only until the next Load. The selection is an atomic pointer into that list, and
 * Load leaves it null until SetSelected is called again.
 */
#include "app/LanguageManager.h"

#include "app/Notify.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>

#include "app/App.h"
#include "app/FactoryCopy.h"
#include "core/Files.h"
#include "core/TextCase.h"
#include "core/Xml.h"

namespace fs = std::filesystem;

namespace {

const char* const c_source = "LanguageManager";

void LogLanguages(const std::string& text) { CApp::Log(c_source, text, 1); }

std::vector<fs::path> XmlFiles(const fs::path& folder) {
  std::vector<fs::path> paths;
  tvar::GetFilenames(folder, "*.xml", paths, true);
  return paths;
}

std::string Stem(const fs::path& path) {
  const std::string name = path.filename().string();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

CLanguageManager::CLanguageManager(bool sandbox)
    : CLanguageManager(sandbox, CApp::GetPathResourcesShared(), CApp::GetPathCommonData()) {}

CLanguageManager::CLanguageManager(bool sandbox, const fs::path& resources_shared, const fs::path& common_data)
    : m_resources(resources_shared / "languages"),
      m_common(common_data),
      m_version_file(common_data / "Languages"),
      m_sandbox(sandbox) {
  // The copy must come before Load, which reads the copied files and not the shipped ones. A
  // failed refresh is not fatal: Load then takes whatever the folder holds.
  if (!m_sandbox && m_version_file.OutOfDate()) CopyLanguagesToUserDirectory();
  Load();
}

CLanguageManager::~CLanguageManager() { DeleteLanguages(); }

void CLanguageManager::DeleteLanguages() {
  // Cleared before the objects are deleted, so that a later read of m_selected cannot yield a
  // freed language.
  m_selected.store(nullptr);
  for (CLanguage* language : m_languages) delete language;
  m_languages.clear();
}

CLanguage* CLanguageManager::GetItem(unsigned index) const {
  return index < m_languages.size() ? m_languages[index] : nullptr;
}

CLanguage* CLanguageManager::GetItem(const std::string& label) const {
  for (CLanguage* language : m_languages)
    if (EqualsIgnoringCase(language->GetLabel(), label)) return language;
  return nullptr;
}

unsigned CLanguageManager::IndexOf(const CLanguage* language) const {
  auto it = std::find(m_languages.begin(), m_languages.end(), language);
  // A language that is not in the list, null included, gives 4294967295, an index for which
  // GetItem returns null.
  return it == m_languages.end() ? 4294967295u : static_cast<unsigned>(it - m_languages.begin());
}

void CLanguageManager::SetSelected(const std::string& label) {
  CLanguage* wanted = GetItem(label);
  // The exchange stores the new pointer and returns the former one in a single step, so choosing
  // the same language again notifies nobody. An unknown label stores null, and texts then stay
  // untranslated.
  if (m_selected.exchange(wanted) == wanted) return;
  Notify(NOTIFY_UNKNOWN);
}

std::string CLanguageManager::GetSelected() const {
  const CLanguage* selected = m_selected.load();
  return selected ? selected->GetLabel() : std::string();
}

bool CLanguageManager::IsSelected(const CLanguage* language) const {
  const CLanguage* selected = m_selected.load();
  // Without the first test a null argument would count as selected while nothing is.
  return selected && selected == language;
}

std::string CLanguageManager::Translate(const std::string& text, bool upper) const {
  if (text.empty()) return text;
  // The recorder gets the text before translation, whether or not a language is selected. The
  // acquire load makes what was written to the recorder before SetRecorder visible to this thread.
  if (CTextRecorder* recorder = m_recorder.load(std::memory_order_acquire)) recorder->Record(text);
  const CLanguage* selected = m_selected.load();
  std::string result = selected ? selected->Translate(text) : text;
  return upper ? ToUpperText(result) : result;
}

bool CLanguageManager::CopyLanguagesToUserDirectory() {
  return factory::RefreshFactoryCopy(m_common / "Languages", m_resources, XmlFiles(m_resources), m_version_file,
                                     c_source, c_max_file, "Could not create directory: ");
}

void CLanguageManager::CopyToUserDir() {
  if (m_version_file.OutOfDate()) CopyLanguagesToUserDirectory();
}

void CLanguageManager::Load() {
  LogLanguages("Loading from \"" + m_common.string() + "\"");
  DeleteLanguages();
  // LoadSandbox appends "languages" itself, so it is given the parent of m_resources.
  if (m_sandbox)
    LoadSandbox(m_resources.parent_path());
  else
    LoadCommon(m_common);
  std::stable_sort(m_languages.begin(), m_languages.end(), &CLanguageManager::SortLT);
  LogLanguages(std::to_string(m_languages.size()) + " langauges loaded");
  if (!m_sandbox) CrossCheck();
  Notify(NOTIFY_LIST);
}

void CLanguageManager::LoadCommon(const fs::path& base) {
  // Factory files go first because CLanguage::Add keeps the first translation of a key: a user
  // file can add languages and phrases but cannot replace a factory phrase.
  for (const fs::path& path : XmlFiles(base / "Languages" / "Factory")) LoadFile(path);
  for (const fs::path& path : XmlFiles(base / "Languages" / "User")) LoadFile(path);
}

void CLanguageManager::LoadSandbox(const fs::path& base) {
  for (const fs::path& path : XmlFiles(base / "languages")) LoadFile(path);
}

void CLanguageManager::LoadFile(const fs::path& path) {
  std::string bytes;
  pugi::xml_document doc;
  std::string error;
  if (!files::ReadAll(path, bytes, c_max_file)) {
    error = "Failed to open file";
  } else if (pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size()); !result) {
    error = result.description();
  }
  if (!error.empty()) {
    LogLanguages("Error loading file \"" + path.string() + "\", error = \"" + error + "\"");
    return;
  }
  const pugi::xml_node show = doc.child("show");
  if (!show) return;
  for (pugi::xml_node languages : xml::Elements(show, "languages")) {
    for (pugi::xml_node element : xml::Elements(languages)) {
      if (!xml::HasAttribute(element, "label")) continue;
      const std::string label = xml::GetAttribute(element, "label");
      // The label, compared without case, decides the language, so several files can fill one. The
      // icon label comes from the file that first names it: "de.xml" gives "de", and later files
      // leave that as it is.
      CLanguage* language = GetItem(label);
      if (!language) {
        language = new CLanguage(label, Stem(path));
        m_languages.push_back(language);
      }
      for (pugi::xml_node phrase : xml::Elements(element)) {
        const std::string translation = xml::GetText(phrase);
        // An empty translation is skipped like a missing one, so Translate falls back to the text
        // itself instead of showing nothing.
        if (!xml::HasAttribute(phrase, "ref") || translation.empty()) continue;
        language->Add(xml::GetAttribute(phrase, "ref"), translation);
      }
    }
  }
}

std::vector<std::string> CLanguageManager::CrossCheck() const {
  std::vector<std::string> lines;
  std::map<std::string, unsigned> occurrences;
  for (const CLanguage* language : m_languages)
    for (const auto& phrase : language->GetPhrases()) ++occurrences[phrase.first];
  for (const auto& [key, count] : occurrences) {
    // A key counted once for each language is missing nowhere. With three languages and a count of
    // 2, the third is checked by Exists ignoring case, so a key that differs only in case is not
    // reported.
    if (count >= m_languages.size()) continue;
    for (const CLanguage* language : m_languages)
      if (!language->Exists(key, false))
        lines.push_back("\"" + language->GetLabel() + "\" does not contain phrase \"" + key + "\"");
  }
  for (const std::string& line : lines) LogLanguages(line);
  return lines;
}
