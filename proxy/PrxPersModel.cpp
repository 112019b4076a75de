/*
 * Mirrors one model of the engine: its own values and its modes, subs, wheels and change entries.
 * The content arrives either in one answer, which replaces the lists, or level by level through
 * counts and digests, which keeps the mirrors that stay; a dropped mirror has values without lists
 * and may lean on a summary from the engine. Edits leave through Send as undoable batches that
 * address the engine's places and withdraw an earlier confirmation of completeness. Serials tie
 * answers to requests, so content, confirmations and mode moves that have been overtaken are
 * recognised. Offsets, channel counts and the automatic class are worked out on demand behind
 * stale flags.
 */
#include "proxy/PrxPersModel.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "app/App.h"
#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "core/CmdMacro.h"
#include "core/ContentRecords.h"
#include "proxy/EngineLink.h"
#include "proxy/MirrorList.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxPersManufacturer.h"
#include "personality/ClassRules.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/Requests.h"
#include "proxy/UtilitiesPrxPersonality.h"

// One sum for all model mirrors: the dirty ones add their time to it together and take turns at
// asking.
float CPrxPersModel::s_clock = 0.0f;

namespace {

// Everything a model mirror asks when it learns that it may differ from the engine's model.
const std::vector<TCmdCommand> c_gets_all = {
    cmd::ccGetModified,    cmd::GetLabel, cmd::GetCountMode, cmd::GetCountSub, cmd::GetCountWheel,
    cmd::ccGetCountChange, cmd::GetClass, cmd::ccGetAlias,   cmd::ccGetAngle,  cmd::ccGetMatrix};
// What a dropped model mirror holds: its values without its lists.
const std::vector<TCmdCommand> c_gets_own = {cmd::ccGetModified, cmd::GetLabel,   cmd::GetClass,
                                             cmd::ccGetAlias,    cmd::ccGetAngle, cmd::ccGetMatrix};

// Serials of content requests, apart from the count serials: only a content answer is read against them.
unsigned NextContentSerial() {
  // Counting starts at 1, which leaves 0 to mean that no content answer is waited for.
  static unsigned serial = 0;
  return ++serial;
}

}  // namespace

// The mode base gets no model above it, so what it would pass up through m_model ends here, and
// the methods that need a path upwards are overridden to go to the manufacturer. The recipient is
// set again because the base constructor has just set that of a mode.
CPrxPersModel::CPrxPersModel(CProxyPersonality* proxy, CPrxPersManufacturer* manufacturer)
    : CPrxPersMode(proxy, nullptr), m_manufacturer(manufacturer) {
  m_recepient = rcp::PersModel;
}

// Deletes what the model adds to a mode; its own subs and wheels follow in the base destructors.
// The modes go while the model they point to is still whole.
CPrxPersModel::~CPrxPersModel() {
  DeleteFromBack(m_modes);
  DeleteFromBack(m_changes);
}

void CPrxPersModel::ReleaseOwned() {
  ReleaseEach(m_modes);
  ReleaseEach(m_changes);
  CPrxPersMode::ReleaseOwned();
}

void CPrxPersModel::InvalidateDigest() {
  // Every change of the model or below it may change the class, whether or not the digest was fresh.
  m_class_stale = true;
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_manufacturer) m_manufacturer->InvalidateDigest();
}

// The order of the inputs is part of the result and has to match the engine's. Matrix mapping,
// matrix width and the modified flag do not enter it, so an equal digest says nothing about them.
CDigest CPrxPersModel::CalculateDigest() const {
  CHash hash;
  hash.Input(m_label);
  hash.Input(m_alias);
  hash.Input(static_cast<unsigned int>(m_class_force));
  hash.Input(m_angle_pan);
  hash.Input(m_angle_tilt);
  for (const auto& mode : m_modes) hash.Input(mode->GetDigest());
  for (const auto& sub : m_subs) hash.Input(sub->GetDigest());
  for (const auto& wheel : m_wheels) hash.Input(wheel->GetDigest());
  for (const auto& change : m_changes) hash.Input(change->GetDigest());
  return hash.Get();
}

int CPrxPersModel::GetIndex() const { return m_manufacturer ? m_manufacturer->IndexOf(this) : -1; }

// The manufacturer writes level 0 and the model level 1, so 2 is returned: the level at which
// modes, subs, wheels and changes of the model put their own place.
int CPrxPersModel::SetIndex(CCmdItem& item) const {
  if (!m_manufacturer) return 1;
  const int level = m_manufacturer->SetIndex(item);
  item.SetIndex(static_cast<unsigned>(level), m_manufacturer->IndexInEngine(this));
  return level + 1;
}

void CPrxPersModel::Send(const CCmdMacro& macro) {
  // An edit on its way makes an earlier confirmation stale: a removal waiting for it would build
  // its undo from what the engine no longer holds.
  if (macro.GetUndoable()) {
    m_heard = true;
    m_complete = false;
    m_digest_serial = 0;
    // Content asked for before this edit comes without it: that answer may still fill the mirror,
    // but it no longer confirms it.
    m_content_confirms = false;
  }
  if (m_manufacturer) m_manufacturer->Send(macro);
  // Everything below it asks through here: its content has come once these have been answered.
  if (m_fill_sent != 0 && m_proxy && m_proxy->GetEngine())
    m_fill_sent = std::max<uint64_t>(1, m_proxy->GetEngine()->GetSequenceSent());
}

// A stored width of 0 stands for no width of its own: the model-level subs then form one row, so
// 12 of them give 12. Without subs the result is 1, which keeps it usable as a divisor.
unsigned CPrxPersModel::GetMatrixWidth() const {
  return m_matrix_width != 0 ? m_matrix_width : std::max(1u, GetCountSub());
}

CPrxPersMode* CPrxPersModel::GetItemMode(unsigned index) const { return ItemIn(m_modes, index); }

CPrxPersMode* CPrxPersModel::GetItemMode(const std::string& label) const {
  for (const auto& mode : m_modes)
    if (EqualsIgnoringCase(mode->GetLabel(), label)) return mode.get();
  return nullptr;
}

int CPrxPersModel::IndexOf(const CPrxPersMode* mode) const { return IndexIn(m_modes, mode); }

int CPrxPersModel::IndexOf(const CPrxPersChange* change) const { return IndexIn(m_changes, change); }

CPrxPersChange* CPrxPersModel::GetItemChange(unsigned index) const { return ItemIn(m_changes, index); }

// A mode of another model adds nothing to the count, and neither does null.
unsigned CPrxPersModel::GetCountSub(const CPrxPersMode* mode) const {
  return GetCountSub() + (mode && IndexOf(mode) >= 0 ? mode->GetCountSub() : 0);
}

