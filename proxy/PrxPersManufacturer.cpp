#include "proxy/PrxPersManufacturer.h"

#include <algorithm>
#include <utility>

#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "core/CmdMacro.h"
#include "proxy/MirrorList.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxPersManager.h"
#include "proxy/Requests.h"
#include "proxy/Stash.h"
#include "proxy/PrxPersRange.h"
#include "proxy/SubjectList.h"

float CPrxPersManufacturer::s_clock = 0.0f;

namespace {

// What a mirror asks when it may differ from the engine's manufacturer in any way.
const std::vector<TCmdCommand> c_gets_unknown = {cmd::ccGetModified, cmd::GetLabel, cmd::GetState, cmd::GetUser};

}  // namespace

CPrxPersManufacturer::CPrxPersManufacturer(CProxyPersonality* proxy)
    : m_proxy(proxy),
      m_manager(proxy ? proxy->GetPersonalityManager() : nullptr),
      m_content_wanted(!m_manager || !m_manager->GetModelsOnDemand()) {}

CPrxPersManufacturer::~CPrxPersManufacturer() {
  m_removal.Clear();
  DeleteFromBack(m_models);
}

void CPrxPersManufacturer::ReleaseOwned() { ReleaseEach(m_models); }

CDigest CPrxPersManufacturer::CalculateDigest() const {
  CHash hash;
  hash.Input(m_label);
  hash.Input(m_user ? 1 : 0);
  for (const auto& model : m_models) hash.Input(model->GetDigest());
  return hash.Get();
}

void CPrxPersManufacturer::InvalidateDigest() {
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_manager) m_manager->InvalidateDigest();
}

CPrxPersModel* CPrxPersManufacturer::GetItem(unsigned index) const { return ItemIn(m_models, index); }

CPrxPersModel* CPrxPersManufacturer::GetItem(const std::string& label) const {
  for (const auto& model : m_models)
    if (EqualsIgnoringCase(model->GetLabel(), label)) return model.get();
  return nullptr;
}

CPrxPersModel* CPrxPersManufacturer::GetItemFirst(const std::string& text) const {
  for (const auto& model : m_models)
    if (CompareIgnoringCase(model->GetLabel(), text) >= 0) return model.get();
  return m_models.empty() ? nullptr : m_models.back().get();
}

int CPrxPersManufacturer::IndexOf(const CPrxPersModel* model) const { return IndexIn(m_models, model); }

int CPrxPersManufacturer::IndexInEngine(const CPrxPersModel* model) const {
  return ::IndexInEngine(m_models, m_removed, model);
}

int CPrxPersManufacturer::GetIndex() const { return m_manager ? m_manager->IndexOf(this) : -1; }

int CPrxPersManufacturer::GetIndexInEngine() const { return m_manager ? m_manager->IndexInEngine(this) : -1; }

int CPrxPersManufacturer::SetIndex(CCmdItem& item) const {
  item.SetIndex(GetIndexInEngine());
  return 1;
}

CCmdItem CPrxPersManufacturer::Address(TCmdCommand command) const {
  CCmdItem item(rcp::PersManufacturer, command);
  SetIndex(item);
  return item;
}

void CPrxPersManufacturer::Send(const CCmdMacro& macro) {
  NoteEdit(macro);
  if (m_proxy) m_proxy->SendToEngine(macro);
}

void CPrxPersManufacturer::Send(CCmdMacro&& macro) {
  NoteEdit(macro);
  if (m_proxy) m_proxy->SendToEngine(std::move(macro));
}

void CPrxPersManufacturer::NoteEdit(const CCmdMacro& macro) {
  // As for a model.
  if (macro.GetUndoable()) {
    m_heard = true;
    m_complete = false;
    m_digest_serial = 0;
  }
}

void CPrxPersManufacturer::CheckComplete() {
  m_content_wanted = true;
  m_confirm_wanted = true;
  m_complete = false;
  m_heard = false;
  CCmdMacro macro;
  if (!ListsModels()) macro.Add(Address(cmd::Load));
  AddRequestsWhole(macro);
  m_digest_serial = NextCountSerial();
  macro.Add(CompletenessDigest(Address(cmd::ccDigest), m_digest_serial));
  Send(macro);
}

