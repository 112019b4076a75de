/*
 * Loads the colour families from XML files and keeps them in two owning lists, libraries and
 * palettes. The constructor refreshes the user's copy of the shipped files when it is out of date;
 * Load then reads that copy and the user's own files. Commands enter through Receive, which
 * handles the manager's own and passes the others to the library at the given index. Changes to
 * the lists hold m_mutex exclusively, while text conversion and the colour count hold it shared;
 * the plain look-ups take no lock and leave that to their caller.
 */
#include "personality/ColourManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <mutex>
#include <system_error>

#include "app/App.h"
#include "app/FactoryCopy.h"
#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "core/Files.h"
#include "core/Xml.h"

namespace fs = std::filesystem;

namespace {

const char* const c_colours_source = "ColourManager";

void Log(const std::string& text) { CApp::Log(c_colours_source, text, 1); }

// The colour files directly in a folder, by file name so that every start reads them alike.
std::vector<fs::path> ColourFiles(const fs::path& folder) {
  std::vector<fs::path> paths;
  tvar::GetFilenames(folder, "*.xml", paths, true);
  std::sort(paths.begin(), paths.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
  return paths;
}

fs::path ShippedFolder(const fs::path& resources_shared) {
  // The lower-case name is tried first, which matters where file names are case-sensitive. With an
  // error code, exists reports a failed check as false instead of throwing, and the capitalised
  // name is used.
  std::error_code ec;
  const fs::path lower = resources_shared / "colours";
  return fs::exists(lower, ec) ? lower : resources_shared / "Colours";
}

}  // namespace

CColourManager::CColourManager(CEnginePart* engine)
    : CColourManager(engine, CApp::GetPathResourcesShared(), CApp::GetPathCommonData()) {}

// m_version_file is built from m_path_colours, so the class must declare the path before it:
// members are initialised in order of declaration, not in the order of this list.
CColourManager::CColourManager(CEnginePart* engine, const fs::path& resources_shared, const fs::path& common_data)
    : CEnginePart(engine, rcp::ColourManager),
      m_engine(engine),
      m_path_colours(common_data / "Colours"),
      m_path_shipped(ShippedFolder(resources_shared)),
      m_version_file(m_path_colours) {
  if (m_version_file.OutOfDate()) CopyFilesToUserDirectory();
}

CColourManager::~CColourManager() {
  Clear();
  COwnedList<CColourLibrary> palettes;
  {
    std::unique_lock lock(m_mutex);
    palettes.swap(m_palettes);
  }
  // Must stay outside the lock: each library's destructor locks the same mutex to empty itself,
  // and locking it twice on one thread is undefined.
  palettes.Clear();
  Notify(NOTIFY_RELEASE);
}

bool CColourManager::CopyFilesToUserDirectory() {
  Log("Copying files from " + m_path_shipped.string());
  return factory::RefreshFactoryCopy(m_path_colours, m_path_shipped, ColourFiles(m_path_shipped), m_version_file,
                                     c_colours_source, c_max_file);
}

void CColourManager::CopyToUserDir() {
  if (m_version_file.OutOfDate()) CopyFilesToUserDirectory();
}

void CColourManager::Load() {
  Log("Loading from \"" + m_path_colours.string() + "\"");
  // A broken file of the factory copy is put back from the shipped one, as the copy is a cache of those.
  for (const fs::path& path : ColourFiles(m_path_colours / "Factory"))
    if (!LoadFile(path) && factory::RestoreFactoryFile(path, m_path_shipped, c_colours_source, c_max_file)) LoadFile(path);
  // User files come last, so colours for a library label that the factory files already made are
  // appended to that library.
  for (const fs::path& path : ColourFiles(m_path_colours / "User")) LoadFile(path);
  {
    std::unique_lock lock(m_mutex);
    // Sorted once both folders are read, so user palettes take their place among the factory ones.
    // The sort is stable: palettes with equally many colours stay in loading order.
    m_palettes.StableSort([](const CColourLibrary* a, const CColourLibrary* b) { return SortLT(a, b); });
  }
  // GetCountColours takes the lock itself, so the sorting block must have ended before this line.
  Log(std::to_string(GetCount()) + " families loaded (" + std::to_string(GetCountColours()) + " colours)");
  Notify(NOTIFY_LIST);
  // New libraries start out modified, and adding a colour marks that colour, so the marks of the
  // libraries are cleared after everything is in.
  SetModified(false);
}

bool CColourManager::LoadFile(const fs::path& path) {
  pugi::xml_document doc;
  std::string error;
  // A failed read returns before anything is added, so Load can try the same file again after
  // restoring it without doubling colours.
  if (!xml::ReadFile(doc, path, c_max_file, error)) {
    Log("Error loading file \"" + path.string() + "\", error = \"" + error + "\"");
    return false;
  }
  // One running value per file: a colour text that does not read keeps the colour before it.
  CColour8 value(0, 0, 0, 255);
  const pugi::xml_node show = doc.child("show");
  for (pugi::xml_node libraries : xml::Elements(show, "libraries")) {
    for (pugi::xml_node element : xml::Elements(libraries)) {
      const std::string label = xml::GetAttribute(element, "label");
      // GetItem searches the libraries only. An element whose label matches one adds its colours
      // there, and its palette attribute is then not looked at.
      CColourLibrary* library = GetItem(label);
      if (!library) library = AddLibrary(label, xml::GetAttribute(element, "palette") == "true");
      for (pugi::xml_node colour : xml::Elements(element)) {
        value.Parse(xml::GetText(colour));
        // Added silently, so a file with hundreds of colours sends no notice for each; Load sends
        // a single one at the end.
        library->Add(xml::GetAttribute(colour, "label"), value, true);
      }
    }
  }
  return true;
}

CColourLibrary* CColourManager::AddLibrary(const std::string& label, bool palette) {
  auto library = std::make_unique<CColourLibrary>(this, label);
  // The flag is set while the library is still private to this call. The list then takes
  // ownership, and the returned pointer is good only as long as the library stays in it.
  library->SetPalette(palette);
  std::unique_lock lock(m_mutex);
  return (palette ? m_palettes : m_libraries).push_back(std::move(library));
}

CColourLibrary* CColourManager::GetItem(unsigned int index) const {
  return index < m_libraries.size() ? m_libraries[index] : nullptr;
}

CColourLibrary* CColourManager::GetItem(const std::string& label) const {
  for (CColourLibrary* library : m_libraries)
    if (EqualsIgnoringCase(library->GetLabel(), label)) return library;
  return nullptr;
}

int CColourManager::IndexOf(const CColourLibrary* library) const { return m_libraries.IndexOf(library); }

// Takes no lock, because StringToColour calls it while holding one and a second hold on the same
// thread is not allowed. Libraries are searched in list order, so a label found in the first and
// third gives the colour of the first; palettes are left out.
CColourItem* CColourManager::FindColour(const std::string& label) const {
  for (const CColourLibrary* library : m_libraries)
    if (CColourItem* colour = library->GetItem(label)) return colour;
  return nullptr;
}

CColourItem* CColourManager::GetItemColour(const std::string& label) const { return FindColour(label); }

CColourItem* CColourManager::GetItemColour(const CColour8& value) const {
  for (const CColourLibrary* library : m_libraries)
    if (CColourItem* colour = library->GetItem(value)) return colour;
  return nullptr;
}

unsigned int CColourManager::GetCountColours() const {
  std::shared_lock lock(m_mutex);
  unsigned int count = 0;
  for (const CColourLibrary* library : m_libraries) count += library->GetCount();
  return count;
}

CColour8 CColourManager::StringToColour(const std::string& text) const {
  {
    std::shared_lock lock(m_mutex);
    // A colour's name goes before any reading of the text as a value. The colour is copied out
    // while the shared hold lasts, so a later removal cannot affect the result.
    if (const CColourItem* colour = FindColour(text)) return colour->GetColour();
  }
  // Opaque black is the starting value and remains the result for a text that does not read.
  CColour8 value(0, 0, 0, 255);
  value.Parse(text);
  return value;
}

std::string CColourManager::ColourToString(const CColour8& colour) const {
  {
    std::shared_lock lock(m_mutex);
    for (const CColourLibrary* library : m_libraries) {
      std::string text = library->ColourToString(colour);
      if (!text.empty()) return text;
    }
  }
  return colour.GetString();
}

CColourLibrary* CColourManager::GetItemPalette(unsigned int index) const {
  return index < m_palettes.size() ? m_palettes[index] : nullptr;
}

CColourLibrary* CColourManager::GetPalette(unsigned int count) const {
  // Only an exact count matches; among palettes of the same size the first in the list is
  // returned.
  for (CColourLibrary* palette : m_palettes)
    if (palette->GetCount() == count) return palette;
  return nullptr;
}

int CColourManager::IndexOfPalette(const CColourLibrary* palette) const { return m_palettes.IndexOf(palette); }

void CColourManager::Add() {
  std::string label;
  // Takes the lowest free number, with a zero up to 9: "Library01" to "Library09", then
  // "Library10".
  for (unsigned int n = 1;; ++n) {
    label = std::string(n < 10 ? "Library0" : "Library") + std::to_string(n);
    if (!GetItem(label)) break;
  }
  AddLibrary(label, false);
  Notify(NOTIFY_LIST);
  m_modified = true;
}

void CColourManager::Clear() {
  // With no libraries there is nothing to report, so a repeated Clear sends no further notice.
  if (m_libraries.empty()) return;
  COwnedList<CColourLibrary> libraries;
  {
    std::unique_lock lock(m_mutex);
    libraries.swap(m_libraries);
  }
  // Deleted after the lock is released, since every library's destructor takes it again. The
  // notice follows when the list is already empty.
  libraries.Clear();
  Notify(NOTIFY_LIST);
}

void CColourManager::Move(const CColourLibrary* library, int steps) {
  if (!library || steps == 0) return;
  bool moved = false;
  // Counted unsigned, so that the most negative distance has a size too.
  const unsigned int count = steps > 0 ? static_cast<unsigned int>(steps) : 0u - static_cast<unsigned int>(steps);
  for (unsigned int i = 0; i < count; ++i) {
    const int index = IndexOf(library);
    const int target = steps > 0 ? index + 1 : index - 1;
    // Stops at either end: the first of 3 libraries moved by 5 goes to 1, then 2, and target 3
    // ends the loop. A library not in the list has index -1 and stops at once, with no notice.
    if (index < 0 || target < 0 || target >= static_cast<int>(m_libraries.size())) break;
    // Held for one swap at a time, so readers may get in between steps and see the library
    // partway.
    std::unique_lock lock(m_mutex);
    m_libraries.Swap(static_cast<std::size_t>(index), static_cast<std::size_t>(target));
    moved = true;
  }
  if (!moved) return;
  m_modified = true;
  Notify(NOTIFY_LIST);
}

bool CColourManager::GetModified() const {
  return m_modified || std::any_of(m_libraries.begin(), m_libraries.end(),
                                   [](const CColourLibrary* library) { return library->GetModified(); });
}

void CColourManager::SetModified(bool modified) {
  m_modified = modified;
  // Clearing goes down through the libraries to their colours, as GetModified looks at all three
  // levels.
  if (!modified)
    for (CColourLibrary* library : m_libraries) library->SetModified(false);
}

void CColourManager::Notify(unsigned int code) {
  CCmdItem item(rcp::ColourManager, cmd::Notify);
  item.SetArgument(CArg(code));
  NotifyUpwards(item);
}

void CColourManager::Receive(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  if (recepient == rcp::ColourLibrary || recepient == rcp::Colour) {
    // Index picks the library, which in turn uses IndexSub when the command is for a colour. An
    // index of -1 becomes a huge unsigned value and finds no library, so the command is dropped.
    if (CColourLibrary* library = GetItem(static_cast<unsigned int>(item.GetIndex()))) library->Receive(item);
    return;
  }
  if (recepient != rcp::ColourManager) return;
  CCmdMacro answers;
  CCmdItem answer(item);
  switch (item.GetCommand()) {
    case cmd::GetCount:
      answer.SetArgument(CArg(GetCount()));
      answers.Add(answer);
      break;
    case cmd::Clear:
      Clear();
      break;
    case cmd::Add:
      Add();
      break;
    default:
      break;
  }
  if (answers.GetCount() > 0) Send(std::move(answers));
}
