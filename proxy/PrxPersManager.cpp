#include "proxy/PrxPersManager.h"

#include <algorithm>
#include <utility>

#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "core/CmdMacro.h"
#include "core/DigestWarm.h"
#include "proxy/MirrorList.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/Requests.h"
#include "proxy/Stash.h"
#include "proxy/PrxPersRange.h"
#include "proxy/SubjectList.h"

CPrxPersManager::CPrxPersManager(CProxyPersonality* proxy) : m_proxy(proxy) {}

CPrxPersManager::~CPrxPersManager() {
  m_removal.Clear();
  Release();
  DeleteFromBack(m_manufacturers);
}

void CPrxPersManager::ReleaseOwned() { ReleaseEach(m_manufacturers); }

unsigned CPrxPersManager::GetCountFactory() const {
  return static_cast<unsigned>(std::count_if(m_manufacturers.begin(), m_manufacturers.end(),
                                             [](const auto& m) { return !m->CountsAsUser(); }));
}

CPrxPersManufacturer* CPrxPersManager::GetItem(unsigned index) const { return ItemIn(m_manufacturers, index); }

CPrxPersManufacturer* CPrxPersManager::GetItemUser(unsigned index) const {
  return index < GetCountUser() ? GetItem(index) : nullptr;
}

CPrxPersManufacturer* CPrxPersManager::GetItemFactory(unsigned index) const {
  return index < GetCountFactory() ? GetItem(GetCountUser() + index) : nullptr;
}

CPrxPersManufacturer* CPrxPersManager::GetItemUser(const std::string& label) const {
  for (const auto& m : m_manufacturers)
    if (m->GetUser() && EqualsIgnoringCase(m->GetLabel(), label)) return m.get();
  return nullptr;
}

CPrxPersManufacturer* CPrxPersManager::GetItemFactory(const std::string& label) const {
  for (const auto& m : m_manufacturers)
    if (!m->GetUser() && EqualsIgnoringCase(m->GetLabel(), label)) return m.get();
  return nullptr;
}

CPrxPersManufacturer* CPrxPersManager::GetItem(const std::string& label, bool user) const {
  return user ? GetItemUser(label) : GetItemFactory(label);
}

CPrxPersManufacturer* CPrxPersManager::GetItemFirstFactory(const std::string& text) const {
  for (const auto& m : m_manufacturers)
    if (!m->GetUser() && CompareIgnoringCase(m->GetLabel(), text) >= 0) return m.get();
  return nullptr;
}

CPrxPersManufacturer* CPrxPersManager::GetItemFirstUser(const std::string& text) const {
  for (const auto& m : m_manufacturers)
    if (m->GetUser() && CompareIgnoringCase(m->GetLabel(), text) >= 0) return m.get();
  return nullptr;
}

CPrxPersManufacturer* CPrxPersManager::GetItemFirst(const std::string& text) const {
  if (CPrxPersManufacturer* m = GetItemFactory(text)) return m;
  if (CPrxPersManufacturer* m = GetItemUser(text)) return m;
  if (CPrxPersManufacturer* m = GetItemFirstFactory(text)) return m;
  return GetItemFirstUser(text);
}

int CPrxPersManager::IndexOf(const CPrxPersManufacturer* manufacturer) const {
  return IndexIn(m_manufacturers, manufacturer);
}

int CPrxPersManager::IndexInEngine(const CPrxPersManufacturer* manufacturer) const {
  return ::IndexInEngine(m_manufacturers, m_removed, manufacturer);
}

unsigned CPrxPersManager::UsersInEngine() const {
  unsigned users = GetCountUser();
  for (const CPrxPersManufacturer* m : m_removed)
    if (m->CountsAsUser() && IndexOf(m) >= 0 && users > 0) --users;
  return users;
}

int CPrxPersManager::IndexOfFactory(const CPrxPersManufacturer* manufacturer) const {
  const int position = IndexOf(manufacturer);
  return position < 0 ? -1 : position - static_cast<int>(GetCountUser());
}