void CPrxPersManufacturer::AddRequestsWhole(CCmdMacro& macro) {
  for (const auto& model : m_models)
    if (model->IsDropped()) model->AddRequestsAll(macro);
}

void CPrxPersManufacturer::RecheckComplete() {
  if (!m_heard) return;
  m_heard = false;
  CCmdMacro macro;
  // A model that joined meanwhile (a copy while a removal of this manufacturer waits).
  AddRequestsWhole(macro);
  m_digest_serial = NextCountSerial();
  macro.Add(CompletenessDigest(Address(cmd::ccDigest), m_digest_serial));
  Send(macro);
}

void CPrxPersManufacturer::Request(TCmdCommand command) {
  CCmdMacro macro;
  macro.Add(Address(command));
  Send(macro);
}

void CPrxPersManufacturer::Load() {
  m_content_wanted = true;
  CCmdMacro macro;
  macro.Add(Address(cmd::Load));
  // A model whose row the engine summed up needs no more for the browser.
  if (ListsModels())
    for (const auto& model : m_models)
      if (model->IsDropped() && !model->HasSummary()) model->AddRequestsAll(macro);
  Send(macro);
}

void CPrxPersManufacturer::DropContent() {
  if (!ListsModels() || !m_removal.Empty() || !m_removed.empty() || m_history_serial != 0 ||
      m_models_in_flight.GetCount() != 0)
    return;
  bool dropped = false;
  for (const auto& model : m_models) dropped = model->DropContent() || dropped;
  if (!dropped) return;
  m_heard = true;
  m_complete = false;
}

void CPrxPersManufacturer::OnDrained() {
  if (m_confirm_wanted && !m_complete) RecheckComplete();
}

void CPrxPersManufacturer::CheckFills() {
  if (!m_filling) return;
  m_filling = false;
  for (const auto& model : m_models) m_filling = model->CheckFilled() || m_filling;
}

void CPrxPersManufacturer::Save() { Request(cmd::ccSave); }

void CPrxPersManufacturer::SetLabel(const std::string& label) {
  // Sent even when equal: the rename dialog has compared already.
  Send(UndoableSet(Address(cmd::SetLabel), CArg(label), CArg(m_label)));
}

void CPrxPersManufacturer::Add(const std::string& user_name) {
  const unsigned position = m_models_in_flight.Next(CountInEngine(m_models, m_removed));
  CCmdItem add = Address(cmd::Add);
  add.SetIndexSub(static_cast<int>(position));  // where the undo addresses it
  add.SetArgument2(CArg(user_name));
  CCmdItem undo = Address(cmd::Remove);
  undo.SetArgument1(CArg(position));
  CCmdMacro macro = Undoable(add, undo);
  m_models_in_flight.EndCreation(macro, Address(cmd::GetCount), ++m_serial);
  Send(macro);
}

void CPrxPersManufacturer::Add(const std::string& user_name, const CClipPasteModel& model, bool with_user_name) {
  Add(user_name, std::vector<const CClipPasteModel*>{&model}, with_user_name, nullptr);
}