// The model's subs come first and the mode's follow in one numbering: with 2 subs on the model,
// index 3 is the mode's sub 1.
CPrxPersSub* CPrxPersModel::GetItemSub(const CPrxPersMode* mode, unsigned index) const {
  if (index < GetCountSub()) return GetItemSub(index);
  return mode ? mode->GetItemSub(index - GetCountSub()) : nullptr;
}

std::unique_ptr<CPrxPersWheel> CPrxPersModel::NewWheel() {
  return std::make_unique<CPrxPersWheel>(m_proxy ? m_proxy->GetGoboManager() : nullptr, this);
}

std::unique_ptr<CPrxPersSub> CPrxPersModel::NewSub() { return std::make_unique<CPrxPersSub>(m_proxy, this); }

std::unique_ptr<CPrxPersMode> CPrxPersModel::NewMode() { return std::make_unique<CPrxPersMode>(m_proxy, this); }

std::unique_ptr<CPrxPersChange> CPrxPersModel::NewChange() { return std::make_unique<CPrxPersChange>(this); }

// While a move is on its way, m_modes_order tells the places instead of the list. Its null entries
// stand for modes created but not mirrored yet, so a null `mode` has to be turned away or it would
// match one of them.
int CPrxPersModel::IndexInEngine(const CPrxPersMode* mode) const {
  if (m_modes_order_serial != 0) {
    const auto it = std::find(m_modes_order.begin(), m_modes_order.end(), mode);
    return !mode || it == m_modes_order.end() ? -1 : static_cast<int>(it - m_modes_order.begin());
  }
  return m_modes_places.IndexInEngine(m_modes, mode);
}

// Starts from the modes the engine still holds, in list order, with one empty slot for each mode
// being created. A second move before the answer keeps working on the same order, which already
// contains the first.
void CPrxPersModel::FollowModeOrder() {
  if (m_modes_order_serial != 0) return;
  m_modes_order.clear();
  for (const auto& mode : m_modes)
    if (m_modes_places.IndexInEngine(m_modes, mode.get()) >= 0) m_modes_order.push_back(mode.get());
  m_modes_order.insert(m_modes_order.end(), m_modes_in_flight.GetCount(), nullptr);
}

// Puts the mirrors into the order the moves produced, once the list has its new length. Example:
// the order {B, empty, A} and the list {A, B, C} make C the one mode without a slot; it takes the
// empty one, and the list becomes {B, C, A}. The order and its serial are given up whether or not
// it fits, so places are read from the list again from here on.
bool CPrxPersModel::TakeModeOrder() {
  std::vector<const CPrxPersMode*> order = std::move(m_modes_order);
  m_modes_order.clear();
  m_modes_order_serial = 0;
  // Anything else (an undo sent meanwhile) leaves the list to the positional refresh.
  if (order.size() != m_modes.size() || m_modes_places.Removing()) return false;
  std::vector<const CPrxPersMode*> others;  // the modes created meanwhile, in their order
  for (const auto& mode : m_modes)
    if (std::find(order.begin(), order.end(), mode.get()) == order.end()) others.push_back(mode.get());
  auto other = others.begin();
  for (const CPrxPersMode*& slot : order)
    if (!slot) slot = other == others.end() ? nullptr : *other++;
  // Slots and newly joined modes have to match one to one. A mode left over or a slot left empty
  // means that the order no longer describes this list.
  if (other != others.end() || std::find(order.begin(), order.end(), nullptr) != order.end()) return false;
  bool changed = false;
  for (std::size_t i = 0; i < order.size(); ++i) changed = changed || m_modes[i].get() != order[i];
  std::vector<std::unique_ptr<CPrxPersMode>> taken;
  // By now the order holds each listed mode exactly once: missing ones have filled the slots and
  // the lengths are equal. So no pointer is moved twice and no lookup fails. The comparison above
  // had to come first, as the list is emptied here.
  for (const CPrxPersMode* mode : order) taken.push_back(std::move(m_modes[static_cast<std::size_t>(IndexIn(m_modes, mode))]));
  m_modes = std::move(taken);
  return changed;
}

// Does not call Answered, unlike SetCountSub: Process does so after the order of a move has been
// applied. The digests are asked for an unchanged count too, since modes may have changed in
// content.
bool CPrxPersModel::SetCountMode(const CCmdItem& answer, CCmdMacro& requests) {
  const std::size_t before = m_modes.size();
  const bool changed = m_modes_places.Resize(m_modes, answer, answer.GetArgument1().GetUnsigned(),
                                             [this] { return NewMode(); }, false);
  m_modes_in_flight.Grown(before, m_modes.size());
  CCmdItem address(m_recepient);
  const int level = SetIndex(address);
  AskDigests(address, rcp::PersMode, level, m_modes.size(), requests);
  return changed;
}

// Shortens and lengthens at the end only. If the engine removed an entry from the middle, the last
// mirror goes, and the digests asked next show which of the others now hold different values.
bool CPrxPersModel::SetCountChange(unsigned count, CCmdMacro& requests) {
  const bool changed = ResizeFromBack(m_changes, count, [this] { return NewChange(); });
  CCmdItem address(m_recepient);
  const int level = SetIndex(address);
  AskDigests(address, rcp::PersChange, level, m_changes.size(), requests);
  return changed;
}

bool CPrxPersModel::IsComplete() const {
  return m_complete && m_manufacturer && m_manufacturer->ListsModels();
}

// m_heard is cleared before the request leaves, so any news that arrives ahead of the answer sets
// it again and keeps that answer from confirming a mirror that has moved on.
void CPrxPersModel::CheckComplete() {
  m_complete = false;
  m_heard = false;
  CCmdMacro macro;
  // Holding none of its content, it asks for all of it: that answer confirms it.
  if (m_dropped || m_fresh) {
    AddRequestsAll(macro);
  } else {
    // The serial ties the confirmation to this request: a digest answer asked for at another time
    // may be equal and still does not confirm.
    m_digest_serial = NextCountSerial();
    macro.Add(CompletenessDigest(Address(cmd::ccDigest), m_digest_serial));
  }
  Send(macro);
}

void CPrxPersModel::RecheckComplete() {
  // Content on its way confirms it when it comes.
  if (m_heard && !(m_whole_on_way && m_content_confirms)) CheckComplete();
}

namespace {

// Whether an answer or a notice tells a model mirror of its content: a count of one of its lists,
// or anything for what lies below it.
bool TellsOfContent(const CCmdItem& item) {
  if (item.GetRecepient() != rcp::PersModel) return true;
  switch (item.GetCommand()) {
    case cmd::GetCountMode:
    case cmd::GetCountSub:
    case cmd::GetCountWheel:
    case cmd::ccGetCountChange: return true;
    default: return false;
  }
}

}  // namespace

