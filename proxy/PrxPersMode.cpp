/*
 * Keeps a local picture of one channel layout in step with the engine. Answers enter through
 * Receive, which handles those meant for the mode itself and hands the rest to the sub or wheel
 * they name. A notification is turned into requests, a count answer resizes a list and asks the
 * children for their digests, and a digest that differs makes the mode ask for its own values and
 * counts again, so a difference is followed downwards level by level. Edits travel the other way
 * as batches with undo items; the values and lists shown here change when the engine answers. The
 * places in those batches are the engine's, with creations and removals still on their way counted
 * in.
 */
#include "proxy/PrxPersMode.h"

#include <algorithm>

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "core/ContentRecords.h"
#include "proxy/MirrorList.h"
#include "proxy/ProxyPersonality.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/Requests.h"

CPrxPersMode::CPrxPersMode(CProxyPersonality* proxy, CPrxPersModel* model) : CPrxPersSub(proxy, model) {
  m_recepient = rcp::PersMode;
}

CPrxPersMode::~CPrxPersMode() { DeleteFromBack(m_subs); }

void CPrxPersMode::ReleaseOwned() {
  ReleaseEach(m_subs);
  CPrxPersSub::ReleaseOwned();
}

// A stale mode has already told its model, so a burst of changes below it climbs no further than
// the first one did.
void CPrxPersMode::InvalidateDigest() {
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_model) m_model->InvalidateDigest();
}

CDigest CPrxPersMode::CalculateDigest() const {
  CHash hash;
  hash.Input(static_cast<int>(m_matrix_mapping));
  hash.Input(m_matrix_width);
  hash.Input(m_label);
  for (const auto& sub : m_subs) hash.Input(sub->GetDigest());
  for (const auto& wheel : m_wheels) hash.Input(wheel->GetDigest());
  return hash.Get();
}

int CPrxPersMode::GetIndex() const { return m_model ? m_model->IndexOf(this) : -1; }

// Writes the engine's place, not the list position: while the removal of mode 0 is on its way, the
// mirror at position 2 is addressed as 1.
int CPrxPersMode::SetIndex(CCmdItem& item) const {
  if (!m_model) return 1;
  const int level = m_model->SetIndex(item);
  item.SetIndex(static_cast<unsigned>(level), m_model->IndexInEngine(this));
  return level + 1;
}

CPrxPersSub* CPrxPersMode::GetItemSub(unsigned index) const { return ItemIn(m_subs, index); }

int CPrxPersMode::IndexOfSub(const CPrxPersSub* sub) const { return IndexIn(m_subs, sub); }

int CPrxPersMode::IndexInEngineOfSub(const CPrxPersSub* sub) const { return m_subs_places.IndexInEngine(m_subs, sub); }

bool CPrxPersMode::HeldOrChanging() const {
  return CPrxPersSub::HeldOrChanging() ||
         m_subs_places.HeldOrChanging(m_subs, [](const CPrxPersSub& sub) { return sub.HeldOrChanging(); });
}

// The flag is set and the model told before the observers hear of it, so one that asks for the
// count from within the notification has it worked out anew instead of reading the old number.
void CPrxPersMode::InvalidateCountChannel() {
  if (m_count_stale) return;
  m_count_stale = true;
  if (m_model) m_model->InvalidateCountChannel();
  Notify(NOTIFY_COUNT_CHANNEL);
}

// Gathers in two stages because the first result is kept: the parts' offsets alone become
// m_offsets_parts, then the subs' are added for m_offsets. Parts at 0 and 4 with a sub at 2 give
// {0, 4} and {0, 2, 4}.
void CPrxPersMode::CalculateCountChannel() {
  TOffsets gathered;
  for (const auto& wheel : m_wheels) offsets::Gather(gathered, wheel->GetOffsets());
  offsets::Tidy(gathered);
  m_offsets_parts = gathered;
  for (const auto& sub : m_subs) offsets::Gather(gathered, sub->GetOffsets());
  offsets::Tidy(gathered);
  m_offsets = std::move(gathered);
  const unsigned highest = offsets::Highest(m_offsets);
  // The model's smallest and largest counts rest on the highest offset of its modes, so it is told
  // when that moves; a change that leaves the highest where it was stays here.
  if (highest != m_count_channel) {
    m_count_channel = highest;
    if (m_model) m_model->InvalidateCountChannel();
  }
  m_count_stale = false;
}