void CPrxPersManager::Send(const CCmdMacro& macro) {
  if (m_proxy) m_proxy->SendToEngine(macro);
}

void CPrxPersManager::Send(CCmdMacro&& macro) {
  if (m_proxy) m_proxy->SendToEngine(std::move(macro));
}

void CPrxPersManager::Add() {
  // Placed where the undo addresses it, whatever else was sent before the mirror heard of it.
  const unsigned position = m_users_in_flight.Next(UsersInEngine());
  CCmdItem add(rcp::PersManager, cmd::Add);
  add.SetIndex(static_cast<int>(position));
  CCmdItem undo(rcp::PersManager, cmd::Remove);
  undo.SetArgument1(CArg(position));
  CCmdMacro macro = Undoable(add, undo);
  m_users_in_flight.EndCreation(macro, CCmdItem(rcp::PersManager, cmd::GetCount), ++m_serial);
  Send(macro);
}

void CPrxPersManager::Add(const CClipPasteManufacturer& manufacturer) {
  Add(std::vector<const CClipPasteManufacturer*>{&manufacturer});
}

void CPrxPersManager::Add(const std::vector<const CClipPasteManufacturer*>& manufacturers,
                          std::shared_ptr<const void> owner) {
  if (manufacturers.empty()) return;
  const unsigned count = static_cast<unsigned>(manufacturers.size());
  // One batch: each record is created and filled at its own index past the one before it, and the
  // undo takes them away from the last to the first. Every place is taken now, as if the batch
  // went at once: nothing else goes before it.
  const unsigned first = m_users_in_flight.Next(UsersInEngine(), count);
  CCmdMacro macro;
  for (unsigned position = first + count; position-- > first;)
    AddUndoSet(macro, CCmdItem(rcp::PersManager, cmd::Remove), CArg(position));
  const unsigned serial = ++m_serial;
  m_users_in_flight.SetSerial(serial);
  // From values alone, so that it may run on another thread.
  auto build = [manufacturers, owner, first, serial](CCmdMacro& batch, std::stop_token stop) {
    unsigned position = first;
    for (const CClipPasteManufacturer* manufacturer : manufacturers) {
      if (stop.stop_requested()) return;
      CCmdItem add(rcp::PersManager, cmd::Add);
      add.SetIndex(static_cast<int>(position));
      add.SetArgument1(CArg(manufacturer->GetLabel()));
      manufacturer->AppendCreation(batch, add, stop);
      ++position;
    }
    AddRemovalCount(batch, CCmdItem(rcp::PersManager, cmd::GetCount), serial);
  };
  // Refused, its count alone goes: the answer gives back the places taken above.
  CCmdMacro refused;
  AddRemovalCount(refused, CCmdItem(rcp::PersManager, cmd::GetCount), serial);
  // Commands built ahead are only readdressed: that goes here and now, so that the paste leaves
  // within this frame.
  const bool ready = std::all_of(manufacturers.begin(), manufacturers.end(),
                                 [](const CClipPasteManufacturer* manufacturer) { return manufacturer->CreationReady(); });
  if (m_proxy)
    m_proxy->SendToEngineWhenBuilt(std::move(macro), std::move(build), owner != nullptr && !ready, std::move(refused));
}

void CPrxPersManager::CopyFromFactory(const CPrxPersManufacturer* source) {
  const int position = IndexInEngine(source);
  if (position < 0) return;
  CCmdItem copy(rcp::PersManager, cmd::Copy);
  copy.SetArgument1(CArg(static_cast<unsigned>(position)));
  const unsigned at = m_users_in_flight.Next(UsersInEngine());
  copy.SetIndex(static_cast<int>(at));
  CCmdItem undo(rcp::PersManager, cmd::Remove);
  undo.SetArgument1(CArg(at));
  CCmdMacro macro = Undoable(copy, undo);
  m_users_in_flight.EndCreation(macro, CCmdItem(rcp::PersManager, cmd::GetCount), ++m_serial);
  Send(macro);
}

