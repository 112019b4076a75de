#include "personality/PersManager.h"

#include <algorithm>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "app/App.h"
#include "app/FactoryCopy.h"
#include "app/Notify.h"
#include "core/DigestWarm.h"
#include "core/Files.h"
#include "core/Reason.h"
#include "core/Repairs.h"
#include "core/Shortage.h"
#include "core/Xml.h"
#include "core/XmlMemory.h"
#include "personality/Labels.h"
#include "personality/PersDocument.h"
#include "personality/PersEdits.h"
#include "personality/PersModel.h"
#include "personality/RecoveryFolder.h"

bool g_flag_count = false;
bool g_flag_rafin_export = false;

namespace {

std::filesystem::path LibraryFolder() {
  const std::string common = CApp::GetPathCommonData();
  return common.empty() ? std::filesystem::path() : std::filesystem::path(common) / "Personalities";
}

std::filesystem::path ApplicationDataFolder() {
  const std::string data = CApp::GetPathApplicationData();
  return data.empty() ? std::filesystem::path() : std::filesystem::path(data);
}

std::vector<std::filesystem::path> ManufacturerFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> paths;
  if (!folder.empty()) tvar::GetFilenames(folder, "*.xml", paths, true);
  return paths;
}

std::filesystem::path ShippedFolder() {
  const std::string shared = CApp::GetPathResourcesShared();
  return shared.empty() ? std::filesystem::path() : std::filesystem::path(shared) / "personalities";
}

}  // namespace

CPersManager::CPersManager(CEnginePart* engine)
    : CEnginePart(engine, rcp::PersManager),
      m_path(LibraryFolder()),
      m_path_shipped(ShippedFolder()),
      m_path_application_data(ApplicationDataFolder()),
      m_version_file(m_path) {}

CPersManager::~CPersManager() {
  Notify(NOTIFY_RELEASE);
  DeleteAll();
}

void CPersManager::DeleteAll() {
  ForgetHiders();
  m_stash.Clear();
  m_removals.clear();
  m_manufacturers.Clear();
}

void CPersManager::ForgetHiders() {
  // Their manufacturers are gone: the files stay taken, and nothing lists them again.
  for (CFileAside& aside : m_files_aside) aside.hidden_by = nullptr;
}

void CPersManager::SetManagers(CColourManager* colours, CGoboManager* gobos) {
  m_colour_manager = colours;
  m_gobo_manager = gobos;
}

void CPersManager::ClearManagers() {
  DeleteAll();
  InvalidateDigest();
  m_colour_manager = nullptr;
  m_gobo_manager = nullptr;
}

unsigned int CPersManager::GetCountUser() const {
  return static_cast<unsigned int>(std::count_if(m_manufacturers.begin(), m_manufacturers.end(),
                                                 [](const CPersManufacturer* m) { return m->GetUser(); }));
}

CPersManufacturer* CPersManager::GetItem(unsigned int index) const {
  return index < m_manufacturers.size() ? m_manufacturers[index] : nullptr;
}

CPersManufacturer* CPersManager::GetItemUser(unsigned int index) const {
  return index < GetCountUser() ? m_manufacturers[index] : nullptr;
}

CPersManufacturer* CPersManager::GetItemFactory(unsigned int index) const {
  return index < GetCountFactory() ? m_manufacturers[GetCountUser() + index] : nullptr;
}

CPersManufacturer* CPersManager::GetItemUser(const std::string& label) const {
  for (CPersManufacturer* m : m_manufacturers)
    if (m->GetUser() && perslabel::Same(m->GetLabel(), label)) return m;
  return nullptr;
}

CPersManufacturer* CPersManager::GetItemFactory(const std::string& label) const {
  for (CPersManufacturer* m : m_manufacturers)
    if (!m->GetUser() && perslabel::Same(m->GetLabel(), label)) return m;
  return nullptr;
}

CPersManufacturer* CPersManager::GetItem(const std::string& label, bool user) const {
  return user ? GetItemUser(label) : GetItemFactory(label);
}

CPersManufacturer* CPersManager::GetItemFirst(const std::string& text) const {
  for (CPersManufacturer* m : m_manufacturers)
    if (!perslabel::Less(m->GetLabel(), text)) return m;
  return m_manufacturers.empty() ? nullptr : m_manufacturers.back();
}