void CPrxPersManufacturer::Add(const std::string& user_name, const std::vector<const CClipPasteModel*>& models,
                               bool with_user_name, std::shared_ptr<const void> owner) {
  if (models.empty()) return;
  const unsigned count = static_cast<unsigned>(models.size());
  // Every place is taken now, as if the batch went at once: nothing else goes before it.
  const unsigned first = m_models_in_flight.Next(CountInEngine(m_models, m_removed), count);
  CCmdMacro macro;
  for (unsigned position = first + count; position-- > first;)
    AddUndoSet(macro, Address(cmd::Remove), CArg(position));
  const unsigned serial = ++m_serial;
  m_models_in_flight.SetSerial(serial);
  NoteEdit(macro);
  CCmdItem add = Address(cmd::Add);
  if (with_user_name) add.SetArgument2(CArg(user_name));
  // From values alone, so that it may run on another thread.
  auto build = [models, owner, add, first, count_request = Address(cmd::GetCount), serial](
                   CCmdMacro& batch, std::stop_token stop) {
    unsigned position = first;
    // Each is placed where its commands and the undo address it, also when the mirror does not
    // list every model yet (not loaded): appended otherwise, it would leave them to an existing model.
    for (const CClipPasteModel* model : models) {
      if (stop.stop_requested()) return;
      CCmdItem item = add;
      item.SetIndexSub(static_cast<int>(position));
      item.SetArgument1(CArg(model->GetLabel()));
      model->AppendCreation(batch, item, stop);
      ++position;
    }
    AddRemovalCount(batch, count_request, serial);
  };
  // Refused, its count alone goes: the answer gives back the places taken above.
  CCmdMacro refused;
  AddRemovalCount(refused, Address(cmd::GetCount), serial);
  // Commands built ahead are only readdressed: that goes here and now, so that the paste leaves
  // within this frame.
  const bool ready = std::all_of(models.begin(), models.end(), [](const CClipPasteModel* model) {
    return model->CreationReady();
  });
  if (m_proxy)
    m_proxy->SendToEngineWhenBuilt(std::move(macro), std::move(build), owner != nullptr && !ready, std::move(refused));
}

void CPrxPersManufacturer::CopyFromFactory(const CPrxPersModel* source) {
  const CPrxPersManufacturer* owner = source ? source->GetManufacturer() : nullptr;
  if (!owner || owner->GetIndexInEngine() < 0 || owner->IndexInEngine(source) < 0) return;
  CCmdItem copy = Address(cmd::Copy);
  copy.SetArgument1(CArg(static_cast<unsigned>(owner->GetIndexInEngine())));
  copy.SetArgument2(CArg(static_cast<unsigned>(owner->IndexInEngine(source))));
  // Placed where the undo addresses it, whatever else was sent before the mirror heard of it.
  const unsigned position = m_models_in_flight.Next(CountInEngine(m_models, m_removed));
  copy.SetIndexSub(static_cast<int>(position));
  CCmdItem undo = Address(cmd::Remove);
  undo.SetArgument1(CArg(position));
  CCmdMacro macro = Undoable(copy, undo);
  m_models_in_flight.EndCreation(macro, Address(cmd::GetCount), ++m_serial);
  Send(macro);
}

void CPrxPersManufacturer::Remove(const std::vector<CPrxPersModel*>& models) {
  std::vector<CPrxPersModel*> named;
  for (int position : PositionsIn(m_models, models)) named.push_back(m_models[position].get());
  // A removal that never goes is told where a manufacturer's is.
  if (!named.empty())
    m_removal.Set(std::move(named), m_proxy, [this](const std::vector<CPrxPersModel*>&, const std::string& why) {
      if (m_manager) m_manager->TellRemovalUnsent(why);
    });
}

void CPrxPersManufacturer::PrepareRemoval() {
  if (!ListsModels()) Request(cmd::Load);
}

void CPrxPersManufacturer::SendRemovalWhenReady() {
  std::vector<CPrxPersModel*> named;
  // A removal that waited behind another goes once the other's mirrors have gone.
  if (!m_removal.Take(named, m_removed.empty() && m_history_serial == 0)) return;
  CCmdMacro macro;
  const std::vector<int> positions = PositionsIn(m_models, named);
  // By index, not by label: a rename sent meanwhile may not have reached the mirror, while a model
  // never moves. The engine keeps each aside for the undo, which brings it back at its place.
  AddStashedRemoval(positions, Address(cmd::Remove), Address(cmd::ccRestoreStashed), 1, macro);
  if (macro.GetCount() == 0) return;
  for (int position : positions) m_removed.push_back(m_models[position].get());
  // The answer to this count is the first after the removal: the mirrors go then (see the manager).
  m_removal_serial = ++m_serial;
  AddRemovalCount(macro, Address(cmd::GetCount), m_removal_serial);
  Send(std::move(macro));
}

void CPrxPersManufacturer::Clear() {
  CCmdMacro macro;
  macro.Add(Address(cmd::Clear));
  for (std::size_t position = 0; position < m_models.size(); ++position) {
    CCmdItem add = Address(cmd::Add);
    add.SetIndexSub(static_cast<int>(position));
    macro.AddUndo(add);
    m_models[position]->AddUndos(macro);
  }
  Send(macro);
}