void CPrxPersManager::Remove(const std::vector<CPrxPersManufacturer*>& manufacturers) {
  std::vector<CPrxPersManufacturer*> named;
  for (CPrxPersManufacturer* m : manufacturers) {
    // A manufacturer just added counts as a user one before the engine has told its kind.
    if (!m || !m->CountsAsUser() || IndexOf(m) < 0) continue;
    if (std::find(named.begin(), named.end(), m) == named.end()) named.push_back(m);
  }
  if (!named.empty())
    m_removal.Set(std::move(named), m_proxy,
                  [this](const std::vector<CPrxPersManufacturer*>&, const std::string& why) { TellRemovalUnsent(why); });
}

void CPrxPersManager::TellRefused(TRefused what, const std::string& reason, const std::string& label,
                                  CProxy::TRefusedStep step) {
  m_refused_step = step;
  m_remove_refused_label = label;
  m_refused_reason = reason;
  m_remove_refused_unsent = what == TRefused::RemovalUnsent;
  m_refused_copy = what == TRefused::Copy;
  m_refused_restore = what == TRefused::Restore;
  Notify(NOTIFY_REFUSED);
}

void CPrxPersManager::TellRemovalUnsent(const std::string& why) {
  TellRefused(TRefused::RemovalUnsent, why);
}

void CPrxPersManager::SendRemovals() {
  for (const auto& manufacturer : m_manufacturers) manufacturer->SendRemovalWhenReady();
  SendRemovalWhenReady();
}

void CPrxPersManager::Clear() {
  std::vector<CPrxPersManufacturer*> users;
  for (const auto& m : m_manufacturers)
    if (m->GetUser()) users.push_back(m.get());
  Remove(users);
}

void CPrxPersManager::SendRemovalWhenReady() {
  std::vector<CPrxPersManufacturer*> named;
  // A removal that waited behind another goes once the other's mirrors have gone.
  if (!m_removal.Take(named, m_removed.empty() && m_history_serial == 0)) return;
  std::erase_if(named, [](const CPrxPersManufacturer* m) { return !m->CountsAsUser(); });
  if (named.empty()) return;
  // By index, not by label: a rename sent meanwhile may not have reached the mirror, while a
  // manufacturer never moves. The engine keeps each aside for the undo, which brings them back from
  // the lowest position up, each at the position it had, so that every other manufacturer is back
  // at its index too.
  std::vector<int> positions;
  for (const CPrxPersManufacturer* m : named) positions.push_back(IndexOf(m));
  std::sort(positions.begin(), positions.end());
  CCmdMacro macro;
  AddStashedRemoval(positions, CCmdItem(rcp::PersManager, cmd::Remove), CCmdItem(rcp::PersManager, cmd::ccRestoreStashed),
                    0, macro);
  m_removed.insert(m_removed.end(), named.begin(), named.end());
  // The answer to this count is the first the engine sends after the removal: the mirrors go then,
  // so that what arrives before it is routed as the engine sent it and what follows as it is now.
  m_removal_serial = ++m_serial;
  AddRemovalCount(macro, CCmdItem(rcp::PersManager, cmd::GetCount), m_removal_serial);
  Send(std::move(macro));
}

// The engine has no reload; its undo, Clear, would empty the whole library.
void CPrxPersManager::Reload() { Send(SingleCommand(rcp::PersManager, cmd::Reload)); }

void CPrxPersManager::SaveIfModified() { Send(SingleCommand(rcp::PersManager, cmd::ccSave)); }

void CPrxPersManager::ExportRafinUser() { Send(SingleCommand(rcp::PersManager, cmd::ccExportRafinUser)); }