int CPersManager::IndexOf(const CPersManufacturer* manufacturer) const {
  const auto it = std::find(m_manufacturers.begin(), m_manufacturers.end(), manufacturer);
  return it == m_manufacturers.end() ? -1 : static_cast<int>(it - m_manufacturers.begin());
}

CPersManufacturer* CPersManager::GetOtherUser(const std::string& label, const CPersManufacturer* self) const {
  for (CPersManufacturer* m : m_manufacturers)
    if (m != self && m->GetUser() && perslabel::Same(m->GetLabel(), label)) return m;
  return nullptr;
}

bool CPersManager::IsTaken(const std::filesystem::path& path, const CPersManufacturer* self) const {
  return std::any_of(m_manufacturers.begin(), m_manufacturers.end(),
                     [&](const CPersManufacturer* m) { return m != self && m->GetFile() == path; }) ||
         std::any_of(m_files_aside.begin(), m_files_aside.end(), [&](const CFileAside& a) { return a.path == path; });
}

unsigned int CPersManager::GetCountPersonalities() const {
  unsigned int count = 0;
  for (const CPersManufacturer* m : m_manufacturers) count += m->GetCount();
  return count;
}

unsigned int CPersManager::GetCountModes() {
  unsigned int count = 0;
  for (CPersManufacturer* m : m_manufacturers) count += m->GetCountModes();
  return count;
}

bool CPersManager::GetAllLoaded() const {
  return std::all_of(m_manufacturers.begin(), m_manufacturers.end(),
                     [](const CPersManufacturer* m) { return m->GetState() == c_manufacturer_loaded; });
}

bool CPersManager::GetModified() const {
  return m_modified || std::any_of(m_manufacturers.begin(), m_manufacturers.end(),
                                   [](const CPersManufacturer* m) { return m->GetModified(); });
}

void CPersManager::SortLT() {
  // Stable, so that equal labels never swap their indices.
  m_manufacturers.StableSort([](const CPersManufacturer* a, const CPersManufacturer* b) {
    if (a->GetUser() != b->GetUser()) return a->GetUser();
    return perslabel::Less(a->GetLabel(), b->GetLabel());
  });
}

void CPersManager::MarkModified() {
  if (MarkModifiedUntold()) Notify(NOTIFY_MODIFIED);
}

bool CPersManager::MarkModifiedUntold() {
  const bool before = GetModified();
  m_modified = true;
  return !before;
}

std::unique_ptr<CPersManufacturer> CPersManager::NewManufacturer(bool user) {
  auto manufacturer = std::make_unique<CPersManufacturer>(this, m_colour_manager, m_gobo_manager, "xml");
  manufacturer->SetUser(user, true);
  return manufacturer;
}

std::string CPersManager::UniqueLabel(const std::string& label, bool user) const {
  return perslabel::MakeUnique(label, "Manufacturer", [&](const std::string& candidate) {
    return std::any_of(m_manufacturers.begin(), m_manufacturers.end(), [&](const CPersManufacturer* m) {
      if (m->GetUser() != user) return false;
      return user ? perslabel::Same(m->GetLabel(), candidate) : m->GetLabel() == candidate;
    });
  });
}

CPersManufacturer* CPersManager::Insert(std::unique_ptr<CPersManufacturer> owned, const std::string& label, bool user,
                                        int position) {
  return Place(std::move(owned), UniqueLabel(label, user), user, position);
}

CPersManufacturer* CPersManager::Place(std::unique_ptr<CPersManufacturer> owned, std::string label, bool user,
                                       int position) {
  // Directly after the last user manufacturer, or where asked among them; nothing else moves, so
  // every index the mirrors hold stays right. The start-up load sorts.
  const int users = static_cast<int>(GetCountUser());
  const int at = user && position >= 0 && position <= users ? position : users;
  owned->AdoptLabel(std::move(label));
  CPersManufacturer* manufacturer = m_manufacturers.Insert(std::move(owned), at);
  InvalidateDigest();
  return manufacturer;
}