void CPrxPersModel::Receive(const CCmdItem& item) {
  // Level 2 is the position in one of the four lists; the recipient below decides which.
  const int at = item.GetIndexSubSub();
  const TCmdCommand command = item.GetCommand();
  m_fresh = false;
  // Anything else it hears may change what it holds; its digest answers only compare.
  if (item.GetRecepient() != rcp::PersModel || (command != cmd::ccDigest && command != cmd::ccGetLoop)) {
    m_heard = true;
    m_complete = false;
  }
  // Its content changed while it held none of it (an undo or a redo of an edit within it): it is
  // mirrored whole from now on, since neither its lists nor its summary would follow otherwise.
  if (m_dropped && TellsOfContent(item)) {
    CCmdMacro all;
    // Clears m_dropped, so the items that follow this one do not ask for the content again.
    AddRequestsAll(all);
    Send(all);
  }
  switch (item.GetRecepient()) {
    case rcp::PersModel: Process(item); return;
    case rcp::PersMode:
    case rcp::PersModeWheel:
    case rcp::PersModeSlot:
    case rcp::PersModeSub:
    case rcp::PersModeSubWheel:
    case rcp::PersModeSubSlot:
    case rcp::PersModeRange:
    case rcp::PersModeSubRange:
    case rcp::PersModeSlotRange:
    case rcp::PersModeSubSlotRange:
    case rcp::PersModeSlotColour:
    case rcp::PersModeSubSlotColour:
      if (CPrxPersMode* mode = ItemIn(m_modes, at)) mode->Receive(item);
      return;
    case rcp::PersModelSub:
    case rcp::PersModelSubWheel:
    case rcp::PersModelSubSlot:
    case rcp::PersModelSubRange:
    case rcp::PersModelSubSlotRange:
    case rcp::PersModelSubSlotColour:
      if (CPrxPersSub* sub = ItemIn(m_subs, at)) sub->Receive(item);
      return;
    case rcp::PersModelWheel:
    case rcp::PersModelSlot:
    case rcp::PersModelRange:
    case rcp::PersModelSlotRange:
    case rcp::PersModelSlotColour:
      if (CPrxPersWheel* wheel = ItemIn(m_wheels, at)) wheel->Receive(item);
      return;
    case rcp::PersChange:
      if (CPrxPersChange* change = ItemIn(m_changes, at)) change->Receive(item);
      return;
    default: return;
  }
}

void CPrxPersModel::Process(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  CCmdMacro requests;
  // A changed list: its own code, then the channel counts.
  auto list_changed = [this](unsigned code) {
    Notify(code);
    InvalidateCountChannel();
    // Has OnClock ask for the engine's digest from time to time, until an answer to ccGetLoop
    // finds both sides equal.
    m_dirty = true;
  };
  switch (item.GetCommand()) {
    case cmd::Notify: {
      const unsigned code = value.GetUnsigned();
      std::vector<TCmdCommand> gets;
      if (code == NOTIFY_RELEASE) {
        Notify(NOTIFY_RELEASE);
      } else if (code == NOTIFY_MODIFIED) {
        gets = {cmd::ccGetModified};
      } else if (code == NOTIFY_LIST_MODE) {
        gets = {cmd::GetCountMode};
      } else if (code == NOTIFY_CLASS) {
        gets = {cmd::GetClass};
      } else if (code == NOTIFY_ALIAS) {
        gets = {cmd::ccGetAlias};
      } else if (code == NOTIFY_ANGLE) {
        // The automatic class reads the angles.
        gets = {cmd::ccGetAngle};
        // With a summary the class shown is the engine's result and not worked out here, so it has
        // to be fetched again.
        if (HasSummary()) gets.push_back(cmd::ccGetSummary);
      } else if (code == NOTIFY_LIST_CHANGE) {
        gets = {cmd::ccGetCountChange};
      } else if (!RequestsFor(code, gets)) {
        // Holding none of its content, it takes all of it in one answer; else level by level, which
        // keeps the mirrors that stay.
        if (m_dropped) {
          AddRequestsAll(requests);
          break;
        }
        gets = c_gets_all;
      }
      requests = Requests(item, gets);
      break;
    }
    case cmd::ccGetCountChange:
      // Change entries carry no channels, so the channel counts stay valid and list_changed is not
      // used.
      if (SetCountChange(value.GetUnsigned(), requests)) {
        Notify(NOTIFY_LIST_CHANGE);
        m_dirty = true;
      }
      break;
    case cmd::GetCountWheel:
      if (SetCountWheel(item, requests)) list_changed(NOTIFY_LIST_WHEEL);
      break;
    case cmd::GetCountMode: {
      // The order matters: SetCountMode first brings in the modes created meanwhile, which
      // TakeModeOrder needs for its empty slots, and Answered comes last. TakeModeOrder stands on
      // the left of || so that it runs even when the length has changed already.
      bool changed = SetCountMode(item, requests);
      if (AnswersRemoval(item, m_modes_order_serial)) changed = TakeModeOrder() || changed;
      if (changed) list_changed(NOTIFY_LIST_MODE);
      m_modes_in_flight.Answered(CountSerial(item));
      break;
    }
    case cmd::GetCountSub:
      if (SetCountSub(item, requests)) list_changed(NOTIFY_LIST_SUB);
      break;
    case cmd::GetLabel:
      if (StoreAnswer(*this, m_label, value.GetString(), NOTIFY_LABEL)) m_dirty = true;
      break;
    case cmd::GetClass:
      if (StoreAnswer(*this, m_class_force, static_cast<TFixtureClass>(value.GetUnsigned()), NOTIFY_CLASS))
        m_dirty = true;
      break;
    case cmd::ccGetAngle: {
      const float pan = static_cast<float>(value);
      const float tilt = static_cast<float>(item.GetArgument2());
      // A NaN on either side counts as a change.
      if (!(pan == m_angle_pan) || !(tilt == m_angle_tilt)) {
        m_angle_pan = pan;
        m_angle_tilt = tilt;
        Notify(NOTIFY_ANGLE);
        m_dirty = true;
      }
      break;
    }
    case cmd::ccGetAlias:
      if (StoreAnswer(*this, m_alias, value.GetString(), NOTIFY_ALIAS)) m_dirty = true;
      break;
    case cmd::ccGetLoop:
      // Equal digests end the asking: observers get NOTIFY_LOADED and the engine is told with
      // ccSetLoaded. Otherwise m_dirty stays set and OnClock asks again.
      if (static_cast<CDigest>(value) == GetDigest()) {
        m_dirty = false;
        Notify(NOTIFY_LOADED);
        requests = Requests(item, {cmd::ccSetLoaded});
      }
      break;
    case cmd::ccGetModified: StoreAnswer(*this, m_modified, static_cast<bool>(value), NOTIFY_MODIFIED); break;
    case cmd::ccGetSummary: StoreSummary(value.GetUnsigned(), item.GetArgument2().GetUnsigned()); break;
    case cmd::ccGetContent: TakeContent(item); break;
    case cmd::ccDigest:
      // Three things make a confirmation: the digests are equal, nothing was heard since the
      // request, and the answer belongs to it. ProcessCommon then looks at the same answer and, if
      // it differs, asks for what is needed to catch up.
      if (static_cast<CDigest>(value) == GetDigest() && !m_heard && MayConfirm(item, m_digest_serial))
        m_complete = true;
      ProcessCommon(item);
      break;
    default: ProcessCommon(item); break;
  }
  if (requests.GetCount() > 0) Send(requests);
}