void CPrxPersManufacturer::Receive(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  if (recepient == rcp::PersManager || !rcp::InPersonalityTree(recepient)) return;
  const TCmdCommand command = item.GetCommand();
  // Anything else it hears may change what it holds; its digest answers only compare.
  if (recepient != rcp::PersManufacturer || (command != cmd::ccDigest && command != cmd::ccGetLoop)) {
    m_heard = true;
    m_complete = false;
  }
  if (recepient == rcp::PersManufacturer) {
    Process(item);
  } else if (CPrxPersModel* model = ItemIn(m_models, item.GetIndexSub())) {
    if (m_removed.empty()) {
      model->Receive(item);
    } else {
      // As the manager does: routed by the places the engine sent it from, answered where it is now.
      CCmdItem routed(item);
      routed.SetIndexSub(IndexInEngine(model));
      model->Receive(routed);
    }
    SendRemovalWhenReady();
  }
}

void CPrxPersManufacturer::ProcessNotify(const CCmdItem& item) {
  std::vector<TCmdCommand> gets;
  switch (item.GetArgument1().GetUnsigned()) {
    case NOTIFY_LIST:
      if (ListsModels()) gets = {cmd::GetCount};
      break;
    case NOTIFY_MODIFIED: gets = {cmd::ccGetModified}; break;
    case NOTIFY_RELEASE:
    case NOTIFY_REPORT:
    case NOTIFY_PROGRESS: break;
    case NOTIFY_STATE: gets = {cmd::GetState}; break;
    case NOTIFY_USER: gets = {cmd::GetUser}; break;
    case NOTIFY_LABEL: gets = {cmd::GetLabel}; break;
    default: gets = c_gets_unknown; break;
  }
  if (!gets.empty()) Send(Requests(item, gets));
}

void CPrxPersManufacturer::Process(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::Notify: ProcessNotify(item); return;
    case cmd::GetCount:
      if (!m_removed.empty() && AnswersRemoval(item, m_removal_serial)) {
        ::DeleteRemoved(m_models, m_removed, [this](const CPrxPersModel* gone) { m_removal.Forget(gone); });
        Notify(NOTIFY_LIST);
      }
      if (CountSerial(item) != 0) TakeHistory(CountSerial(item));
      if (CountSerial(item) != 0 && CountSerial(item) == m_history_serial) m_history_serial = 0;
      SetCount(value.GetUnsigned());
      m_models_in_flight.Answered(CountSerial(item));
      return;
    case cmd::GetLabel: StoreAnswer(*this, m_label, value.GetString(), NOTIFY_LABEL); return;
    case cmd::SetLabel:
      // A rename that changed nothing is answered with the label the engine has; a refused one
      // with the reason as well.
      StoreAnswer(*this, m_label, value.GetString(), NOTIFY_LABEL);
      if (item.GetArgument2().GetString().empty()) return;
      ForgetRefusedRename(item);
      m_refusal = item.GetArgument2().GetString();
      Notify(NOTIFY_REFUSED);
      return;
    case cmd::GetState:
      StoreAnswer(*this, m_state, value.GetUnsigned(), NOTIFY_STATE);
      if (m_state == c_unread) {
        Send(Requests(item, {cmd::GetCount, cmd::ccGetError}));
        return;
      }
      m_unread_reason.clear();
      m_unread_file.clear();
      if (m_state == c_loaded) Send(Requests(item, {cmd::GetCount}));
      return;
    case cmd::ccGetError:
      // Each answer tells of one read that failed, or of a Load that left it unread.
      m_unread_reason = value.GetString();
      m_unread_file = item.GetArgument2().GetString();
      Notify(NOTIFY_ERROR);
      return;
    case cmd::GetUser:
      m_user_presumed = false;
      StoreAnswer(*this, m_user, static_cast<bool>(value), NOTIFY_USER);
      return;
    case cmd::ccGetModified: StoreAnswer(*this, m_modified, static_cast<bool>(value), NOTIFY_MODIFIED); return;
    case cmd::ccDigest:
      if (static_cast<CDigest>(value) != GetDigest()) {
        m_out_of_sync = true;
        m_complete = false;
        ProcessNotify(MadeUpNotify(rcp::PersManufacturer, NOTIFY_UNKNOWN, item.GetIndex()));
      } else if (ListsModels() && !m_heard && MayConfirm(item, m_digest_serial)) {
        m_complete = true;
        m_confirm_wanted = false;
      }
      return;
    case cmd::ccGetLoop:
      if (m_out_of_sync && static_cast<CDigest>(value) == GetDigest()) {
        m_out_of_sync = false;
        Send(Requests(item, {cmd::ccSetLoaded}));
      }
      return;
    default: return;
  }
}