CPersManufacturer* CPersManager::Add(const std::string& label, bool silent, bool user, int position) {
  CPersManufacturer* manufacturer = Insert(NewManufacturer(user), label, user, position);
  if (silent) return manufacturer;
  // Marked before anything is told: memory refused for the telling leaves the addition whole.
  const bool news = MarkModifiedUntold();
  if (user) manufacturer->Notify(NOTIFY_USER);
  Notify(NOTIFY_LIST);
  if (news) Notify(NOTIFY_MODIFIED);
  return manufacturer;
}

CPersManufacturer* CPersManager::CopyIn(const CPersManufacturer& source, int position) {
  std::unique_ptr<CPersManufacturer> copy = NewManufacturer(true);
  *copy = source;
  copy->SetUser(true, true);
  // Unsaved from the start, so written at the next save.
  copy->SetModified(true);
  return Insert(std::move(copy), source.GetLabel(), true, position);
}

void CPersManager::Clear() {
  if (m_manufacturers.empty()) return;
  DeleteAll();
  Notify(NOTIFY_LIST);
}

void CPersManager::SetModified(bool modified) {
  const bool before = GetModified();
  m_modified = modified;
  if (modified) {
    if (!before) Notify(NOTIFY_MODIFIED);
    return;
  }
  for (CPersManufacturer* m : m_manufacturers) m->SetModified(false);
  Notify(NOTIFY_MODIFIED);
}

void CPersManager::SetPath(const std::filesystem::path& path) {
  m_path = path;
  m_version_file = CVersionFile(path);
}

void CPersManager::SetLoaded(CPersManufacturer*) {}

bool CPersManager::Save() {
  LogPersonalities("Saving user personalities...");
  bool saved = true;
  for (CPersManufacturer* m : m_manufacturers)
    if (m->GetUser()) saved = m->SaveToDefaultPath() && saved;
  return saved;
}

bool CPersManager::SaveIfModified() {
  LogPersonalities("Saving user personalities... (if modfied)");
  bool saved = true;
  for (CPersManufacturer* m : m_manufacturers)
    if (m->GetUser() && m->GetModified()) saved = m->SaveToDefaultPath() && saved;
  return saved;
}

void CPersManager::ReportSaveFailure(const std::string& label, const std::string& reason) {
  CCmdMacro report;
  CCmdItem item(rcp::PersManager, cmd::ccSave);
  item.SetArgument1(CArg(label));
  item.SetArgument2(CArg(reason));
  report.Add(item);
  Send(report);
}

void CPersManager::LogPersonalities(const std::string& text) { CApp::Log(c_log_source, text, 1); }

void CPersManager::PassedOver(const CCmdItem& item) {
  if (item.GetRecepient() == rcp::PersManager && item.GetCommand() == cmd::ccRestoreStashed &&
      item.GetArgument1().GetType() == atUnsigned)
    MarkUndoAsked(item.GetArgument1().GetUnsigned());
}

void CPersManager::MarkUndoAsked(unsigned int key) {
  if (const auto removal = m_removals.find(key); removal != m_removals.end()) removal->second.undo_refused = true;
}

bool CPersManager::SaveAtQuit() {
  bool saved = false;
  try {
    saved = SaveIfModified();
  } catch (const std::bad_alloc&) {
  }
  // Kept aside with unsaved edits after the undo of its removal was refused: the user asked for it
  // back, so its edits do not go with it.
  const auto refused = [this](unsigned int key, const CRemoval& removal) -> const CPersManufacturer* {
    const CPersManufacturer* kept = removal.undo_refused ? m_stash.Find(key) : nullptr;
    return kept && kept->GetUser() && kept->GetModified() ? kept : nullptr;
  };
  const bool any_refused = std::any_of(m_removals.begin(), m_removals.end(),
                                       [&](const auto& each) { return refused(each.first, each.second) != nullptr; });
  if (saved && !any_refused) return true;
  CRecoveryFolder recovery(m_path_application_data);
  // Each on its own: memory that runs out for one still leaves the next its chance.
  const auto keep = [&](const CPersManufacturer& manufacturer, bool undo_refused) {
    try {
      KeepEdits(manufacturer, recovery, undo_refused);
    } catch (const std::bad_alloc&) {
      try {
        LogPersonalities("Could not " + std::string(undo_refused ? "undo the removal of" : "save") + " \"" +
                         manufacturer.GetLabel() + "\" nor keep its edits (" + reasons::Key(TReason::NotEnoughMemory) +
                         "); they are lost");
      } catch (const std::bad_alloc&) {
      }
    }
  };
  if (!saved)
    for (const CPersManufacturer* m : m_manufacturers)
      if (m->GetUser() && m->GetModified()) keep(*m, false);
  for (const auto& [key, removal] : m_removals)
    if (const CPersManufacturer* kept = refused(key, removal)) keep(*kept, true);
  return false;
}

