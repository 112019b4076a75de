#include "personality/PersManufacturer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <optional>
#include <system_error>

#include "app/App.h"
#include "app/Notify.h"
#include "core/Files.h"
#include "core/Reason.h"
#include "core/Shortage.h"
#include "core/Xml.h"
#include "personality/Labels.h"
#include "personality/PersDocument.h"
#include "personality/PersEdits.h"
#include "personality/PersManager.h"
#include "personality/PersModel.h"
#include "personality/ThreadManufacturer.h"

namespace {
const char* const c_manufacturer_source = "PersonalityManufacturer";
// Past this many names taken for one label, a new manufacturer gets no file.
constexpr unsigned int c_max_file_number = 1000;
}

CPersManufacturer::CPersManufacturer(CPersManager* manager, CColourManager* colours, CGoboManager* gobos,
                                     const std::string& extension)
    : CEnginePart(manager, rcp::PersManufacturer),
      m_manager(manager),
      m_colour_manager(colours),
      m_gobo_manager(gobos),
      m_extension(extension) {}

CPersManufacturer::~CPersManufacturer() {
  DeleteLoader();
  m_stash.Clear();
  ClearModels();
}

void CPersManufacturer::DeleteLoader() { m_loader.reset(); }

void CPersManufacturer::Forget() {
  DeleteLoader();
  ClearModels();
  m_state = c_manufacturer_not_loaded;
  m_unread_reason.clear();
  m_unread_file.clear();
  InvalidateDigest();
}

void CPersManufacturer::ClearModels() { m_models.Clear(); }

CPersModel* CPersManufacturer::GetItem(unsigned int index) const {
  return index < m_models.size() ? m_models[index] : nullptr;
}

CPersModel* CPersManufacturer::GetItem(const std::string& label) const {
  for (CPersModel* model : m_models)
    if (perslabel::Same(model->GetLabel(), label)) return model;
  return nullptr;
}

CPersModel* CPersManufacturer::GetItemFirst(const std::string& text) const {
  for (CPersModel* model : m_models)
    if (!perslabel::Less(model->GetLabel(), text)) return model;
  return m_models.empty() ? nullptr : m_models.back();
}

CPersModel* CPersManufacturer::GetItemWithLoad(unsigned int index) {
  LoadBlocking();
  return GetItem(index);
}

CPersModel* CPersManufacturer::GetItemWithLoad(const std::string& label) {
  LoadBlocking();
  return GetItem(label);
}

unsigned int CPersManufacturer::GetCountModes() {
  LoadBlocking();
  unsigned int count = 0;
  for (const CPersModel* model : m_models) count += std::max(1u, model->GetCount());
  return count;
}

int CPersManufacturer::IndexOf(const CPersModel* model) const {
  const auto it = std::find(m_models.begin(), m_models.end(), model);
  return it == m_models.end() ? -1 : static_cast<int>(it - m_models.begin());
}

int CPersManufacturer::GetIndex() const { return m_manager ? m_manager->IndexOf(this) : -1; }

bool CPersManufacturer::GetModified() const {
  return m_modified || std::any_of(m_models.begin(), m_models.end(), [](const CPersModel* m) { return m->GetModified(); });
}

std::filesystem::path CPersManufacturer::GetPath(const std::string& extension) const {
  if (!m_file.empty() && extension == m_extension) return m_file;
  const std::filesystem::path library = m_manager ? m_manager->GetPath() : std::filesystem::path();
  const std::filesystem::path folder = library / (m_user ? "User" : "Factory");
  const std::filesystem::path named = perslabel::PathInFolder(folder, m_label, extension);
  if (named.empty() || !m_manager || !m_manager->IsTaken(named, this)) return named;
  for (unsigned int number = 2; number < c_max_file_number; ++number) {
    const std::filesystem::path path = perslabel::PathInFolder(folder, m_label, extension, number);
    std::error_code error;
    if (path.empty()) break;
    if (!m_manager->IsTaken(path, this) &&
        std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found)
      return path;
  }
  return {};
}