// Adds the request and sets the flags as though it had left, so the caller has to send the macro.
// The new serial makes an earlier content answer count as overtaken. Until an undoable batch goes
// out, the answer may also confirm the mirror.
void CPrxPersModel::AddRequestsAll(CCmdMacro& macro) {
  m_content_serial = NextContentSerial();
  CCmdItem request = Address(cmd::ccGetContent);
  request.SetArgument2(CArg(m_content_serial));
  macro.Add(request);
  m_content_confirms = true;
  m_whole_on_way = true;
  m_dropped = false;
  m_fresh = false;
}

// The way to fill the model while keeping its lists. No content serial is pending here, and
// together with m_whole_on_way this tells CheckFilled that the level-by-level answers have to
// finish the job. The 1 in m_fill_sent is a start value that lets Send put in the real sequence
// number.
void CPrxPersModel::AskLevelByLevel() {
  CCmdMacro macro;
  for (TCmdCommand command : c_gets_all) macro.Add(Address(command));
  m_whole_on_way = true;
  m_fill_sent = 1;
  if (m_manufacturer) m_manufacturer->NoteFilling();
  Send(macro);
}

// True while a mode move, a creation or a removal is on its way or something below is held.
// TakeContent may delete the lists only when this is false: observers and batches already sent
// rely on the mirrors and places that stand now.
bool CPrxPersModel::ContentHeldOrChanging() const {
  if (m_modes_order_serial != 0 || m_modes_in_flight.GetCount() != 0 || m_subs_in_flight.GetCount() != 0 ||
      m_wheels_in_flight.GetCount() != 0)
    return true;
  return m_wheels_places.HeldOrChanging(m_wheels, [](const CPrxPersWheel& wheel) { return wheel.HeldOrChanging(); }) ||
         m_subs_places.HeldOrChanging(m_subs, [](const CPrxPersSub& sub) { return sub.HeldOrChanging(); }) ||
         m_modes_places.HeldOrChanging(m_modes, [](const CPrxPersMode& mode) { return mode.HeldOrChanging(); }) ||
         AnyHeld(m_changes, Observed);
}

// Tells no one. The caller has to mark the counts stale and notify about the lists once they are
// in their new state.
void CPrxPersModel::DeleteContent() {
  DeleteFromBack(m_modes);
  DeleteFromBack(m_changes);
  DeleteFromBack(m_subs);
  DeleteFromBack(m_wheels);
}

void CPrxPersModel::TakeContent(const CCmdItem& answer) {
  // A later request is on its way: its answer follows this one.
  if (CountSerial(answer) != m_content_serial || m_content_serial == 0) return;
  m_content_serial = 0;
  // Replacing the lists would delete mirrors that are observed or addressed by something on its
  // way, so this answer is given up and the same content is asked for step by step.
  if (ContentHeldOrChanging()) {
    AskLevelByLevel();
    return;
  }
  // The records are appended, so the lists have to be empty before the reading starts.
  DeleteContent();
  // The engine had no memory to make it: no text.
  if (answer.GetArgument1().GetType() != atString) {
    RefuseContent();
    return;
  }
  content::CReader reader(answer.GetArgument1().GetStringRef());
  content::TModel model;
  bool read = false;
  try {
    // The calls follow the order of the records: the model's values, its modes, its subs and
    // parts, then its changes. Text left over at the end counts as a failure too, since the counts
    // and the records then disagree. Running out of memory halfway ends in RefuseContent, which
    // deletes what had been built.
    read = reader.Get(model) && TakeEach(m_modes, model.modes, reader, [this] { return NewMode(); }) &&
           TakeSubsAndParts(model.subs, model.parts, reader) &&
           TakeEach(m_changes, model.changes, reader, [this] { return NewChange(); }) && reader.AtEnd();
  } catch (const std::bad_alloc&) {
    RefuseContent();
    return;
  }
  if (!read) {
    CApp::Log("Proxy", "The content of the model \"" + m_label + "\" could not be read; it is asked level by level", 1);
    DeleteContent();
    AskLevelByLevel();
    return;
  }
  // The values are stored after the whole text has been read, so an answer that breaks off leaves
  // the previous ones in place.
  StoreAnswer(*this, m_label, model.label, NOTIFY_LABEL);
  StoreAnswer(*this, m_alias, model.alias, NOTIFY_ALIAS);
  StoreAnswer(*this, m_class_force, static_cast<TFixtureClass>(model.class_force), NOTIFY_CLASS);
  if (!(model.pan == m_angle_pan) || !(model.tilt == m_angle_tilt)) {
    m_angle_pan = model.pan;
    m_angle_tilt = model.tilt;
    Notify(NOTIFY_ANGLE);
  }
  StoreAnswer(*this, m_matrix_mapping, static_cast<TMatrixMapping>(model.matrix_mapping), NOTIFY_MATRIX_MAPPING);
  StoreAnswer(*this, m_matrix_width, model.matrix_width, NOTIFY_MATRIX_WIDTH);
  StoreAnswer(*this, m_modified, model.modified, NOTIFY_MODIFIED);
  // Every list was made anew: the channel count is told stale whatever it was before.
  m_count_stale = false;
  // Calls InvalidateCountChannel, which would return at once without a notification if
  // m_count_stale were still set.
  CameWhole();
  InvalidateDigest();
  // Observers are told when the lists, flags and digest mark are all in place, so one that reads a
  // different list than the one named finds the new content there too.
  Notify(NOTIFY_LIST_MODE);
  Notify(NOTIFY_LIST_SUB);
  Notify(NOTIFY_LIST_WHEEL);
  Notify(NOTIFY_LIST_CHANGE);
  // The engine's content as it was after everything sent before the request.
  if (m_content_confirms) {
    m_complete = true;
    m_heard = false;
  }
}