void CPersManager::KeepEdits(const CPersManufacturer& manufacturer, CRecoveryFolder& recovery, bool undo_refused) {
  const std::string failed = undo_refused ? "undo the removal of" : "save";
  std::string why;
  if (const std::filesystem::path path = recovery.Keep(manufacturer, why); !path.empty()) {
    LogPersonalities("Could not " + failed + " \"" + manufacturer.GetLabel() + "\"; its edits are kept in " +
                     path.string());
    return;
  }
  LogPersonalities("Could not " + failed + " \"" + manufacturer.GetLabel() + "\" nor keep its edits in " +
                   recovery.GetPath().string() + " (" + why + "); they are lost");
}

void CPersManager::Load() {
  // The files are read one after another: each reuses the memory of the one before. Not with
  // a start that reads the whole library: the kept memory of the largest document would then sit on
  // top of it.
  std::optional<xmlmemory::CKeepChunks> keep;
  if (!GetReadWholeAtStart()) keep.emplace();
  CleanUpOldFilesInApplicationDirectory();
  // A save or a removal's copy cut short (killed, disk full) leaves its temporary file; no save runs
  // before this point.
  if (!m_path.empty())
    for (const char* kind : {"User", "Factory"})
      for (const auto& [extension, what] : {std::pair{".xml", "a save"}, std::pair{".xml.removed", "a removal"}})
        for (const std::filesystem::path& path : files::RemoveTemporaryFiles(m_path / kind, extension))
          LogPersonalities("Removed " + path.string() + ", left by " + what + " that did not finish");
  if (m_version_file.OutOfDate()) CopyPersonalitiesToUserDirectory();
  if (LoadXml(true)) Notify(NOTIFY_LIST);
  LogPersonalities(std::to_string(GetCount()) + " Manufacturer(s) found");
  if (g_flag_count) {
    LogPersonalities(std::to_string(GetCountPersonalities()) + " Personalities loaded");
    LogPersonalities(std::to_string(GetCountModes()) + " Modes loaded");
  }
}

void CPersManager::CleanUpOldFilesInApplicationDirectory() {
  if (m_path_application_data.empty()) return;
  const std::filesystem::path old = m_path_application_data / "Personalities" / "Factory";
  std::error_code error;
  std::filesystem::remove_all(old, error);
  if (error) LogPersonalities("Failed to remove directory: " + old.string());
}

bool CPersManager::CopyPersonalitiesToUserDirectory() {
  if (m_path.empty()) return false;
  // Only a complete copy is swapped in and recorded, so an unfinished refresh is tried again.
  return factory::RefreshFactoryCopy(m_path, m_path_shipped, ManufacturerFiles(m_path_shipped), m_version_file,
                                     c_log_source, persdocument::c_max_bytes);
}

bool CPersManager::LoadXml(bool) {
  LogPersonalities("Loading XML from \"" + m_path.string() + "\"");
  m_files_aside.clear();
  bool found = false;
  for (const bool user : {false, true}) {
    const std::filesystem::path folder = m_path.empty() ? m_path : m_path / (user ? "User" : "Factory");
    std::vector<std::filesystem::path> paths = ManufacturerFiles(folder);
    // Named as a manufacturer's file but none (a folder, a named pipe, a link leading nowhere): listed
    // as not read, with why.
    if (!folder.empty()) tvar::GetOtherEntries(folder, "*.xml", paths);
    // In name order, whatever the system lists first: which of two copies is shown never varies.
    std::sort(paths.begin(), paths.end());
    found = found || !paths.empty();
    for (const std::filesystem::path& path : paths) LoadFile(path, user);
  }
  SortLT();
  InvalidateDigest();
  m_modified = false;
  for (CPersManufacturer* m : m_manufacturers) m->SetModified(false);
  Notify(NOTIFY_MODIFIED);
  return found;
}