void CPrxPersManager::Receive(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  if (recepient == rcp::PersManager) {
    Process(item);
  } else if (rcp::InPersonalityTree(recepient)) {
    CPrxPersManufacturer* manufacturer = ItemIn(m_manufacturers, item.GetIndex());
    if (!manufacturer) return;
    if (m_removed.empty()) {
      manufacturer->Receive(item);
    } else {
      // Sent before the engine heard of the removal: routed by the places then, while what the
      // mirror asks in return addresses the manufacturer where it is now.
      CCmdItem routed(item);
      routed.SetIndex(IndexInEngine(manufacturer));
      manufacturer->Receive(routed);
    }
    SendRemovalWhenReady();
  }
}

void CPrxPersManager::OnDrained() {
  // A new mirror counts as a user manufacturer once it has heard its kind.
  const unsigned users = GetCountUser();
  m_users_in_flight.Grown(m_users_seen, users);
  m_users_seen = users;
  for (const auto& manufacturer : m_manufacturers) manufacturer->OnDrained();
}

void CPrxPersManager::CheckFills() {
  for (const auto& manufacturer : m_manufacturers) manufacturer->CheckFills();
}

std::vector<int> CPrxPersManager::PlacesInEngine() const {
  std::vector<int> places(m_manufacturers.size(), -1);
  int place = 0;
  for (std::size_t i = 0; i < m_manufacturers.size(); ++i)
    if (std::find(m_removed.begin(), m_removed.end(), m_manufacturers[i].get()) == m_removed.end()) places[i] = place++;
  return places;
}

void CPrxPersManager::OnHistoryMoved(const CCmdMacro& sent) {
  // The step's creations and removals of manufacturers, and the manufacturers whose models it
  // creates or removes, by their places before it.
  std::vector<CCmdItem> changes;
  std::vector<int> models_changed;
  for (unsigned i = 0; i < sent.GetCount(); ++i) {
    const CCmdItem& item = sent.ItemAt(i);
    const TCmdCommand command = item.GetCommand();
    if (!ChangesChildren(command)) continue;
    if (item.GetRecepient() == rcp::PersManager) changes.push_back(item);  // kept whole: a batch that also creates is left to the count
    if (item.GetRecepient() == rcp::PersManufacturer) models_changed.push_back(item.GetIndex());
  }
  const bool moves_manufacturers = !changes.empty();
  // A redo of a removal: the mirrors of what it removes are on their way out from now, as after a
  // removal the user asks for (each manufacturer's models first, by the places before the step).
  std::vector<int> places = PlacesInEngine();
  std::vector<const CPrxPersManufacturer*> marked_models;
  for (std::size_t i = 0; i < m_manufacturers.size() && !models_changed.empty(); ++i) {
    const int at = places[i];
    if (at >= 0 && std::find(models_changed.begin(), models_changed.end(), at) != models_changed.end() &&
        m_manufacturers[i]->MarkRemovedBy(sent, at))
      marked_models.push_back(m_manufacturers[i].get());
  }
  const unsigned marked = ::MarkRemovedBy(
      sent, m_manufacturers, m_removed,
      [](const CCmdItem& item) {
        const bool removal = item.GetRecepient() == rcp::PersManager && item.GetCommand() == cmd::Remove &&
                             item.GetArgument1().GetType() == atUnsigned;
        return removal ? static_cast<int>(item.GetArgument1().GetUnsigned()) : -1;
      },
      [](const CCmdItem& item) { return item.GetRecepient() == rcp::PersManager && item.GetCommand() == cmd::GetCount; });
  // The marks stand for the step's removals: the places below leave them out already.
  if (marked != 0) {
    m_removal_serial = marked;
    changes.clear();
    places = PlacesInEngine();
  }
  const bool waiting = !m_removal.Empty() ||
                       std::any_of(m_manufacturers.begin(), m_manufacturers.end(),
                                   [](const auto& m) { return m->HasRemovalWaiting(); });
  if (!waiting && models_changed.empty()) return;
  // Where the engine holds a manufacturer after the changes, from where it holds it now; -1 when
  // gone or not to be told.
  auto after = [&](int at) {
    unsigned users = UsersInEngine();
    for (const CCmdItem& item : changes) {
      if (at < 0) break;
      if (item.GetCommand() == cmd::Clear) return -1;
      if (item.GetCommand() == cmd::Remove) {
        if (item.GetArgument1().GetType() != atUnsigned) return -1;
        const int gone = static_cast<int>(item.GetArgument1().GetUnsigned());
        if (gone == at) return -1;
        if (gone < at) --at;
        if (users > 0) --users;
      } else {
        const int asked = item.GetIndex();
        const int placed = asked >= 0 && static_cast<unsigned>(asked) <= users ? asked : static_cast<int>(users);
        if (placed <= at) ++at;
        ++users;
      }
    }
    return at;
  };
  CCmdMacro macro;
  if (waiting) {
    m_history_serial = ++m_serial;
    AddRemovalCount(macro, CCmdItem(rcp::PersManager, cmd::GetCount), m_history_serial);
  }
  // Passed by reference: a step that restores a large model holds its every record.
  static const CCmdMacro nothing;
  for (std::size_t i = 0; i < m_manufacturers.size(); ++i) {
    CPrxPersManufacturer& manufacturer = *m_manufacturers[i];
    const bool addressed = std::find(models_changed.begin(), models_changed.end(), places[i]) != models_changed.end();
    if (!manufacturer.HasRemovalWaiting() && !addressed) continue;
    const int at = after(places[i]);
    // The manufacturers' places in `sent` are the engine's only when it moves none of them.
    const bool told = moves_manufacturers || std::find(marked_models.begin(), marked_models.end(), &manufacturer) !=
                                                 marked_models.end();
    if (at >= 0) manufacturer.OnHistoryMoved(macro, told ? nothing : sent, at);
  }
  // Taken at the answer above, before the manufacturers' answers, which name the places after it.
  if (waiting && !changes.empty()) m_history.emplace_back(m_history_serial, std::move(changes));
  if (macro.GetCount() > 0) Send(macro);
}