void CPrxPersManufacturer::KeepModel(unsigned place) {
  if (place < m_models.size()) std::erase(m_removed, m_models[place].get());
}

void CPrxPersManufacturer::ForgetRefusedRename(const CCmdItem& answer) {
  if (!m_proxy) return;
  // The rename's step names this manufacturer where the answer does.
  const int at = answer.GetIndex();
  m_refused_step = m_proxy->TakeRefused([at](const CCmdItem& item) {
    return item.GetRecepient() == rcp::PersManufacturer && item.GetCommand() == cmd::SetLabel && item.GetIndex() == at;
  });
}

void CPrxPersManufacturer::SetCount(unsigned count) {
  const std::size_t before = m_models.size();
  const bool changed = ResizeRemoving(
      m_models, count, m_removed, [this] { return std::make_unique<CPrxPersModel>(m_proxy, this); },
      [this](const CPrxPersModel* gone) { m_removal.Forget(gone); });
  m_models_in_flight.Grown(before, m_models.size());
  CCmdMacro requests;
  // A mirror created just now has nothing to compare: it asks at once, where a digest would cost the
  // engine a walk of the model.
  for (unsigned m = 0; m < count; ++m) {
    CPrxPersModel* model = m < m_models.size() ? m_models[m].get() : nullptr;
    // Joined just now: at the back, or where an undo brought it back.
    const bool joined = model && (m >= before || model->IsFresh());
    if (model && m_removed.empty() && (joined || model->IsDropped())) {
      // Not shown: its own values are enough until it is. Shown, a model that joins while running
      // (a paste, a copy, an undone removal) needs its row only: no screen shows its content yet.
      if (!m_content_wanted)
        model->AddRequestsOwn(requests);
      else if (model->IsDropped() || (joined && m_listed))
        model->AddRequestsRow(requests);
      else
        model->AddRequestsAll(requests);
      continue;
    }
    CCmdItem request(rcp::PersModel, cmd::ccDigest);
    request.SetIndex(GetIndexInEngine());
    request.SetIndexSub(static_cast<int>(m));
    requests.Add(request);
  }
  m_listed = true;
  if (changed) Notify(NOTIFY_LIST);
  if (requests.GetCount() > 0) Send(requests);
  SendRemovalWhenReady();
}

void CPrxPersManufacturer::AddCheck(CCmdMacro& macro, int index) const {
  CCmdItem address(rcp::PersManufacturer, cmd::ccDigest);
  address.SetIndex(index);
  const bool whole = m_content_wanted && std::none_of(m_models.begin(), m_models.end(), [](const auto& model) {
                       return model->IsDropped();
                     });
  if (whole)
    macro.Add(address);
  else
    macro.AddItems(Requests(address, c_gets_unknown));
}

void CPrxPersManufacturer::GetInitialInfo() {
  m_user_presumed = false;
  m_listed = false;
  m_heard = true;
  m_complete = false;
  if (m_state != 0) {
    m_state = 0;
    Notify(NOTIFY_STATE);
  }
  if (m_user) {
    m_user = false;
    Notify(NOTIFY_USER);
  }
  if (!m_models.empty()) {
    for (const auto& model : m_models) m_removal.Forget(model.get());
    m_removed.clear();
    DeleteFromBack(m_models);
    Notify(NOTIFY_LIST);
  }
  Request(cmd::ccGetInitialInfo);
}