void CPersManager::LoadFile(const std::filesystem::path& path, bool user) {
  pugi::xml_document doc;
  std::string error;
  if (!persdocument::Load(doc, path, error)) {
    LogPersonalities("Error loading file \"" + path.string() + "\", error = \"" + error + "\"");
    // The factory copy is a cache of the shipped files: a broken one is put back once.
    if (user || !factory::RestoreFactoryFile(path, m_path_shipped, c_log_source, persdocument::c_max_bytes) ||
        !persdocument::Load(doc, path, error)) {
      ListUnread(path, user, error);
      return;
    }
  }
  repairs::CTally repaired;
  const pugi::xml_node root = xml::FirstElement(doc, "personalities");
  unsigned int labelled = 0;
  for (pugi::xml_node element : xml::Elements(root))
    if (xml::HasAttribute(element, "label"))
      ++labelled;
    else
      repairs::Note("manufacturers without a label dropped");
  if (!root) {
    repairs::Note("roots other than personalities (nothing read)");
    m_files_aside.push_back({path, {}, 1, false, nullptr});
  }
  const bool shared = labelled > 1;
  // The manufacturers this file gave so far: one met again is a second element in the same file.
  std::vector<const CPersManufacturer*> given;
  int32_t revision = 1;
  // Under -count and -export the models are read once the listing is done (below).
  std::vector<CPersManufacturer*> listed;
  // Each element's place among the root's elements, which a save finds it by.
  int place = -1;
  for (pugi::xml_node element : xml::Elements(root)) {
    ++place;
    if (!xml::HasAttribute(element, "label")) continue;
    const std::string label = xml::GetAttribute(element, "label");
    xml::QueryInt(element, "revision", revision);
    CPersManufacturer* manufacturer = GetItem(label, user);
    const std::filesystem::path& before = manufacturer ? manufacturer->GetFile() : path;
    // New, added before its file was listed, or the same file listed again: the file is its own.
    const bool again = std::find(given.begin(), given.end(), manufacturer) != given.end();
    if (!manufacturer || before.empty() || (before == path && !again)) {
      if (!manufacturer) manufacturer = Add(label, true, user);
      manufacturer->SetFile(path, label, shared, place);
      manufacturer->SetRevision(static_cast<unsigned int>(revision), true);
      given.push_back(manufacturer);
      if (GetReadWholeAtStart()) listed.push_back(manufacturer);
      continue;
    }
    if (before == path) {
      repairs::Note("manufacturers of a label read before in the file (the first shown)");
      // Passed over like a copy in another file: a rename or removal of the one shown takes it out.
      m_files_aside.push_back({path, label, static_cast<unsigned int>(revision), shared, manufacturer, place});
      continue;
    }
    // A second copy: the one in the file named after its label is shown, else the one listed first;
    // either before one listed from a file that could not be read.
    const bool named = path.filename() == perslabel::ToFileName(label, "xml");
    const bool named_before = before.filename() == perslabel::ToFileName(manufacturer->GetFileLabel(), "xml");
    const bool take = (named && !named_before) || manufacturer->GetState() == c_manufacturer_unread;
    const std::filesystem::path shown = take ? path : before;
    LogPersonalities("Manufacturer \"" + (take ? label : manufacturer->GetLabel()) + "\" is in two files, \"" +
                     before.string() + "\" and \"" + path.string() + "\"; shown from \"" + shown.string() +
                     "\", the other is left as it is");
    if (!take) {
      m_files_aside.push_back({path, label, static_cast<unsigned int>(revision), shared, manufacturer, place});
      continue;
    }
    m_files_aside.push_back({before, manufacturer->GetFileLabel(), manufacturer->GetRevision(),
                             manufacturer->GetFileShared(), manufacturer, manufacturer->GetFileElement()});
    manufacturer->Forget();
    manufacturer->SetLabel(label, true);
    manufacturer->SetFile(path, label, shared, place);
    manufacturer->SetRevision(static_cast<unsigned int>(revision), true);
    given.push_back(manufacturer);
    if (GetReadWholeAtStart()) listed.push_back(manufacturer);
  }
  persdocument::LogRepairs(path, repaired);
  if (listed.empty()) return;
  // The models are read from a document of their own: this one goes first, or the largest file
  // would be held twice.
  doc.reset();
  for (CPersManufacturer* manufacturer : listed) manufacturer->LoadBlocking();
}

