#include "personality/PersManager.h"

#include <algorithm>
#include <system_error>

#include "app/App.h"
#include "app/Notify.h"
#include "personality/Labels.h"
#include "personality/PersModel.h"

bool g_flag_count = false;
bool g_flag_rafin_export = false;

namespace {

const char* const c_source = "PersonalityManager";

std::filesystem::path LibraryFolder() {
  const std::string common = CApp::GetPathCommonData();
  return common.empty() ? std::filesystem::path() : std::filesystem::path(common) / "Personalities";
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
      m_version_file(m_path) {}

CPersManager::~CPersManager() {
  Notify(NOTIFY_RELEASE);
  DeleteAll();
}

void CPersManager::DeleteAll() {
  while (!m_manufacturers.empty()) {
    CPersManufacturer* last = m_manufacturers.back();
    m_manufacturers.pop_back();
    delete last;
  }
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

bool CPersManager::HasOtherUser(const std::string& label, const CPersManufacturer* self) const {
  return std::any_of(m_manufacturers.begin(), m_manufacturers.end(), [&](const CPersManufacturer* m) {
    return m != self && m->GetUser() && perslabel::Same(m->GetLabel(), label);
  });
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
  std::stable_sort(m_manufacturers.begin(), m_manufacturers.end(),
                   [](const CPersManufacturer* a, const CPersManufacturer* b) {
                     if (a->GetUser() != b->GetUser()) return a->GetUser();
                     return perslabel::Less(a->GetLabel(), b->GetLabel());
                   });
}

void CPersManager::MarkModified() {
  const bool before = GetModified();
  m_modified = true;
  if (!before) Notify(NOTIFY_MODIFIED);
}

CPersManufacturer* CPersManager::Add(const std::string& label, bool silent, bool user) {
  auto* manufacturer = new CPersManufacturer(this, m_colour_manager, m_gobo_manager, "xml");
  const std::string chosen = perslabel::MakeUnique(label, "Manufacturer", [&](const std::string& candidate) {
    return std::any_of(m_manufacturers.begin(), m_manufacturers.end(), [&](const CPersManufacturer* m) {
      if (m->GetUser() != user) return false;
      return user ? perslabel::Same(m->GetLabel(), candidate) : m->GetLabel() == candidate;
    });
  });
  m_manufacturers.push_back(manufacturer);
  SortLT();
  manufacturer->SetLabel(chosen, true);
  manufacturer->SetUser(user, silent);
  InvalidateDigest();
  if (!silent) {
    Notify(NOTIFY_LIST);
    MarkModified();
  }
  return manufacturer;
}

void CPersManager::Remove(const CPersManufacturer* manufacturer) {
  const auto it = std::find(m_manufacturers.begin(), m_manufacturers.end(), manufacturer);
  if (!manufacturer || it == m_manufacturers.end()) return;
  const std::filesystem::path path = manufacturer->GetPath("xml");
  std::error_code error;
  // Only a regular file is moved aside, never a folder or what a link points to.
  if (!path.empty() && std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error))) {
    std::filesystem::path aside = path;
    aside += ".removed";
    std::filesystem::rename(path, aside, error);
    if (error) CApp::Log(c_source, "Failed to remove " + path.string() + ": " + error.message(), 1);
  }
  m_manufacturers.erase(it);
  delete manufacturer;
  Notify(NOTIFY_LIST);
  MarkModified();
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

void CPersManager::SetPath(const std::filesystem::path& path) { m_path = path; }

void CPersManager::SetLoaded(CPersManufacturer*) {}

void CPersManager::Save() {
  CApp::Log(c_source, "Saving user personalities...", 1);
  for (CPersManufacturer* m : m_manufacturers)
    if (m->GetUser()) m->SaveToDefaultPath();
}

void CPersManager::SaveIfModified() {
  CApp::Log(c_source, "Saving user personalities... (if modfied)", 1);
  for (CPersManufacturer* m : m_manufacturers)
    if (m->GetUser() && m->GetModified()) m->SaveToDefaultPath();
}

void CPersManager::Load() {}
void CPersManager::LoadXml(bool) {}
void CPersManager::LoadFile(const std::filesystem::path&, bool) {}
void CPersManager::CleanUpOldFilesInApplicationDirectory() {}
void CPersManager::CopyPersonalitiesToUserDirectory() {}
void CPersManager::ExportRafinFactory() {}
void CPersManager::ExportRafinUser() {}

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
  } else if (r == rcp::PersManufacturer || (r >= rcp::PersModel && r <= rcp::PersModeSubSlot) ||
             (r >= rcp::PersModelRange && r <= rcp::PersModeSubSlotColour)) {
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
      CPersManufacturer* m = Add(item.GetArgument1().GetString(), true, true);
      m->SetState(c_manufacturer_loaded);
      Notify(NOTIFY_INSERT, IndexOf(m));
      break;
    }
    case cmd::Remove: {
      const CArg& which = item.GetArgument1();
      if (which.GetType() == atUnsigned)
        Remove(GetItemUser(which.GetUnsigned()));
      else if (which.GetType() == atString)
        Remove(GetItemUser(which.GetString()));
      break;
    }
    case cmd::Copy: {
      const CPersManufacturer* source = GetItem(item.GetArgument1().GetUnsigned());
      if (!source) break;
      CPersManufacturer* copy = Add(source->GetLabel(), false, true);
      *copy = *source;
      copy->SetUser(true, false);
      break;
    }
    case cmd::ccSave:
      SaveIfModified();
      break;
    case cmd::ccExportRafinUser:
      ExportRafinUser();
      break;
    default:
      break;
  }
  if (replies.GetCount() > 0) Send(replies);
}