void CPrxPersManager::OnClock(float seconds) {
  for (std::size_t i = 0; i < m_manufacturers.size(); ++i) m_manufacturers[i]->OnClock(seconds);
}

bool CPrxPersManager::WarmDigests(std::chrono::steady_clock::time_point deadline) {
  CDigestWarm warm(deadline);
  bool warmed = false;
  for (const auto& manufacturer : m_manufacturers) {
    if (!manufacturer->GetStale()) continue;
    warmed = true;
    manufacturer->GetDigest();
    if (warm.Expired()) break;
  }
  return warmed;
}

void CPrxPersManager::Process(const CCmdItem& item) {
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (item.GetArgument1().GetUnsigned()) {
        case NOTIFY_MODIFIED:
        case NOTIFY_RELEASE: return;
        case NOTIFY_INSERT: Insert(item.GetArgument2().GetUnsigned()); return;
        default: Send(Requests(item, {cmd::GetCount})); return;
      }
    case cmd::GetCount:
      if (!m_removed.empty() && AnswersRemoval(item, m_removal_serial)) DeleteRemoved();
      if (CountSerial(item) != 0) TakeHistory(CountSerial(item));
      if (CountSerial(item) != 0 && CountSerial(item) == m_history_serial) m_history_serial = 0;
      SetCount(item.GetArgument1().GetUnsigned());
      m_users_in_flight.Answered(CountSerial(item));
      return;
    case cmd::ccExportRafinUser:
    case cmd::ccExportRafinFactory:
      m_export_factory = item.GetCommand() == cmd::ccExportRafinFactory;
      m_export_succeeded = static_cast<bool>(item.GetArgument1());
      // The second argument says why nothing was written, or what a written file left out.
      m_export_refusal = m_export_succeeded ? std::string() : item.GetArgument2().GetString();
      m_export_left_out =
          m_export_succeeded ? CExportLeftOut::FromText(item.GetArgument2().GetString()) : CExportLeftOut{};
      Notify(NOTIFY_REPORT);
      return;
    case cmd::ccSave:
      m_save_failed_label = item.GetArgument1().GetString();
      m_save_failed_reason = item.GetArgument2().GetString();
      Notify(NOTIFY_ERROR);
      return;
    case cmd::Remove: KeepRefused(item); return;
    case cmd::Copy: ForgetRefusedCopy(item); return;
    // That nothing is kept under a refused removal's key: its answer told the history already.
    case cmd::ccForgetStashed: return;
    case cmd::ccRestoreStashed: KeepRefusedRestore(item); return;
    default: return;
  }
}