unsigned CPrxPersMode::GetCountChannelOwn() {
  unsigned count = 0;
  for (const auto& wheel : m_wheels) count = std::max(count, wheel->GetCountChannel());
  return count;
}

// A sum over the mode's own parts: two Colour Fix parts with 8 and 6 slots give 14. Those within
// its subs are not counted.
unsigned CPrxPersMode::GetCountColours() const {
  unsigned count = 0;
  for (const auto& wheel : m_wheels)
    if (wheel->GetPart() == part::ColourFix) count += wheel->GetCountSlot();
  return count;
}

// m_offsets_parts has no flag of its own: it is filled together with m_offsets, so m_count_stale
// speaks for both.
const TOffsets& CPrxPersMode::GetOffsetsExcSubs() {
  if (m_count_stale) CalculateCountChannel();
  return m_offsets_parts;
}

std::unique_ptr<CPrxPersWheel> CPrxPersMode::NewWheel() {
  return std::make_unique<CPrxPersWheel>(m_proxy ? m_proxy->GetGoboManager() : nullptr, this);
}

// The third argument makes the mode the owner. The model's override leaves it out, which hangs its
// subs directly under the model.
std::unique_ptr<CPrxPersSub> CPrxPersMode::NewSub() { return std::make_unique<CPrxPersSub>(m_proxy, m_model, this); }

// The old length has to be read before Resize, since Grown compares the two to see how many of the
// subs on their way have arrived. The digests are asked even when the length stays the same,
// because an equal count does not show that the subs hold the same content.
bool CPrxPersMode::SetCountSub(const CCmdItem& answer, CCmdMacro& requests) {
  const std::size_t before = m_subs.size();
  const bool changed = m_subs_places.Resize(m_subs, answer, answer.GetArgument1().GetUnsigned(), [this] { return NewSub(); });
  m_subs_in_flight.Grown(before, m_subs.size());
  m_subs_in_flight.Answered(CountSerial(answer));
  // The recipient is taken from the first sub, as it differs between the subs of a mode and those
  // of a model; without a sub there is neither a recipient to read nor a digest to ask for.
  if (!m_subs.empty()) {
    CCmdItem address(m_recepient);
    const int level = SetIndex(address);
    AskDigests(address, m_subs.front()->GetRecepient(), level, m_subs.size(), requests);
  }
  return changed;
}

// The records lie one after the other in the text, so the subs must be read before the parts; a
// failure among the subs stops the reading at once.
bool CPrxPersMode::TakeSubsAndParts(unsigned subs, unsigned parts, content::CReader& reader) {
  return TakeEach(m_subs, subs, reader, [this] { return NewSub(); }) && TakeParts(parts, reader);
}

// The values are stored without notifications, which suits a mode just made for the answer. After
// false it may be partly filled: the model then deletes its lists and asks level by level.
bool CPrxPersMode::TakeContent(content::CReader& reader) {
  content::TMode mode;
  if (!reader.Get(mode)) return false;
  m_label = std::move(mode.label);
  m_matrix_mapping = static_cast<TMatrixMapping>(mode.matrix_mapping);
  m_matrix_width = mode.matrix_width;
  return TakeSubsAndParts(mode.subs, mode.parts, reader);
}

// Level 3 is the position of the sub or the wheel, and the recipient tells which list it counts
// in. An item for a child that is not listed is dropped.
void CPrxPersMode::Receive(const CCmdItem& item) {
  switch (item.GetRecepient()) {
    case rcp::PersMode: Process(item); return;
    case rcp::PersModeSub:
    case rcp::PersModeSubWheel:
    case rcp::PersModeSubSlot:
    case rcp::PersModeSubRange:
    case rcp::PersModeSubSlotRange:
    case rcp::PersModeSubSlotColour:
      if (CPrxPersSub* sub = ItemIn(m_subs, item.GetIndex(3u))) sub->Receive(item);
      return;
    case rcp::PersModeWheel:
    case rcp::PersModeSlot:
    case rcp::PersModeRange:
    case rcp::PersModeSlotRange:
    case rcp::PersModeSlotColour:
      if (CPrxPersWheel* wheel = ItemIn(m_wheels, item.GetIndex(3u))) wheel->Receive(item);
      return;
    default: return;
  }
}