// Common end of both ways of filling. The lists can answer for counts and class again, so both are
// to be worked out from them and the summary no longer counts as asked for.
void CPrxPersModel::CameWhole() {
  m_whole_on_way = false;
  m_summary_asked = false;
  m_class_stale = true;
  InvalidateCountChannel();
}

// Marks the model as dropped and forgets the content serial, so a content answer still on its way
// is ignored instead of filling a model that is meant to hold its values only.
void CPrxPersModel::AddRequestsOwn(CCmdMacro& macro) {
  for (TCmdCommand command : c_gets_own) macro.Add(Address(command));
  m_dropped = true;
  m_fresh = false;
  m_summary_asked = false;
  m_content_serial = 0;
  m_whole_on_way = false;
}

void CPrxPersModel::AddRequestsRow(CCmdMacro& macro) {
  AddRequestsOwn(macro);
  macro.Add(Address(cmd::ccGetSummary));
  // Set after AddRequestsOwn, which clears it.
  m_summary_asked = true;
}

// Returns whether content is still on its way, also when an earlier call asked for it. The
// manufacturer is told so that its CheckFills looks at this model, and m_fill_sent is set before
// Send, which replaces the 1 by the number to wait for.
bool CPrxPersModel::MirrorWhole() {
  if (m_dropped) {
    CCmdMacro macro;
    AddRequestsAll(macro);
    m_fill_sent = 1;
    if (m_manufacturer) m_manufacturer->NoteFilling();
    Send(macro);
  }
  return m_fill_sent != 0;
}

// True means keep asking. Once everything up to m_fill_sent has been delivered, the mark is
// cleared before NOTIFY_LOADED, so an observer that asks for content again from within the
// notification starts a new fill that is not wiped out afterwards.
bool CPrxPersModel::CheckFilled() {
  if (m_fill_sent == 0) return false;
  CEngineLink* engine = m_proxy ? m_proxy->GetEngine() : nullptr;
  // A request kept behind a batch being built has not counted as sent yet.
  if ((m_proxy && m_proxy->IsBuilding()) || (engine && !engine->HasDelivered(m_fill_sent))) return true;
  m_fill_sent = 0;
  // Filled level by level.
  if (m_whole_on_way && m_content_serial == 0) CameWhole();
  Notify(NOTIFY_LOADED);
  return false;
}

unsigned CPrxPersModel::GetCountSubSummary() const { return HasSummary() ? m_summary_subs : GetCountSub(); }

// One answer carries one fact and its value. The notification codes for class and subs are those
// used for the real ones, so an observer need not know whether a number came from the summary or
// from the lists. Unknown facts are ignored.
void CPrxPersModel::StoreSummary(unsigned fact, unsigned value) {
  switch (fact) {
    case summary::ClassAuto:
      StoreAnswer(*this, m_summary_class, static_cast<TFixtureClass>(value), NOTIFY_CLASS);
      return;
    case summary::ChannelsMin: StoreAnswer(*this, m_summary_channels_min, value, NOTIFY_MIN); return;
    case summary::ChannelsMax: StoreAnswer(*this, m_summary_channels_max, value, NOTIFY_MAX); return;
    case summary::Subs: StoreAnswer(*this, m_summary_subs, value, NOTIFY_LIST_SUB); return;
    default: return;
  }
}

bool CPrxPersModel::HeldOrChanging() const {
  // Its own lists outlive a drop: what is on its way to them must find them as it was sent.
  if (m_modes_order_serial != 0 || m_modes_in_flight.GetCount() != 0 || m_subs_in_flight.GetCount() != 0 ||
      m_wheels_in_flight.GetCount() != 0)
    return true;
  return CPrxPersMode::HeldOrChanging() ||
         m_modes_places.HeldOrChanging(m_modes, [](const CPrxPersMode& mode) { return mode.HeldOrChanging(); }) ||
         AnyHeld(m_changes, Observed);
}

// Returns true when something was dropped. A model with empty lists is left as it is and is not
// marked as dropped.
bool CPrxPersModel::DropContent() {
  if (m_modes.empty() && m_subs.empty() && m_wheels.empty() && m_changes.empty()) return false;
  if (HeldOrChanging()) return false;
  Dropped();
  return true;
}

void CPrxPersModel::Dropped() {
  DeleteContent();
  // Whatever was confirmed is gone with the lists, and m_heard makes the next RecheckComplete ask
  // again.
  m_heard = true;
  m_complete = false;
  m_dropped = true;
  m_summary_asked = false;
  // Content still on its way is passed over when it comes.
  m_content_serial = 0;
  m_whole_on_way = false;
  InvalidateCountChannel();
  Notify(NOTIFY_LIST_MODE);
}

void CPrxPersModel::RefuseContent() {
  // Nothing comes any more for what asked it: no NOTIFY_LOADED.
  m_fill_sent = 0;
  Dropped();
  if (m_proxy) m_proxy->RefuseShort();
}

void CPrxPersModel::OnClock(float seconds) {
  if (!m_dirty) return;
  // Since the sum is shared, four dirty models called with 0.1 seconds each add 0.4 per round; the
  // one that takes it past 1 sends its request and sets it back to 0 for the others.
  s_clock += seconds;
  if (s_clock <= 1.0f) return;
  s_clock = 0.0f;
  CCmdMacro macro;
  macro.Add(Address(cmd::ccGetLoop));
  Send(macro);
}

// Three entries give: set entry 0, add, set entry 1, add, set entry 2. With no entries the one the
// engine made is removed, so the model comes back with an empty log.
void CPrxPersModel::AddUndosChanges(CCmdMacro& macro) const {
  // The engine gives the re-created model one entry: it takes the first entry's values, and every
  // further entry is appended and then given its own.
  if (m_changes.empty()) {
    CCmdItem remove = Address(cmd::ccRemoveChange);
    remove.SetArgument1(CArg(0u));
    macro.AddUndo(remove);
    return;
  }
  for (std::size_t i = 0; i < m_changes.size(); ++i) {
    if (i > 0) macro.AddUndo(Address(cmd::ccAddChange));
    m_changes[i]->AddSetUndos(macro);
  }
}