void CPrxPersManager::KeepRefused(const CCmdItem& item) {
  // The removals of a batch go from the highest place down and every earlier one was answered,
  // so the place the engine names is the mirror's position still.
  CPrxPersManufacturer* kept = nullptr;
  const CArg which = item.GetArgument1();
  if (which.GetType() == atUnsigned) kept = GetItem(which.GetUnsigned());
  if (which.GetType() == atString) kept = GetItemUser(which.GetString());
  const std::string label = kept ? kept->GetLabel() : std::string();
  const CProxy::TRefusedStep step = TakeRefused([&which](const CCmdItem& sent) {
    return sent.GetRecepient() == rcp::PersManager && sent.GetCommand() == cmd::Remove && sent.GetArgument1() == which;
  });
  // A removal never carried out: its mirror stays, whatever the history held.
  if (kept) std::erase(m_removed, kept);
  TellRefused(TRefused::Removal, item.GetArgument2().GetString(), label, step);
}

void CPrxPersManager::ForgetRefusedCopy(const CCmdItem& item) {
  // The copy's step names its source and its place as the answer does.
  const int at = item.GetIndex();
  const CArg source = item.GetArgument1();
  const CProxy::TRefusedStep step = TakeRefused([&](const CCmdItem& sent) {
    return sent.GetRecepient() == rcp::PersManager && sent.GetCommand() == cmd::Copy && sent.GetIndex() == at &&
           sent.GetArgument1() == source;
  });
  TellRefused(TRefused::Copy, item.GetArgument2().GetString(), std::string(), step);
}

void CPrxPersManager::KeepRefusedRestore(const CCmdItem& item) {
  const CArg key = item.GetArgument1();
  const CProxy::TRefusedStep step = TakeRefused([&key](const CCmdItem& sent) {
    return sent.GetRecepient() == rcp::PersManager && sent.GetCommand() == cmd::ccRestoreStashed &&
           sent.GetArgument1() == key;
  });
  TellRefused(TRefused::Restore, item.GetArgument2().GetString(), std::string(), step);
}

CProxy::TRefusedStep CPrxPersManager::TakeRefused(const CProxy::TPick& refused) {
  return m_proxy ? m_proxy->TakeRefused(refused) : CProxy::TRefusedStep::None;
}

void CPrxPersManager::OnNotCarried(const CCmdMacro& sent, std::size_t from) {
  for (std::size_t i = from; i < sent.GetCount(); ++i) {
    const CCmdItem& record = sent.ItemAt(static_cast<unsigned>(i));
    if (record.GetCommand() != cmd::Remove || record.GetArgument1().GetType() != atUnsigned) continue;
    const unsigned place = record.GetArgument1().GetUnsigned();
    // Every mirror of a removal on its way stays listed at its place until the removal's answer.
    if (record.GetRecepient() == rcp::PersManager) {
      if (CPrxPersManufacturer* kept = GetItem(place)) std::erase(m_removed, kept);
    } else if (record.GetRecepient() == rcp::PersManufacturer && record.GetIndex() >= 0) {
      if (CPrxPersManufacturer* owner = GetItem(static_cast<unsigned>(record.GetIndex()))) owner->KeepModel(place);
    }
  }
}