void CPersManager::ListUnread(const std::filesystem::path& path, bool user, const std::string& reason) {
  // Its content cannot tell its label: its name does, as a save names files.
  const std::string label = perslabel::FromFileName(path.filename().string());
  if (CPersManufacturer* shown = GetItem(label, user)) {
    LogPersonalities("\"" + path.string() + "\" could not be read (" + reason + "); \"" + shown->GetLabel() +
                     "\" is shown from \"" + shown->GetFile().string() + "\", the file is left as it is");
    // Another copy of the one shown: a rename or a removal of it puts this aside too.
    m_files_aside.push_back({path, label, 1, false, shown, -1});
    return;
  }
  CPersManufacturer* manufacturer = Add(label, true, user);
  manufacturer->SetFile(path, label, false, -1);
  manufacturer->MarkUnread(path, reason);
}

bool CPersManager::GetLoadersRunning() const {
  for (const CPersManufacturer* m : m_manufacturers)
    if (m->GetLoaderRunning()) return true;
  return false;
}

bool CPersManager::WarmDigests(CSteadyClock::TTime deadline, const CSteadyClock& clock) {
  CDigestWarm warm(deadline, clock);
  for (CPersManufacturer* m : m_manufacturers) {
    if (!m->GetWatched() || !m->GetStale()) continue;
    m->GetDigest();
    if (warm.Expired()) return true;
  }
  return false;
}

void CPersManager::OnClock() {
  // A loader's hand-over notifies, which may look the manufacturer up in the list: one at a time.
  for (std::size_t i = 0; i < m_manufacturers.size(); ++i) m_manufacturers[i]->PollLoader();
}

void CPersManager::Notify(unsigned int code, int extra) {
  CCmdItem item(rcp::PersManager, cmd::Notify);
  item.SetArgument1(CArg(code));
  if (extra != -1) item.SetArgument2(CArg(static_cast<unsigned int>(extra)));
  NotifyUpwards(item);
}

CDigest CPersManager::CalculateDigest() const {
  CHash hash;
  for (CPersManufacturer* m : m_manufacturers) hash.Input(m->GetDigest());
  return hash.Get();
}

void CPersManager::Receive(const CCmdItem& item) {
  const TCmdRecepient r = item.GetRecepient();
  if (r == rcp::PersManager) {
    Process(item);
  } else if (rcp::InPersonalityTree(r)) {
    if (CPersManufacturer* m = GetItem(static_cast<unsigned int>(item.GetIndex()))) m->Receive(item);
  }
}