// Expects the model to be re-created at its place already. Each mode is created with its label and
// filled before the next one, so the modes come back in list order, at the positions their own
// undo items address.
void CPrxPersModel::AddUndos(CCmdMacro& macro) const {
  AddUndosSettings(macro);
  CCmdItem angles = Address(cmd::ccSetAngle);
  angles.SetArgument1(CArg(m_angle_pan));
  angles.SetArgument2(CArg(m_angle_tilt));
  macro.AddUndo(angles);
  CCmdItem alias = Address(cmd::ccSetAlias);
  alias.SetArgument1(CArg(m_alias));
  macro.AddUndo(alias);
  CCmdItem forced = Address(cmd::ccSetClass);
  forced.SetArgument1(CArg(static_cast<unsigned>(m_class_force)));
  macro.AddUndo(forced);
  for (const auto& mode : m_modes) {
    CCmdItem add = Address(cmd::ccAddMode);
    add.SetArgument1(CArg(mode->GetLabel()));
    macro.AddUndo(add);
    mode->AddUndos(macro);
  }
  AddUndosChildren(macro);
  AddUndosChanges(macro);
}

void CPrxPersModel::SetLabel(const std::string& label) {
  if (label != m_label) Send(UndoableSet(Address(cmd::SetLabel), CArg(label), CArg(m_label)));
}

void CPrxPersModel::SetAlias(const std::string& alias) {
  if (alias != m_alias) Send(UndoableSet(Address(cmd::ccSetAlias), CArg(alias), CArg(m_alias)));
}

namespace {
// ccSetAngle sets both angles at once, so an edit of one has to carry the other along. Pan from
// 540 to 270 with tilt 180 sends 270 and 180, with 540 and 180 as the undo.
CCmdItem Angles(CCmdItem item, float pan, float tilt) {
  item.SetArgument1(CArg(pan));
  item.SetArgument2(CArg(tilt));
  return item;
}
}  // namespace

void CPrxPersModel::SetAnglePan(float pan) {
  if (pan == m_angle_pan) return;  // a NaN on either side is sent
  const CCmdItem address = Address(cmd::ccSetAngle);
  Send(Undoable(Angles(address, pan, m_angle_tilt), Angles(address, m_angle_pan, m_angle_tilt)));
}

void CPrxPersModel::SetAngleTilt(float tilt) {
  if (tilt == m_angle_tilt) return;
  const CCmdItem address = Address(cmd::ccSetAngle);
  Send(Undoable(Angles(address, m_angle_pan, tilt), Angles(address, m_angle_pan, m_angle_tilt)));
}

// Compares with the forced class, not with the one GetClass shows: forcing the class that was
// found automatically is still an edit.
void CPrxPersModel::SetClassForce(TFixtureClass fixture_class) {
  if (fixture_class == m_class_force) return;
  Send(UndoableSet(Address(cmd::ccSetClass), CArg(static_cast<unsigned>(fixture_class)),
                   CArg(static_cast<unsigned>(m_class_force))));
}

void CPrxPersModel::SetMatrixMapping(TMatrixMapping mapping) {
  Send(UndoableSet(Address(cmd::ccSetMatrixMapping), CArg(static_cast<unsigned>(mapping)),
                   CArg(static_cast<unsigned>(m_matrix_mapping))));
}

void CPrxPersModel::SetMatrixWidth(unsigned width) {
  Send(UndoableSet(Address(cmd::ccSetMatrixWidth), CArg(width), CArg(m_matrix_width)));
}

// The place is past the modes still being created: with 3 modes in the engine and one on its way,
// the new one is addressed as 4, and the undo removes 4.
void CPrxPersModel::AddMode() {
  const unsigned position = m_modes_in_flight.Next(m_modes_places.CountInEngine(m_modes));
  CCmdItem add = Address(cmd::ccAddMode);
  add.SetIndexSubSub(static_cast<int>(position));  // where the undo addresses it
  CCmdItem undo = Address(cmd::ccRemoveMode);
  undo.SetArgument1(CArg(position));
  CCmdMacro macro = Undoable(add, undo);
  // During a move the order needs a slot for this mode too; it stays empty until the count answer
  // brings its mirror.
  if (m_modes_order_serial != 0) m_modes_order.push_back(nullptr);
  AddModeCreationCount(macro);
  Send(macro);
}

void CPrxPersModel::AddModeCreationCount(CCmdMacro& macro) {
  const unsigned serial = NextCountSerial();
  // Hands the waiting move over to this later count: at an earlier answer the new mode would have
  // no mirror yet, its slot would stay empty, and the order would be discarded.
  if (m_modes_order_serial != 0) m_modes_order_serial = serial;
  m_modes_in_flight.EndCreation(macro, Address(cmd::GetCountMode), serial);
}

void CPrxPersModel::AddMode(const CClipPasteMode& mode) { AddMode(std::vector<const CClipPasteMode*>{&mode}); }

void CPrxPersModel::AddMode(const std::vector<const CClipPasteMode*>& modes) {
  // One batch: each mode is created and filled at its own index past the one before it, and the
  // undo takes them away from the last to the first.
  const unsigned first = m_modes_in_flight.Next(m_modes_places.CountInEngine(m_modes), static_cast<unsigned>(modes.size()));
  unsigned position = first;
  CCmdMacro macro;
  for (const CClipPasteMode* mode : modes) {
    CCmdItem add = Address(cmd::ccAddMode);
    add.SetIndexSubSub(static_cast<int>(position));
    add.SetArgument1(CArg(mode->GetLabel()));
    macro.Add(add);
    CCmdItem at(rcp::PersMode);
    at.SetIndex(static_cast<unsigned>(SetIndex(at)), static_cast<int>(position));
    mode->SetCommands(macro, at);
    ++position;
  }
  // For three modes from place 2 the position stands at 5 here, and the loop removes 4, 3 and 2.
  // With `first` at 0 the comparison fails at 0 before the wrapped value is used.
  while (position-- > first) {
    CCmdItem remove = Address(cmd::ccRemoveMode);
    remove.SetIndexSubSub(static_cast<int>(position));
    AddUndoSet(macro, remove, CArg(position));
  }
  // An empty list of modes ends here, before a count request could turn it into a batch.
  if (macro.GetCount() == 0) return;
  if (m_modes_order_serial != 0) m_modes_order.insert(m_modes_order.end(), modes.size(), nullptr);
  AddModeCreationCount(macro);
  Send(macro);
}

// The new part's position goes into level 2 of the add item and into argument 1 of the undo, so
// both name the same part. The flag travels with both as well.
void CPrxPersModel::AddWheel(TPart part, bool flag) {
  const unsigned position = NextWheel();
  CCmdItem add = Address(cmd::ccAddWheel);
  add.SetIndex(static_cast<unsigned>(SetIndex(add)), static_cast<int>(position));
  add.SetArgument1(CArg(static_cast<unsigned>(part)));
  add.SetArgument2(CArg(flag));
  CCmdItem undo = Address(cmd::ccRemoveWheel);
  undo.SetArgument1(CArg(position));
  undo.SetArgument2(CArg(flag));
  CCmdMacro macro = Undoable(add, undo);
  SendWheelCreation(macro);
}