void CPersManufacturer::SetFile(const std::filesystem::path& path, const std::string& label, bool shared,
                                int element) {
  m_file = path;
  m_file_label = label;
  m_file_shared = shared;
  m_file_element = element;
}

void CPersManufacturer::OnElementTakenOut(const std::filesystem::path& path, int element) {
  if (m_file == path && m_file_element > element) --m_file_element;
}

void CPersManufacturer::OnElementPutBack(const std::filesystem::path& path, int element) {
  if (m_file == path && m_file_element >= element) ++m_file_element;
}

int CPersManufacturer::SetIndex(CCmdItem& item) const {
  item.SetIndex(0u, GetIndex());
  return 1;
}

void CPersManufacturer::Notify(unsigned int code) {
  const int index = GetIndex();
  // One out of the list (made before it goes in, or kept aside) has no mirror to tell.
  if (index < 0) {
    InvalidateDigest();
    return;
  }
  CCmdItem item(rcp::PersManufacturer, cmd::Notify);
  item.SetIndex(0u, index);
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

void CPersManufacturer::MarkModified() {
  if (m_modified) return;
  m_modified = true;
  Notify(NOTIFY_MODIFIED);
}

bool CPersManufacturer::SetLabel(const std::string& label, bool silent, std::string* refusal) {
  if (silent) {
    if (label == m_label) return true;
    m_label = label;
    InvalidateDigest();
    return true;
  }
  std::string reason;
  bool news = false;
  const bool renamed = Rename(label, reason, news);
  if (renamed) TellRenamed(news);
  if (refusal) *refusal = reason;
  return renamed || reason.empty();
}

bool CPersManufacturer::Rename(const std::string& label, std::string& refusal, bool& news) {
  if (label == m_label) return false;
  // Copied before anything moves: once its file has the new name, nothing may fail.
  std::string renamed = label;
  std::filesystem::path file;
  bool moved = false;
  if (m_user) {
    // The models are read under the element's label: read them before the label changes.
    LoadBlocking();
    // Unread, the label lives in a file it cannot write: the rename would reach no file.
    std::string reason = UnreadRefusal();
    if (!reason.empty() || !MoveFiles(label, file, moved, reason)) {
      CApp::Log(c_manufacturer_source, "Rename to \"" + label + "\" refused: " + reason + ".", 1);
      refusal.swap(reason);
      return false;
    }
  }
  if (moved && !m_file.empty()) m_file.swap(file);
  m_label.swap(renamed);
  InvalidateDigest();
  // Unsaved before anything is told: memory refused for the telling leaves the rename whole.
  news = !m_modified;
  m_modified = true;
  return true;
}

void CPersManufacturer::TellRenamed(bool news) {
  Notify(NOTIFY_LABEL);
  if (news) Notify(NOTIFY_MODIFIED);
}

void CPersManufacturer::AdoptLabel(std::string&& label) {
  if (label == m_label) return;
  m_label.swap(label);
  InvalidateDigest();
}

bool CPersManufacturer::MoveFiles(const std::string& label, std::filesystem::path& file, bool& moved,
                                  std::string& reason) {
  if (const CPersManufacturer* other = m_manager ? m_manager->GetOtherUser(label, this) : nullptr) {
    // Listed as not read, its file is what holds the label.
    const std::string unread = other->GetContentRefusal();
    reason = unread.empty() ? reasons::Make(TReason::LabelTaken) : reasons::Make(TReason::LabelTakenBecause, {unread});
    return false;
  }
  // A file shared with other manufacturers keeps its name; the element takes the label when saved.
  std::filesystem::path from;
  std::filesystem::path to;
  if (!m_file_shared) {
    from = GetPath("xml");
    to = from.empty() ? std::filesystem::path() : perslabel::PathInFolder(from.parent_path(), label, "xml");
    std::error_code error;
    if (to.empty()) {
      reason = reasons::Make(TReason::ItsFileHasNoName);
      return false;
    }
    if (to != from && std::filesystem::symlink_status(to, error).type() != std::filesystem::file_type::not_found) {
      reason = reasons::Make(TReason::FileExists, {to.filename().string()});
      return false;
    }
  }
  // The manufacturer's own path after the move, made before it.
  if (!m_file.empty()) file = to;
  const std::function<bool(std::string&)> move = [&](std::string& why) {
    std::error_code error;
    if (to == from || !std::filesystem::is_regular_file(std::filesystem::symlink_status(from, error))) return true;
    // Never over a file that took the name since it was looked at.
    if (files::MoveNoReplace(from, to, error)) {
      moved = true;
      return true;
    }
    // The file keeps the old name, so the label must too: else a restart shows both.
    CApp::Log(c_manufacturer_source, "Failed to rename " + from.string() + ": " + error.message(), 1);
    why = error == std::errc::file_exists ? reasons::Make(TReason::FileExists, {to.filename().string()})
                                          : error.message();
    return false;
  };
  // Other copies under the old label would be listed again at the next start.
  return m_manager ? m_manager->MoveForRename(this, label, move, reason) : move(reason);
}

void CPersManufacturer::SetUser(bool user, bool silent) {
  if (user == m_user) return;
  m_user = user;
  // The file lies in the other library's folder: it is no longer this manufacturer's.
  SetFile({}, {}, false);
  InvalidateDigest();
  if (!silent) Notify(NOTIFY_USER);
}

void CPersManufacturer::SetState(TPersManufacturerState state) {
  if (state == m_state) return;
  m_state = state;
  Notify(NOTIFY_STATE);
}

void CPersManufacturer::SetRevision(unsigned int revision, bool) { m_revision = revision; }

void CPersManufacturer::SetLoadingProgress(float progress) {
  if (progress > 1.0f) progress = 1.0f;
  if (progress == m_loading_progress && !std::isnan(progress)) return;
  m_loading_progress = progress;
  Notify(NOTIFY_PROGRESS);
}

void CPersManufacturer::SetModified(bool modified) {
  const bool changed = modified != m_modified;
  m_modified = modified;
  if (!modified)
    for (CPersModel* model : m_models) model->SetModified(false);
  if (changed) Notify(NOTIFY_MODIFIED);
}

std::string CPersManufacturer::UniqueModelLabel(const std::string& wanted) const {
  return perslabel::MakeUnique(wanted, "Model", [this](const std::string& c) { return GetItem(c) != nullptr; });
}

CPersModel* CPersManufacturer::Add(const std::string& label, int index, bool silent) {
  CPersModel* model = Insert(NewModel(label), index);
  if (!silent) TellModels();
  return model;
}

std::unique_ptr<CPersModel> CPersManufacturer::NewModel(const std::string& label) {
  auto model = std::make_unique<CPersModel>(m_colour_manager, m_gobo_manager, this);
  model->SetLabel(UniqueModelLabel(label), true);
  return model;
}

CPersModel* CPersManufacturer::Insert(std::unique_ptr<CPersModel> model, int index) {
  CPersModel* placed = m_models.Insert(std::move(model), index);
  InvalidateDigest();
  return placed;
}

CPersModel* CPersManufacturer::CopyIn(const CPersModel& source, int index) {
  // Made whole beside the list: memory refused on the way leaves no half copy in it.
  std::unique_ptr<CPersModel> copy = NewModel(source.GetLabel());
  *copy = source;
  return Insert(std::move(copy), index);
}

void CPersManufacturer::TellModels() {
  // Marked before anything is told: memory refused for the telling leaves the change whole.
  MarkModified();
  Notify(NOTIFY_LIST);
}

void CPersManufacturer::Remove(const CPersModel* model, unsigned int stash) {
  if (TakeOut(model, stash)) TellModels();
}

bool CPersManufacturer::TakeOut(const CPersModel* model, unsigned int stash) {
  if (!m_models.Contains(model)) return false;
  // The room to keep it is made before it leaves the list, where nothing may fail any more.
  std::optional<CStashed<CPersModel>::TRoom> room;
  if (stash != 0) room.emplace(CStashed<CPersModel>::MakeRoom(stash));
  std::unique_ptr<CPersModel> taken = m_models.Take(model);
  if (room) m_stash.Keep(std::move(*room), std::move(taken));
  InvalidateDigest();
  return true;
}

bool CPersManufacturer::Restore(unsigned int key, int index) {
  CPersModel* model = BringBack(key, index);
  if (model) TellBroughtBack(*model);
  return model != nullptr;
}

CPersModel* CPersManufacturer::BringBack(unsigned int key, int index) {
  CPersModel* kept = m_stash.Find(key);
  if (!kept) return nullptr;
  // What it takes (its label, room in the list) is allocated while it is still kept: once out of the
  // stash nothing may fail. A label memory refuses stays as it was.
  const std::string unique = UniqueModelLabel(kept->GetLabel());
  m_models.reserve(m_models.size() + 1);
  if (unique != kept->GetLabel()) kept->SetLabel(unique, true);
  return Insert(m_stash.Take(key), index);
}

void CPersManufacturer::TellBroughtBack(CPersModel& model) {
  // Unsaved, as an added model: its manufacturer's file no longer holds it.
  model.SetModified(true);
  TellModels();
}

bool CPersManufacturer::ForgetStashed(unsigned int key) { return m_stash.Forget(key); }

void CPersManufacturer::Clear() {
  if (m_models.empty()) return;
  ClearModels();
  Notify(NOTIFY_LIST);
  MarkModified();
}

CPersManufacturer& CPersManufacturer::operator=(const CPersManufacturer& other) {
  if (this == &other) return *this;
  if (other.m_user != m_user) {
    m_user = other.m_user;
    Notify(NOTIFY_USER);
  }
  // A copy of an unread manufacturer is no more its file's content than what it copies.
  m_unread_reason = other.m_unread_reason;
  m_unread_file = other.m_unread_file;
  SetState(other.m_state);
  ClearModels();
  for (const CPersModel* source : other.m_models) {
    auto owned = std::make_unique<CPersModel>(m_colour_manager, m_gobo_manager, this);
    owned->SetLabel(UniqueModelLabel(source->GetLabel()), true);
    CPersModel* model = m_models.push_back(std::move(owned));
    *model = *source;
  }
  Notify(NOTIFY_LIST);
  return *this;
}

void CPersManufacturer::Fill(pugi::xml_node manufacturer, const CPersModel* model) const {
  manufacturer.append_attribute("label") = m_label.c_str();
  manufacturer.append_attribute("revision") = static_cast<int>(m_revision);
  for (const CPersModel* each : m_models)
    if (!model || each == model) each->Save(manufacturer.append_child("model"));
}

bool CPersManufacturer::ToXml(const CPersModel* model, std::string& text) const {
  try {
    xml::CDocument doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    declaration.append_attribute("standalone") = "no";
    Fill(doc.append_child("personalities").append_child("manufacturer"), model);
    return xml::ToString(doc, text);
  } catch (const std::bad_alloc&) {
    std::string().swap(text);
    return false;
  }
}

bool CPersManufacturer::SaveToCustomPath(const std::filesystem::path& path, const CPersModel* model) {
  try {
    return SaveUnguarded(path, model);
  } catch (const std::bad_alloc&) {
    // Whatever it had begun is gone with the stack: the old file stays, and so do the edits.
    CApp::Log(c_manufacturer_source,
              "Failed to save " + path.string() + ": " + reasons::Key(TReason::NotEnoughMemory), 1);
    if (m_manager && !path.empty() && path == GetPath("xml"))
      m_manager->ReportSaveFailure(m_label, std::string(shortage::c_not_enough_memory));
    return false;
  }
}

bool CPersManufacturer::SaveUnguarded(const std::filesystem::path& path, const CPersModel* model) {
  // Models not read yet would otherwise be written as none, emptying the file.
  LoadBlocking();
  const std::filesystem::path own = GetPath("xml");
  const bool to_own = !path.empty() && path == own;
  const std::string unread = to_own ? UnreadRefusal() : std::string();
  if (!unread.empty()) {
    // Its file holds what could not be read: written from the models made since, it would lose it.
    const std::string& reason = unread;
    CApp::Log(c_manufacturer_source, "Did not save " + path.string() + ": " + reason, 1);
    if (m_manager) m_manager->ReportSaveFailure(m_label, reason);
    return false;
  }
  if (to_own) {
    std::error_code error;
    const std::filesystem::path folder = own.parent_path();
    if (!std::filesystem::is_directory(folder, error)) {
      std::filesystem::create_directories(folder, error);
      if (error) CApp::Log(c_manufacturer_source, "Failed to create directory: " + folder.string(), 1);
    }
  }
  std::string reason = reasons::Make(TReason::TheFileHasNoName);
  std::string text;
  std::error_code missing;
  // A file shared with other manufacturers keeps theirs: only this one's element is written anew.
  const bool shared = to_own && m_file_shared &&
                      std::filesystem::symlink_status(path, missing).type() != std::filesystem::file_type::not_found;
  bool written = !path.empty();
  int element = shared ? m_file_element : 0;
  if (written && shared) {
    std::string error;
    written = persdocument::Rewrite(
        path, element, m_file_label, [this](pugi::xml_node manufacturer) { Fill(manufacturer, nullptr); }, text,
        error);
    if (!written)
      reason = error == shortage::c_not_enough_memory ? error : reasons::Make(TReason::SharedFileRefused, {error});
  } else if (written && !ToXml(model, text)) {
    written = false;
    reason = shortage::c_not_enough_memory;
  }
  if (!written || !files::WriteAtomic(path, text, c_manufacturer_source, files::c_mode_default, &reason)) {
    CApp::Log(c_manufacturer_source, "Failed to save " + path.string() + ": " + reason, 1);
    // An edit that stays unsaved is told on screen; an upload's copy reports its own failure.
    if (to_own && m_manager) m_manager->ReportSaveFailure(m_label, reason);
    return false;
  }
  // Only the manufacturer's own file holds its edits; an upload copy leaves them pending.
  if (!to_own) return true;
  // From now on it is read from and written to this file, whatever its label becomes.
  SetFile(path, m_label, shared, element);
  if (m_modified) {
    m_modified = false;
    Notify(NOTIFY_MODIFIED);
  }
  for (CPersModel* each : m_models) each->SetModified(false);
  return true;
}

bool CPersManufacturer::SaveToDefaultPath() { return SaveToCustomPath(GetPath("xml"), nullptr); }

void CPersManufacturer::LoadNonBlocking() {
  if (m_loader) return;
  if (m_state == c_manufacturer_unread && !ReadAgain()) {
    // Asked again: the screen that asked hears that it stays unread.
    Notify(NOTIFY_STATE);
    return;
  }
  if (m_state != c_manufacturer_not_loaded) return;
  m_loader = std::make_unique<TThreadManufacturer>(m_colour_manager, m_gobo_manager, GetPath("xml"), this, GetCount(),
                                                   false, false);
}

void CPersManufacturer::LoadBlocking() {
  if (m_state == c_manufacturer_loaded) return;
  if (m_state == c_manufacturer_unread && !ReadAgain()) return;
  if (!m_loader)
    m_loader = std::make_unique<TThreadManufacturer>(m_colour_manager, m_gobo_manager, GetPath("xml"), this, GetCount(),
                                                     false, true);
  m_loader->Wait();
  SetLoadingProgress(m_loader->GetProgress());
  Adopt(*m_loader);
  DeleteLoader();
  if (m_state != c_manufacturer_loaded) return;
  Notify(NOTIFY_STATE);
}

bool CPersManufacturer::PollLoader() {
  if (!m_loader) return false;
  SetLoadingProgress(m_loader->GetProgress());
  if (!m_loader->GetDone()) return false;
  const std::unique_ptr<TThreadManufacturer> loader = std::move(m_loader);
  Adopt(*loader);
  return true;
}

void CPersManufacturer::Adopt(TThreadManufacturer& loader) {
  if (!loader.GetFailure().empty()) {
    MarkUnread(loader.GetPath(), loader.GetFailure());
    return;
  }
  // Known by its name only until now: the file holds it alone, under the label found there.
  if (GetFileKnownByName()) SetFile(m_file, loader.GetLabelFound(), false, 0);
  // With room for the models made before: adopting them allocates nothing, and memory refused leaves
  // every model read with the loader, for the adoption asked again.
  COwnedList<CPersModel> models = loader.TakeModels(m_models.size());
  CopyList(models);
}

void CPersManufacturer::MarkUnread(const std::filesystem::path& file, const std::string& reason) {
  m_unread_reason = reason;
  m_unread_file = file;
  CApp::Log(c_manufacturer_source,
            "\"" + m_label + "\" is not read (" + reason + "); " + file.string() + " is kept as it is", 1);
  SetState(c_manufacturer_unread);
}

bool CPersManufacturer::ReadAgain() {
  // A copy of an unread one was never read from a file of its own: there is nothing to read again.
  if (!m_models.empty() || m_stash.GetCount() != 0 || m_unread_file != GetPath("xml")) return false;
  m_unread_reason.clear();
  m_unread_file.clear();
  SetState(c_manufacturer_not_loaded);
  return true;
}

std::string CPersManufacturer::GetContentRefusal() const {
  if (m_state != c_manufacturer_unread) return {};
  return reasons::Make(TReason::FileNotRead, {m_unread_file.filename().string(), m_unread_reason});
}

std::string CPersManufacturer::UnreadRefusal() const {
  const std::string refusal = GetContentRefusal();
  return refusal.empty() ? refusal : reasons::Make(TReason::NotWrittenOver, {refusal});
}

void CPersManufacturer::CopyList(COwnedList<CPersModel>& models) {
  for (CPersModel* model : models) model->SetEnginePartParent(this);
  // Models that reached the manufacturer before its file was read are kept beside the read ones.
  models.Append(std::move(m_models));
  m_models.swap(models);
  m_models.StableSort([](const CPersModel* a, const CPersModel* b) { return *a < *b; });
  InvalidateDigest();
  // Read before anything is told: memory refused for the telling leaves the models adopted, never to
  // be read again beside themselves.
  const bool was_loaded = m_state == c_manufacturer_loaded;
  m_state = c_manufacturer_loaded;
  Notify(NOTIFY_LIST);
  if (!was_loaded) Notify(NOTIFY_STATE);
}

CDigest CPersManufacturer::CalculateDigest() const {
  CHash hash;
  hash.Input(m_label);
  hash.Input(m_user ? 1 : 0);
  for (CPersModel* model : m_models) hash.Input(model->GetDigest());
  return hash.Get();
}

void CPersManufacturer::Receive(const CCmdItem& item) {
  const TCmdCommand command = item.GetCommand();
  if (command == cmd::ccDigest || command == cmd::ccGetLoop || command == cmd::ccGetContent) m_watched = true;
  const TCmdRecepient r = item.GetRecepient();
  if (r == rcp::PersManufacturer) {
    Process(item);
  } else if ((r >= rcp::PersModel && r <= rcp::PersModeSubSlot) ||
             (r >= rcp::PersModelRange && r <= rcp::PersModeSubSlotColour)) {
    if (CPersModel* model = GetItem(static_cast<unsigned int>(item.GetIndexSub()))) model->Receive(item);
  }
}

void CPersManufacturer::Process(const CCmdItem& item) {
  // The changes of the models' list, before the answers below are made: a change copies nothing
  // before it is made.
  switch (item.GetCommand()) {
    case cmd::Add: {
      CPersModel* model = nullptr;
      if (!persedit::Whole([&] {
            // A model added before the file is read would be lost or duplicated by the load.
            LoadBlocking();
            std::unique_ptr<CPersModel> made = NewModel(item.GetArgument1().GetStringRef());
            made->AddChange(item.GetArgument2().GetStringRef(), "Initial version", -1, true);
            model = Insert(std::move(made), item.GetIndexSub());
          }))
        return;
      model->SetModified(true);
      TellModels();
      model->Notify(NOTIFY_LIST_CHANGE);
      return;
    }
    case cmd::Remove: {
      const CArg& which = item.GetArgument1();
      const CArg& key = item.GetArgument2();
      bool removed = false;
      if (persedit::Whole([&] {
            const CPersModel* model = which.GetType() == atUnsigned ? GetItem(which.GetUnsigned())
                                      : which.GetType() == atString ? GetItem(which.GetStringRef())
                                                                    : nullptr;
            removed = TakeOut(model, key.GetType() == atUnsigned ? key.GetUnsigned() : 0);
          }) &&
          removed)
        TellModels();
      return;
    }
    case cmd::ccRestoreStashed: {
      if (item.GetArgument1().GetType() != atUnsigned) return;
      CPersModel* model = nullptr;
      if (persedit::Whole([&] { model = BringBack(item.GetArgument1().GetUnsigned(), item.GetIndexSub()); }) &&
          model)
        TellBroughtBack(*model);
      return;
    }
    case cmd::Copy: {
      CPersModel* copy = nullptr;
      if (persedit::Whole([&] {
            CPersManufacturer* source = m_manager ? m_manager->GetItem(item.GetArgument1().GetUnsigned()) : nullptr;
            if (!source) return;
            // An unloaded source would copy nothing; an unloaded target would lose the copy.
            source->LoadBlocking();
            const CPersModel* model = source->GetItem(item.GetArgument2().GetUnsigned());
            if (!model) return;
            LoadBlocking();
            copy = CopyIn(*model, item.GetIndexSub());
          }) &&
          copy)
        TellModels();
      return;
    }
    case cmd::SetLabel: {
      std::string refusal;
      bool renamed = false;
      bool news = false;
      if (!persedit::Whole([&] { renamed = Rename(item.GetArgument1().GetStringRef(), refusal, news); })) return;
      // A change is told by its notification; a refusal, or a label it had already, is answered
      // with the label it has and the reason, for the screen that waits for either.
      if (renamed) {
        TellRenamed(news);
        return;
      }
      const auto fill = [&](CCmdMacro& answers) {
        CCmdItem reply = item;
        reply.SetArgument1(CArg(m_label));
        reply.SetArgument2(CArg(refusal));
        answers.Add(reply);
      };
      if (!refusal.empty()) {
        // Refused, it changed nothing.
        persedit::RefuseAnswered(*this, fill);
        return;
      }
      CCmdMacro answers;
      fill(answers);
      Send(std::move(answers));
      return;
    }
    default:
      break;
  }
  CCmdMacro replies;
  CCmdItem reply = item;
  auto answer = [&](const CArg& value) {
    reply.SetArgument1(value);
    replies.Add(reply);
  };
  switch (item.GetCommand()) {
    case cmd::GetCount:
      answer(CArg(GetCount()));
      break;
    case cmd::Clear:
      Clear();
      break;
    case cmd::Load:
      LoadNonBlocking();
      break;
    case cmd::GetLabel:
      answer(CArg(m_label));
      break;
    case cmd::GetState:
      answer(CArg(static_cast<unsigned int>(m_state)));
      break;
    case cmd::ccGetError:
      // Why it is unread, and the file, for the screen that shows it.
      reply.SetArgument2(CArg(m_unread_file.string()));
      answer(CArg(m_unread_reason));
      break;
    case cmd::ccGetInitialInfo: {
      reply.SetCommand(cmd::GetLabel);
      answer(CArg(m_label));
      reply = item;
      if (m_state != c_manufacturer_not_loaded) {
        reply.SetCommand(cmd::GetState);
        answer(CArg(static_cast<unsigned int>(m_state)));
        reply = item;
      }
      if (m_user) {
        reply.SetCommand(cmd::GetUser);
        answer(CArg(true));
        // A new mirror presumes a user manufacturer unsaved: one that comes back (an undone
        // removal) or is listed may well be saved.
        reply = item;
        reply.SetCommand(cmd::ccGetModified);
        answer(CArg(GetModified()));
      }
      break;
    }
    case cmd::GetUser:
      answer(CArg(m_user));
      break;
    case cmd::ccGetLoop:
    case cmd::ccDigest:
      answer(CArg(GetDigest()));
      break;
    case cmd::ccSave:
      SaveToDefaultPath();
      break;
    case cmd::ccGetModified:
      answer(CArg(GetModified()));
      break;
    case cmd::ccSetLoaded:
      if (m_manager) m_manager->SetLoaded(this);
      break;
    default:
      break;
  }
  if (replies.GetCount() > 0) Send(std::move(replies));
}