void CPrxPersManager::Insert(unsigned index) {
  const std::size_t at = std::min<std::size_t>(index, m_manufacturers.size());
  m_manufacturers.insert(m_manufacturers.begin() + static_cast<std::ptrdiff_t>(at),
                         std::make_unique<CPrxPersManufacturer>(m_proxy));
  Notify(NOTIFY_LIST);
  // The engine inserts without moving any other, so only the new mirror has something to learn;
  // the others keep their manufacturers, models and load state. Only user ones are added while running.
  m_manufacturers[at]->MirrorModelsWhenShown();
  m_manufacturers[at]->GetInitialInfo();
  m_manufacturers[at]->PresumeUser();
}

void CPrxPersManager::TakeHistory(unsigned serial) {
  if (m_history.empty() || m_history.front().first != serial) return;
  const std::vector<CCmdItem> changes = std::move(m_history.front().second);
  m_history.erase(m_history.begin());
  // With removals of its own on their way the list does not show the engine's places; creations
  // reach it on their own (an insertion's notice, a count); in both cases the count rules.
  if (!m_removed.empty() || m_front_rule) return;
  for (const CCmdItem& item : changes)
    if (item.GetCommand() != cmd::Remove || item.GetArgument1().GetType() != atUnsigned) return;
  for (const CCmdItem& item : changes) {
    const unsigned at = item.GetArgument1().GetUnsigned();
    if (at >= GetCountUser()) return;
    DeleteAt(at);
    Notify(NOTIFY_LIST);
  }
}

std::size_t CPrxPersManager::Surplus() const {
  if (m_front_rule) return 0;
  for (const CPrxPersManufacturer* removed : m_removed) {
    const int position = IndexOf(removed);
    if (position >= 0) return static_cast<std::size_t>(position);
  }
  const unsigned users = GetCountUser();
  return users > 0 ? users - 1 : m_manufacturers.size() - 1;
}

void CPrxPersManager::DeleteAt(std::size_t position) {
  const CPrxPersManufacturer* gone = m_manufacturers[position].get();
  std::erase(m_removed, gone);
  m_removal.Forget(gone);
  ::DeleteAt(m_manufacturers, position);
}

void CPrxPersManager::DeleteRemoved() {
  std::size_t users = 0;
  ::DeleteRemoved(m_manufacturers, m_removed, [&](const CPrxPersManufacturer* gone) {
    if (gone->CountsAsUser()) ++users;
    m_removal.Forget(gone);
  });
  // Creations in flight are counted by the growth of the user mirrors from here on.
  m_users_seen = m_users_seen > users ? m_users_seen - static_cast<unsigned>(users) : 0;
  Notify(NOTIFY_LIST);
}

void CPrxPersManager::SetCount(unsigned count) {
  const bool changed = m_manufacturers.size() != count;
  while (m_manufacturers.size() > count) DeleteAt(Surplus());
  // While running, the engine adds only user manufacturers: a mirror that joins a filled list counts
  // as one at once, so that the next creation's place is right before its kind is heard.
  const bool running = GetCountFactory() > 0;
  while (m_manufacturers.size() < count) {
    const std::size_t at = m_front_rule ? m_manufacturers.size() : GetCountUser();
    m_manufacturers.insert(m_manufacturers.begin() + static_cast<std::ptrdiff_t>(at),
                           std::make_unique<CPrxPersManufacturer>(m_proxy));
    if (running && !m_front_rule) {
      m_manufacturers[at]->PresumeUser();
      m_manufacturers[at]->MirrorModelsWhenShown();
    }
  }
  CCmdMacro requests;
  for (unsigned p = 0; p < count; ++p) m_manufacturers[p]->AddCheck(requests, static_cast<int>(p));
  if (changed) Notify(NOTIFY_LIST);
  if (requests.GetCount() > 0) Send(requests);
  SendRemovalWhenReady();
}

void CPrxPersManager::SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list) const {
  if (!list) return;
  list->Clear(observer);
  for (const auto& manufacturer : m_manufacturers) manufacturer->SubjectListAddRange(observer, list);
}