void CPrxPersModel::AddChange(const std::string& user_name, const std::string& notes) {
  CCmdItem add = Address(cmd::ccAddChange);
  add.SetArgument1(CArg(user_name));
  add.SetArgument2(CArg(notes));
  CCmdItem undo = Address(cmd::ccRemoveChange);
  undo.SetArgument1(CArg(GetCountChange()));
  undo.SetArgument2(CArg(notes));
  Send(Undoable(add, undo));
}

void CPrxPersModel::Move(const CPrxPersMode* mode, int distance) {
  const int position = IndexInEngine(mode);
  if (position < 0) return;
  CCmdItem move = Address(cmd::ccMoveMode);
  move.SetArgument1(CArg(static_cast<float>(distance)));
  move.SetArgument2(CArg(static_cast<float>(position)));
  CCmdItem undo = Address(cmd::ccMoveMode);
  undo.SetArgument1(CArg(static_cast<float>(-distance)));
  undo.SetArgument2(CArg(static_cast<float>(position + distance)));
  CCmdMacro macro = Undoable(move, undo);
  // The mirrors keep their places until the engine's answer; what is sent meanwhile addresses the
  // modes where the move puts them, step by step as the engine moves them.
  FollowModeOrder();
  // Repeats the move as single swaps with the neighbour: moving A by 2 in {A, B, C, D} gives {B,
  // A, C, D} and then {B, C, A, D}. A step past either end changes nothing.
  for (int step = std::abs(distance), at = position; step > 0; --step) {
    const int other = distance > 0 ? at + 1 : at - 1;
    if (other < 0 || other >= static_cast<int>(m_modes_order.size())) continue;
    std::swap(m_modes_order[static_cast<std::size_t>(at)], m_modes_order[static_cast<std::size_t>(other)]);
    at = other;
  }
  // The number of modes does not change by a move; the count is asked because its answer shows
  // that the engine has carried the move out. A further move takes a new serial, so the order is
  // applied at the last answer.
  m_modes_order_serial = NextCountSerial();
  AddRemovalCount(macro, Address(cmd::GetCountMode), m_modes_order_serial);
  Send(macro);
}

void CPrxPersModel::Remove(const std::vector<CPrxPersMode*>& modes) {
  // Where the engine holds them (after a move on its way too): a mode whose removal is on its way
  // already is left out. Removed by index, not by label: a rename sent just before has not
  // reached the mirror yet.
  std::vector<const CPrxPersMode*> named;
  CCmdMacro macro;
  // For each mode taken, the undo creates it at its old place under its label and then fills it.
  // `named` collects the modes actually removed, which may be fewer than those passed in. The last
  // argument makes the places follow a move still on its way.
  const unsigned serial = m_modes_places.AddRemoval(
      macro, m_modes, modes, Address(cmd::ccRemoveMode), Address(cmd::GetCountMode),
      [&](int place, const CPrxPersMode* mode, CCmdMacro& undo) {
        CCmdItem add = Address(cmd::ccAddMode);
        add.SetIndexSubSub(place);
        add.SetArgument1(CArg(mode->GetLabel()));
        undo.AddUndo(add);
        mode->AddUndos(undo);
        named.push_back(mode);
      },
      [this](const CPrxPersMode* mode) { return IndexInEngine(mode); });
  if (serial == 0) return;
  // The removed modes leave the order at once, as the engine no longer counts them, and the move
  // now waits for this later answer.
  if (m_modes_order_serial != 0) {
    for (const CPrxPersMode* mode : named) std::erase(m_modes_order, mode);
    m_modes_order_serial = serial;
  }
  Send(macro);
}

void CPrxPersModel::ClearModes() {
  std::vector<CPrxPersMode*> all;
  for (const auto& mode : m_modes) all.push_back(mode.get());
  Remove(all);
}

namespace {
// Offsets start at 0, so the count is the highest plus one: {0, 1, 5} needs 6 channels, gaps
// included. It reads the last entry, so the list has to be ascending. An empty list counts as 1.
unsigned CountOf(const TOffsets& offsets) { return offsets.empty() ? 1 : offsets.back() + 1; }
}  // namespace

// What the model takes with one mode chosen: its own parts and subs together with that mode's. If
// the model reaches offset 3 and the mode 7, the result is 8; with a null mode it is 4.
unsigned CPrxPersModel::GetCountChannel(CPrxPersMode* mode) {
  // Only the highest offset counts: no list of the union is needed.
  bool any = false;
  unsigned highest = 0;
  const auto take = [&](const TOffsets& offsets) {
    if (offsets.empty()) return;
    any = true;
    highest = std::max(highest, offsets.back());
  };
  for (const auto& wheel : m_wheels) take(wheel->GetOffsets());
  for (const auto& sub : m_subs) take(sub->GetOffsets());
  if (mode) take(mode->GetOffsets());
  return any ? highest + 1 : 1;
}

void CPrxPersModel::CalculateCountChannel() {
  TOffsets gathered;
  for (const auto& wheel : m_wheels) offsets::Gather(gathered, wheel->GetOffsets());
  offsets::Tidy(gathered);
  m_offsets_model_parts = gathered;
  for (const auto& sub : m_subs) offsets::Gather(gathered, sub->GetOffsets());
  for (const auto& mode : m_modes) offsets::Gather(gathered, mode->GetOffsets());
  offsets::Tidy(gathered);
  m_offsets = std::move(gathered);
  // The largest count covers the model with all its modes; the smallest is then lowered mode by
  // mode. With model offsets up to 1 and two modes up to 5 and 9, the largest is 10 and the
  // smallest 6. Without modes both are equal.
  m_count_channel_max = m_count_channel_min = CountOf(m_offsets);
  for (const auto& mode : m_modes) m_count_channel_min = std::min(m_count_channel_min, GetCountChannel(mode.get()));
  // Cleared last: a mode that finds a new highest offset during the gathering calls
  // InvalidateCountChannel on this model, which does nothing while the flag stands.
  m_count_stale = false;
}

unsigned CPrxPersModel::GetCountChannelMin() {
  if (HasSummary()) return m_summary_channels_min;
  if (m_count_stale) CalculateCountChannel();
  return m_count_channel_min;
}

unsigned CPrxPersModel::GetCountChannelMax() {
  if (HasSummary()) return m_summary_channels_max;
  if (m_count_stale) CalculateCountChannel();
  return m_count_channel_max;
}