void CPrxPersManufacturer::OnClock(float seconds) {
  for (const auto& model : m_models) model->OnClock(seconds);
  if (!m_out_of_sync) return;
  s_clock += seconds;
  if (s_clock <= 1.0f) return;
  s_clock = 0.0f;
  Request(cmd::ccGetLoop);
}

void CPrxPersManufacturer::SubjectListAddRange(CObserver* observer, CSubjectList<CPrxPersRange>* list) const {
  if (!list) return;
  for (const auto& model : m_models) model->SubjectListAddRange(observer, list);
}

void CPrxPersManufacturer::SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list,
                                                 const CPrxPersManufacturer* manufacturer) {
  if (!list) return;
  list->Clear(observer);
  if (manufacturer) manufacturer->SubjectListAddRange(observer, list);
}

bool CPrxPersManufacturer::MarkRemovedBy(const CCmdMacro& sent, int index) {
  const auto here = [index](const CCmdItem& item) {
    return item.GetRecepient() == rcp::PersManufacturer && item.GetIndex() == index;
  };
  const unsigned marked = ::MarkRemovedBy(
      sent, m_models, m_removed,
      [&](const CCmdItem& item) {
        const bool removal = here(item) && item.GetCommand() == cmd::Remove && item.GetArgument1().GetType() == atUnsigned;
        return removal ? static_cast<int>(item.GetArgument1().GetUnsigned()) : -1;
      },
      [&](const CCmdItem& item) { return here(item) && item.GetCommand() == cmd::GetCount; });
  if (marked != 0) m_removal_serial = marked;
  return marked != 0;
}

void CPrxPersManufacturer::OnHistoryMoved(CCmdMacro& macro, const CCmdMacro& sent, int index) {
  CCmdItem count = Address(cmd::GetCount);
  count.SetIndex(index);
  std::vector<CCmdItem> changes;
  bool counted = false;
  for (unsigned i = 0; i < sent.GetCount(); ++i) {
    const CCmdItem& item = sent.ItemAt(i);
    const TCmdCommand command = item.GetCommand();
    if (item.GetRecepient() != rcp::PersManufacturer || item.GetIndex() != count.GetIndex()) continue;
    if (ChangesChildren(command)) changes.push_back(item);
    if (command == cmd::GetCount && CountSerial(item) != 0) counted = true;
  }
  // Without a removal waiting, a step that ends with a count of its own needs nothing more: its
  // creations join at the back, where the count puts them, and its removals were marked. The undo
  // of a removal brings models back in their places, which only this answer can name.
  if (m_removal.Empty() && (changes.empty() || counted)) return;
  m_history_serial = ++m_serial;
  AddRemovalCount(macro, count, m_history_serial);
  if (!changes.empty()) m_history.emplace_back(m_history_serial, std::move(changes));
}

void CPrxPersManufacturer::TakeHistory(unsigned serial) {
  if (m_history.empty() || m_history.front().first != serial) return;
  const std::vector<CCmdItem> changes = std::move(m_history.front().second);
  m_history.erase(m_history.begin());
  // With removals of its own on their way the list does not show the engine's places: the count
  // then resizes it by its own rule.
  if (!m_removed.empty()) return;
  for (const CCmdItem& item : changes) {
    const TCmdCommand command = item.GetCommand();
    if (command == cmd::Clear) return;
    if (command == cmd::Remove) {
      const CArg& at = item.GetArgument1();
      if (at.GetType() != atUnsigned || at.GetUnsigned() >= m_models.size()) return;
      m_removal.Forget(m_models[at.GetUnsigned()].get());
      DeleteAt(m_models, at.GetUnsigned());
    } else {
      // The engine inserts (or brings back) where asked within its list, else appends.
      const int asked = item.GetIndexSub();
      const std::size_t at = asked >= 0 && static_cast<std::size_t>(asked) < m_models.size() ? static_cast<std::size_t>(asked) : m_models.size();
      m_models.insert(m_models.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<CPrxPersModel>(m_proxy, this));
    }
    Notify(NOTIFY_LIST);
  }
}