void CPersManager::Process(const CCmdItem& item) {
  CCmdMacro replies;
  switch (item.GetCommand()) {
    case cmd::GetCount: {
      CCmdItem reply = item;
      reply.SetArgument1(CArg(GetCount()));
      replies.Add(reply);
      break;
    }
    case cmd::Clear:
      Clear();
      break;
    case cmd::Add: {
      CPersManufacturer* m = nullptr;
      if (!persedit::Whole([&] {
            std::unique_ptr<CPersManufacturer> made = NewManufacturer(true);
            made->SetState(c_manufacturer_loaded);
            // Shown as unsaved from now on, so written at the next save even with no model.
            made->SetModified(true);
            m = Insert(std::move(made), item.GetArgument1().GetStringRef(), true, item.GetIndex());
          }))
        break;
      // What it was made with, told once the mirrors can hear of it, after the insertion.
      m->Notify(NOTIFY_STATE);
      Notify(NOTIFY_INSERT, IndexOf(m));
      m->Notify(NOTIFY_MODIFIED);
      break;
    }
    case cmd::Remove: {
      const CArg& which = item.GetArgument1();
      const CArg& key = item.GetArgument2();
      const unsigned int stash = key.GetType() == atUnsigned ? key.GetUnsigned() : 0;
      CPersManufacturer* m = nullptr;
      std::string refusal;
      bool removed = false;
      bool news = false;
      if (!persedit::Whole([&] {
            m = which.GetType() == atUnsigned ? GetItemUser(which.GetUnsigned())
                : which.GetType() == atString ? GetItemUser(which.GetStringRef())
                                              : nullptr;
            if (!m) return;
            // Kept whole: once its file is aside, its models could no longer be read.
            if (stash != 0) m->LoadBlocking();
            removed = TakeOut(m, stash, refusal, news);
          }) ||
          !m)
        break;
      if (removed) {
        TellRemoved(news);
        break;
      }
      // A refusal is answered with the reason, for the screen that asked; the manufacturer stays,
      // and nothing is kept aside for the undo to bring back, which the history is told by the key.
      persedit::RefuseAnswered(*this, [&](CCmdMacro& answers) {
        CCmdItem reply = item;
        reply.SetArgument2(CArg(refusal));
        answers.Add(reply);
        if (key.GetType() != atUnsigned) return;
        CCmdItem nothing_kept(rcp::PersManager, cmd::ccForgetStashed);
        nothing_kept.SetArgument1(key);
        answers.Add(nothing_kept);
      });
      break;
    }
    case cmd::ccRestoreStashed: {
      if (item.GetArgument1().GetType() != atUnsigned) break;
      const unsigned int key = item.GetArgument1().GetUnsigned();
      CPersManufacturer* m = nullptr;
      std::string refusal;
      if (!persedit::Whole([&] { m = BringBack(key, item.GetIndex(), &refusal); })) {
        // Asked for back and refused: should it never come, its unsaved edits are kept at the quit.
        MarkUndoAsked(key);
        break;
      }
      if (m) {
        Notify(NOTIFY_INSERT, IndexOf(m));
        break;
      }
      // A refusal is answered with the reason, for the screen and the history: what the key names
      // stays kept, so the same undo can be asked again once the cause is mended.
      if (refusal.empty()) break;
      persedit::RefuseAnswered(*this, [&](CCmdMacro& answers) {
        CCmdItem reply = item;
        reply.SetArgument2(CArg(refusal));
        answers.Add(reply);
      });
      break;
    }
    case cmd::ccUndoAsked:
      if (item.GetArgument1().GetType() == atUnsigned) MarkUndoAsked(item.GetArgument1().GetUnsigned());
      break;
    case cmd::ccForgetStashed:
      if (item.GetArgument1().GetType() == atUnsigned) ForgetStashed(item.GetArgument1().GetUnsigned());
      break;
    case cmd::Copy: {
      CPersManufacturer* source = GetItem(item.GetArgument1().GetUnsigned());
      if (!source) break;
      CPersManufacturer* copy = nullptr;
      bool news = false;
      if (!persedit::Whole([&] {
            // An unloaded source would give an empty copy.
            source->LoadBlocking();
            // Nor is anything copied of one whose file could not be read.
            if (!source->GetContentRefusal().empty()) return;
            // News when the library was saved before the copy, which comes unsaved.
            news = !GetModified();
            copy = CopyIn(*source, item.GetIndex());
            m_modified = true;
          }))
        break;
      if (copy) {
        Notify(NOTIFY_LIST);
        if (news) Notify(NOTIFY_MODIFIED);
        break;
      }
      // The refusal is answered, for the screen that asked and the history, which forgets the copy.
      persedit::RefuseAnswered(*this, [&](CCmdMacro& answers) {
        const std::string refusal = reasons::Make(TReason::Named, {source->GetLabel(), source->GetContentRefusal()});
        LogPersonalities("Did not copy " + refusal);
        CCmdItem reply = item;
        reply.SetArgument2(CArg(refusal));
        answers.Add(reply);
      });
      break;
    }
    case cmd::ccSave:
      SaveIfModified();
      break;
    case cmd::ccExportRafinUser: {
      CCmdItem reply = item;
      AnswerExportRafin(true, reply);
      replies.Add(reply);
      break;
    }
    default:
      break;
  }
  if (replies.GetCount() > 0) Send(std::move(replies));
}