TOffsets CPrxPersModel::GetOffsets(CPrxPersMode* mode) {
  if (m_count_stale) CalculateCountChannel();
  if (!mode) return m_offsets;
  return offsets::United(m_offsets, mode->GetOffsets());
}

// Takes in the parts that stand directly on the model and, if one is given, on the mode; what lies
// in subs of either is left out.
TOffsets CPrxPersModel::GetOffsetsExcSubs(CPrxPersMode* mode) {
  if (m_count_stale) CalculateCountChannel();
  if (!mode) return m_offsets_model_parts;
  return offsets::United(m_offsets_model_parts, mode->GetOffsetsExcSubs());
}

TFixtureClass CPrxPersModel::GetClass() {
  return m_class_force != fixtureclass::Unknown ? m_class_force : GetClassAuto();
}

// The summary goes first, as a model without its lists has no facts to judge by. Otherwise the
// class is kept until InvalidateDigest marks it stale, which spares a walk through modes and parts
// at each call.
TFixtureClass CPrxPersModel::GetClassAuto() {
  if (HasSummary()) return m_summary_class;
  if (m_class_stale) {
    m_class_stale = false;
    m_class_auto = CalculateClass();
  }
  return m_class_auto;
}

// Looks at the first Colour Mix part of the model alone and takes a cyan range as the sign;
// further mix parts and the modes are not asked.
bool CPrxPersModel::GetSupportsColourCmy() const {
  const CPrxPersWheel* wheel = GetItemWheelPart(part::ColourMix, 0);
  return wheel && wheel->GetCountRange(rtCyan) > 0;
}

// Whole rows only, and at least one: 3 model subs and 7 of the mode make 10, which at width 4
// gives 2 rows, the rest being cut off. Without a set width the model's 3 subs form the row, so
// the same 10 give 3. A mode of another model adds nothing.
unsigned CPrxPersModel::GetMatrixHeight(const CPrxPersMode* mode) const {
  if (m_matrix_width == 0 && !mode) return 1;
  unsigned subs = GetCountSub();
  if (mode && IndexOf(mode) >= 0) subs += mode->GetCountSub();
  const unsigned width = m_matrix_width != 0 ? m_matrix_width : std::max(GetCountSub(), 1u);
  return std::max(subs / width, 1u);
}

// Collects the facts here and leaves the decision to ClassFromFacts. The first sub is looked at on
// the model level only, so a model whose subs all belong to its modes counts as having none.
TFixtureClass CPrxPersModel::CalculateClass() {
  auto carries = [](const CPrxPersSub* holder, TAttribute a) { return holder->GetItemWheelAttribute(a) != nullptr; };
  auto any_mode = [this](auto test) { return std::any_of(m_modes.begin(), m_modes.end(), test); };
  using Mode = std::unique_ptr<CPrxPersMode>;
  CClassFacts facts;
  facts.has_subs = GetCountSub() > 0;
  if (const CPrxPersSub* first = facts.has_subs ? GetItemSub(0) : nullptr) {
    facts.first_sub_colour_mix = first->GetSupportsColourMix();
    facts.first_sub_dimmer = carries(first, attribute::Dimmer);
    facts.first_sub_shutter = carries(first, attribute::Shutter);
  }
  // The facts differ in reach: position, gobo and RGB are also looked for in the modes,
  // mode_colour in the modes alone, and the rest on the model itself. Moving a part from the model
  // into a mode can therefore change the class.
  facts.barrel = carries(this, attribute::Barrel);
  facts.position =
      carries(this, attribute::Position) || any_mode([&](const Mode& m) { return carries(m.get(), attribute::Position); });
  facts.pan = m_angle_pan;
  facts.tilt = m_angle_tilt;
  facts.gobo = GetCountWheel(part::Gobo) > 0 || any_mode([](const Mode& m) { return m->GetCountWheel(part::Gobo) > 0; });
  facts.fog = carries(this, attribute::Fog);
  facts.rgb = any_mode([](const Mode& m) { return m->GetSupportsColourRgb(); }) || GetSupportsColourRgb();
  facts.cmy = GetSupportsColourCmy();
  facts.colour_fix = GetCountWheel(part::ColourFix) > 0;
  facts.mode_colour =
      any_mode([&](const Mode& m) { return carries(m.get(), attribute::ColourCMY) || m->GetCountColours() > 0; });
  facts.shutter = carries(this, attribute::StrobeLinear);
  facts.dimmer = carries(this, attribute::Dimmer);
  return ClassFromFacts(facts);
}

// The leading :: names the free function; within the class the bare name would mean this member,
// which takes no third argument. The three methods below do the same.
void CPrxPersModel::SubjectListAddSub(CObserver* observer, CSubjectList<CPrxPersSub>* list) const {
  ::SubjectListAddSub(observer, list, this);
}

void CPrxPersModel::SubjectListAddWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list) const {
  ::SubjectListAddWheel(observer, list, this);
}

void CPrxPersModel::SubjectListAddSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list) const {
  ::SubjectListAddSlot(observer, list, this);
}

void CPrxPersModel::SubjectListAddRange(CObserver* observer, CSubjectList<CPrxPersRange>* list) const {
  ::SubjectListAddRange(observer, list, this);
}

namespace {

// Empties the list (detaching the observer), then lets the model add.
template <typename T, typename Add>
void Rebuild(CObserver* observer, CSubjectList<T>* list, const CPrxPersModel* model, Add add) {
  // Without a list there is nothing to do. Without a model the list is still emptied, so a caller
  // can pass null to show nothing. Clearing comes before adding, so entries of a model shown
  // earlier do not stay behind.
  if (!list) return;
  list->Clear(observer);
  if (model) (model->*add)(observer, list);
}

}  // namespace

void CPrxPersModel::SubjectListBuildSub(CObserver* observer, CSubjectList<CPrxPersSub>* list,
                                        const CPrxPersModel* model) {
  Rebuild(observer, list, model, &CPrxPersModel::SubjectListAddSub);
}

void CPrxPersModel::SubjectListBuildWheel(CObserver* observer, CSubjectList<CPrxPersWheel>* list,
                                          const CPrxPersModel* model) {
  Rebuild(observer, list, model, &CPrxPersModel::SubjectListAddWheel);
}

void CPrxPersModel::SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list,
                                         const CPrxPersModel* model) {
  Rebuild(observer, list, model, &CPrxPersModel::SubjectListAddSlot);
}

void CPrxPersModel::SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list,
                                          const CPrxPersModel* model) {
  Rebuild(observer, list, model, &CPrxPersModel::SubjectListAddRange);
}