// Replaces what `gets` held when it knows the code and leaves it alone otherwise, so the caller
// can choose its own set after false.
bool CPrxPersMode::RequestsFor(unsigned code, std::vector<TCmdCommand>& gets) const {
  switch (code) {
    case NOTIFY_LIST_SUB: gets = {cmd::GetCountSub}; return true;
    case NOTIFY_LIST_WHEEL: gets = {cmd::GetCountWheel}; return true;
    case NOTIFY_MATRIX_MAPPING: gets = {cmd::ccGetMatrixMapping}; return true;
    case NOTIFY_MATRIX_WIDTH: gets = {cmd::ccGetMatrixWidth}; return true;
    case NOTIFY_LABEL: gets = {cmd::GetLabel}; return true;
    default: return false;
  }
}

bool CPrxPersMode::ProcessCommon(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  switch (item.GetCommand()) {
    case cmd::GetLabel: StoreAnswer(*this, m_label, value.GetString(), NOTIFY_LABEL); return true;
    // A differing digest does not say what differs. The made-up notification has a code
    // RequestsFor does not know, which leads to the full set of requests. In a model the call
    // lands in its own Receive, which also withdraws an earlier confirmation.
    case cmd::ccDigest:
      if (static_cast<CDigest>(value) != GetDigest()) Receive(MadeUpNotify(item, NOTIFY_UNKNOWN));
      return true;
    case cmd::ccGetMatrix:
      StoreAnswer(*this, m_matrix_mapping, static_cast<TMatrixMapping>(value.GetUnsigned()), NOTIFY_MATRIX_MAPPING);
      StoreAnswer(*this, m_matrix_width, item.GetArgument2().GetUnsigned(), NOTIFY_MATRIX_WIDTH);
      return true;
    case cmd::ccGetMatrixMapping:
      StoreAnswer(*this, m_matrix_mapping, static_cast<TMatrixMapping>(value.GetUnsigned()), NOTIFY_MATRIX_MAPPING);
      return true;
    case cmd::ccGetMatrixWidth:
      StoreAnswer(*this, m_matrix_width, value.GetUnsigned(), NOTIFY_MATRIX_WIDTH);
      return true;
    default: return false;
  }
}

void CPrxPersMode::Process(const CCmdItem& item) {
  CCmdMacro requests;
  switch (item.GetCommand()) {
    case cmd::Notify: {
      const unsigned code = item.GetArgument1().GetUnsigned();
      std::vector<TCmdCommand> gets;
      // NOTIFY_MODIFIED and NOTIFY_RELEASE leave `gets` empty, so the mode asks nothing for them;
      // a code unknown to RequestsFor asks for label, both counts and the matrix.
      if (code != NOTIFY_MODIFIED && code != NOTIFY_RELEASE && !RequestsFor(code, gets))
        gets = {cmd::GetLabel, cmd::GetCountWheel, cmd::GetCountSub, cmd::ccGetMatrix};
      requests = Requests(item, gets);
      break;
    }
    case cmd::GetCountWheel:
      if (SetCountWheel(item, requests)) {
        // The counts are marked stale first, so an observer of the list does not read a channel
        // count that belongs to the old list.
        InvalidateCountChannel();
        Notify(NOTIFY_LIST_WHEEL);
      }
      break;
    case cmd::GetCountSub:
      if (SetCountSub(item, requests)) {
        InvalidateCountChannel();
        Notify(NOTIFY_LIST_SUB);
      }
      break;
    default: ProcessCommon(item); break;
  }
  if (requests.GetCount() > 0) Send(requests);
}

// Each sub is created empty and then filled, before the next one is created. The parts are added
// by naming the base class: a plain AddUndos would be dispatched back to the mode and call this
// method without end.
void CPrxPersMode::AddUndosChildren(CCmdMacro& macro) const {
  for (const auto& sub : m_subs) {
    macro.AddUndo(Address(cmd::AddSub));
    sub->AddUndos(macro);
  }
  CPrxPersSub::AddUndos(macro);
}

void CPrxPersMode::AddUndos(CCmdMacro& macro) const {
  AddUndosSettings(macro);
  AddUndosChildren(macro);
}

void CPrxPersMode::AddUndosSettings(CCmdMacro& macro) const {
  CCmdItem label = Address(cmd::SetLabel);
  label.SetArgument1(CArg(m_label));
  macro.AddUndo(label);
  CCmdItem mapping = Address(cmd::ccSetMatrixMapping);
  mapping.SetArgument1(CArg(static_cast<unsigned>(m_matrix_mapping)));
  macro.AddUndo(mapping);
  CCmdItem width = Address(cmd::ccSetMatrixWidth);
  width.SetArgument1(CArg(m_matrix_width));
  macro.AddUndo(width);
}

void CPrxPersMode::SetLabel(const std::string& label) {
  Send(UndoableSet(Address(cmd::SetLabel), CArg(label), CArg(m_label)));
}

// With 3 subs in the engine and n = 2, the batch adds at 3 and its undo removes position 3 twice,
// as the second sub moves up after the first has gone. For n = 0 one place is reserved and one
// undo item written, since the engine appends one sub then too.
void CPrxPersMode::AddSub(unsigned n) {
  // Placed where the undo addresses them, past what was sent before the mirror heard of it; each
  // undo item removes the first of them in turn.
  const unsigned position = m_subs_in_flight.Next(m_subs_places.CountInEngine(m_subs), std::max(n, 1u));
  CCmdItem add = Address(cmd::AddSub);
  add.SetIndex(static_cast<unsigned>(SetIndex(add)), static_cast<int>(position));
  add.SetArgument1(CArg(n));
  CCmdMacro macro;
  macro.Add(add);
  CCmdItem remove = Address(cmd::ccRemoveSub);
  remove.SetArgument1(CArg(position));
  for (unsigned i = 0; i < std::max(n, 1u); ++i) macro.AddUndo(remove);
  SendSubCreation(macro);
}

// Every sub is created just before the items that fill it, at the place those items address. With
// 4 subs in the engine, three copies go to 4, 5 and 6, and the undo removes position 4 three
// times.
void CPrxPersMode::AddSub(const std::vector<const CClipPasteSub*>& subs) {
  const unsigned before = m_subs_in_flight.Next(m_subs_places.CountInEngine(m_subs), static_cast<unsigned>(subs.size()));
  CCmdItem remove = Address(cmd::ccRemoveSub);
  remove.SetIndex(static_cast<unsigned>(SetIndex(remove)), static_cast<int>(before));
  // The model inherits this method, and its subs answer to another recipient than those of a mode.
  const TCmdRecepient recepient = m_recepient == rcp::PersModel ? rcp::PersModelSub : rcp::PersModeSub;
  CCmdMacro macro;
  for (std::size_t i = 0; i < subs.size(); ++i) {
    CCmdItem add = Address(cmd::AddSub);
    add.SetIndex(static_cast<unsigned>(SetIndex(add)), static_cast<int>(before + i));
    macro.Add(add);
    CCmdItem sub(recepient);
    sub.SetIndex(static_cast<unsigned>(SetIndex(sub)), static_cast<int>(before + i));
    subs[i]->SetCommands(macro, sub);
    // Each removes the next pasted sub from the first pasted position.
    AddUndoSet(macro, remove, CArg(before));
  }
  if (macro.GetCount() > 0) SendSubCreation(macro);
}

// The serial given here is the one SetCountSub later hands to Answered; until then the subs count
// as on their way, and the next creation is placed past them.
void CPrxPersMode::SendSubCreation(CCmdMacro& macro) {
  m_subs_in_flight.EndCreation(macro, Address(cmd::GetCountSub), NextCountSerial());
  Send(macro);
}

// The undo is built while the sub's mirror still stands, since its parts are read from there. A
// serial of 0 means that nothing was left to remove, and no batch goes out.
void CPrxPersMode::RemoveSub(const std::vector<CPrxPersSub*>& subs) {
  // By engine place: a sub whose removal is on its way already is left out.
  CCmdMacro macro;
  const unsigned serial = m_subs_places.AddRemoval(
      macro, m_subs, subs, Address(cmd::ccRemoveSub), Address(cmd::GetCountSub),
      [this](int place, const CPrxPersSub* sub, CCmdMacro& undo) {
        CCmdItem add = Address(cmd::AddSub);
        add.SetIndex(static_cast<unsigned>(SetIndex(add)), place);
        undo.AddUndo(add);
        sub->AddUndos(undo);
      });
  if (serial != 0) Send(macro);
}

// Passes a copy of the list, including subs already on their way out; RemoveSub sorts those out.
void CPrxPersMode::ClearSubs() {
  std::vector<CPrxPersSub*> all;
  for (const auto& sub : m_subs) all.push_back(sub.get());
  RemoveSub(all);
}
