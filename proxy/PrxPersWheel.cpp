/*
 * Keeps a local mirror of one part of a fixture personality, with its slots and part-level ranges,
 * in step with the engine. Answers and notifications enter through Receive, which hands them to
 * Process or down to a slot or range; Process stores values, resizes the lists and sends follow-up
 * requests up the owner chain. Edits leave the label, time and lists untouched: they go out as
 * commands paired with undo items, and the mirror changes when the answers arrive. Until then the
 * in-flight and places members supply positions as the engine counts them. Stale marks for digests
 * and channel offsets travel upward through the owners.
 */
#include "proxy/PrxPersWheel.h"

#include <algorithm>
#include <map>

#include "app/App.h"
#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "core/ContentRecords.h"
#include "core/DmxRange.h"
#include "personality/PersWheel.h"
#include "proxy/MirrorList.h"
#include "proxy/PrxPersModel.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/Requests.h"
#include "proxy/SubjectList.h"

namespace {

// The level at which an item of a slot or slot child recipient holds the slot's position; -1 for
// other recipients.
int SlotLevel(TCmdRecepient recepient) {
  // Each owner step lengthens the path by one level: a slot of a model part sits at 3, below a
  // mode or a model's sub at 4, below a mode's sub at 5. Recipients for a slot's ranges and
  // colours give the same level, because the slot itself passes such items on to its children.
  switch (recepient) {
    case rcp::PersModelSlot:
    case rcp::PersModelSlotRange:
    case rcp::PersModelSlotColour: return 3;
    case rcp::PersModeSlot:
    case rcp::PersModelSubSlot:
    case rcp::PersModeSlotRange:
    case rcp::PersModelSubSlotRange:
    case rcp::PersModeSlotColour:
    case rcp::PersModelSubSlotColour: return 4;
    case rcp::PersModeSubSlot:
    case rcp::PersModeSubSlotRange:
    case rcp::PersModeSubSlotColour: return 5;
    default: return -1;
  }
}

// The same for part-level range recipients.
int RangeLevel(TCmdRecepient recepient) {
  switch (recepient) {
    case rcp::PersModelRange: return 3;
    case rcp::PersModeRange:
    case rcp::PersModelSubRange: return 4;
    case rcp::PersModeSubRange: return 5;
    default: return -1;
  }
}

}  // namespace

// The other constructors end here; they differ in which owner pointers are set and which three
// recipients address the part, its slots and its ranges. The kind starts as Parked and stays so
// until a part answer or a content record names the real one.
CPrxPersWheel::CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersModel* model, CPrxPersMode* mode, CPrxPersSub* sub,
                             TCmdRecepient recepient, TCmdRecepient slot, TCmdRecepient range)
    : CBasePersonalityWheel(part::Parked),
      m_gobos(gobos),
      m_model(model),
      m_mode(mode),
      m_sub(sub),
      m_recepient(recepient),
      m_recepient_slot(slot),
      m_recepient_range(range) {}

CPrxPersWheel::CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersModel* model)
    : CPrxPersWheel(gobos, model, nullptr, nullptr, rcp::PersModelWheel, rcp::PersModelSlot, rcp::PersModelRange) {}

CPrxPersWheel::CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersMode* mode)
    : CPrxPersWheel(gobos, nullptr, mode, nullptr, rcp::PersModeWheel, rcp::PersModeSlot, rcp::PersModeRange) {}

// Both the model and the sub are set here, so code that looks for the direct owner has to test the
// sub first, as Owner does.
CPrxPersWheel::CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersModel* model, CPrxPersSub* sub)
    : CPrxPersWheel(gobos, model, nullptr, sub, rcp::PersModelSubWheel, rcp::PersModelSubSlot,
                    rcp::PersModelSubRange) {}

CPrxPersWheel::CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersMode* mode, CPrxPersSub* sub)
    : CPrxPersWheel(gobos, nullptr, mode, sub, rcp::PersModeSubWheel, rcp::PersModeSubSlot, rcp::PersModeSubRange) {}

// The slots go before the ranges, each list from its last element to its first.
CPrxPersWheel::~CPrxPersWheel() {
  DeleteFromBack(m_slots);
  DeleteFromBack(m_ranges);
}

void CPrxPersWheel::ReleaseOwned() {
  ReleaseEach(m_slots);
  ReleaseEach(m_ranges);
}

// The nearest owner wins: a part of a sub also has a model or mode pointer, which must not be
// taken for its owner. Mode and model mirrors fit the return type because they derive from the sub
// mirror. Null when the part was built without an owner, which callers have to check.
CPrxPersSub* CPrxPersWheel::Owner() const {
  if (m_sub) return m_sub;
  if (m_mode) return m_mode;
  return m_model;
}

void CPrxPersWheel::InvalidateDigest() {
  // A part that is already stale has told its owner before, so the climb stops here and a burst of
  // changes below costs one walk up the chain.
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (CPrxPersSub* owner = Owner()) owner->InvalidateDigest();
}

// The result is compared with the engine's digest in Process, so the fields and their order are
// part of the protocol: kind, label, time, slots, then ranges. Hashing them in another order would
// make equal content look different and set off needless requests.
CDigest CPrxPersWheel::CalculateDigest() const {
  CHash hash;
  hash.Input(static_cast<int>(m_part));
  hash.Input(m_label);
  hash.Input(m_time);
  for (const auto& slot : m_slots) hash.Input(slot->GetDigest());
  for (const auto& range : m_ranges) hash.Input(range->GetDigest());
  return hash.Get();
}

unsigned int CPrxPersWheel::GetCountRange(TRangeType type) const {
  unsigned count = 0;
  for (const auto& range : m_ranges)
    if (range->GetType() == type) ++count;
  return count;
}

// Shake counts whether it is found in a slot's ranges or in the part's own.
bool CPrxPersWheel::GetSupportsShake() const {
  for (const auto& slot : m_slots)
    if (slot->GetCount(rtShake) > 0) return true;
  return Has(rtShake);
}

bool CPrxPersWheel::GetSupportsRotation() const {
  for (const auto& slot : m_slots)
    if (slot->GetCount(rtRotateCcw) > 0 || slot->GetCount(rtRotateCw) > 0) return true;
  // Among the part's own ranges rtNoName counts as rotation too; within slots only the two
  // directed types do.
  return Has(rtRotateCw) || Has(rtRotateCcw) || Has(rtNoName);
}

CPrxPersSlot* CPrxPersWheel::GetItemSlot(unsigned index) const { return ItemIn(m_slots, index); }

CPrxPersRange* CPrxPersWheel::GetItemRange(unsigned index) const { return ItemIn(m_ranges, index); }

int CPrxPersWheel::IndexOf(const CPrxPersSlot* slot) const { return IndexIn(m_slots, slot); }

int CPrxPersWheel::IndexOf(const CPrxPersRange* range) const { return IndexIn(m_ranges, range); }

// The place in the engine's list, which can differ from IndexOf while a change of the list is on
// its way. Commands need this one; lookups among the mirrors need IndexOf.
int CPrxPersWheel::IndexInEngine(const CPrxPersSlot* slot) const { return m_slots_places.IndexInEngine(m_slots, slot); }

int CPrxPersWheel::IndexInEngine(const CPrxPersRange* range) const {
  return m_ranges_places.IndexInEngine(m_ranges, range);
}

// Slots are asked recursively because they hold lists of their own, whereas for a range it is
// enough to know whether something observes it. A pending change in either list also keeps the
// part in place.
bool CPrxPersWheel::HeldOrChanging() const {
  return Observed(*this) ||
         m_slots_places.HeldOrChanging(m_slots, [](const CPrxPersSlot& slot) { return slot.HeldOrChanging(); }) ||
         m_ranges_places.HeldOrChanging(m_ranges, Observed);
}

void CPrxPersWheel::SubjectListAddSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list) const {
  if (!list) return;
  for (const auto& slot : m_slots) list->Add(observer, slot.get());
}

// Gathers the ranges of all slots first, in slot order, and the part's own ranges after them.
void CPrxPersWheel::SubjectListAddRange(CObserver* observer, CSubjectList<CPrxPersRange>* list) const {
  if (!list) return;
  for (const auto& slot : m_slots)
    for (unsigned i = 0; i < slot->GetCountRange(); ++i) list->Add(observer, slot->GetItemRange(i));
  for (const auto& range : m_ranges) list->Add(observer, range.get());
}

// Clears the list before filling it, so a null wheel leaves it empty rather than holding the
// subjects of the previous one.
void CPrxPersWheel::SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list,
                                         const CPrxPersWheel* wheel) {
  if (!list) return;
  list->Clear(observer);
  if (wheel) wheel->SubjectListAddSlot(observer, list);
}

void CPrxPersWheel::SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list,
                                          const CPrxPersWheel* wheel) {
  if (!list) return;
  list->Clear(observer);
  if (wheel) wheel->SubjectListAddRange(observer, list);
}

int CPrxPersWheel::GetIndex() const {
  const CPrxPersSub* owner = Owner();
  return owner ? owner->IndexOfWheel(this) : -1;
}

// The reference points at the cached list, which the next recalculation replaces; copy it if it
// has to outlive a change of a range or slot.
const TOffsets& CPrxPersWheel::GetOffsets() {
  if (m_count_stale) CalculateCountChannel();
  return m_offsets;
}

unsigned CPrxPersWheel::GetCountChannel() {
  if (m_count_stale) CalculateCountChannel();
  // The cache holds the highest offset, counted from 0, so the count is one more: a highest offset
  // of 3 gives 4 channels.
  return m_count_channel + 1;
}

bool CPrxPersWheel::IsOffsetUsed(unsigned offset) {
  if (m_count_stale) CalculateCountChannel();
  return offsets::Holds(m_offsets, offset);
}

// Rebuilds the sorted offset list from the part's ranges and those in its slots. It runs only on
// demand, when a getter finds the cache stale.
void CPrxPersWheel::CalculateCountChannel() {
  // Cleared before the work starts, so that a getter called from here on does not start the
  // calculation again.
  m_count_stale = false;
  TOffsets gathered;
  gathered.reserve(m_ranges.size() + m_slots.size());
  for (const auto& range : m_ranges) gathered.push_back(range->GetOffset());
  for (const auto& slot : m_slots) slot->GatherOffsets(gathered);
  offsets::Tidy(gathered);
  m_offsets = std::move(gathered);
  const unsigned highest = offsets::Highest(m_offsets);
  // The list may have changed while its highest offset did not; then the notice below is skipped.
  if (highest == m_count_channel) return;
  m_count_channel = highest;
  if (m_model)
    m_model->InvalidateCountChannel();
  else if (m_mode)
    m_mode->InvalidateCountChannel();
  else if (m_sub)
    m_sub->InvalidateCountChannel();
}

// Marks the cache stale and tells every owner that is set, since their figures are derived from
// this one. Nothing is calculated until someone asks.
void CPrxPersWheel::InvalidateCountChannel() {
  m_count_stale = true;
  if (m_model) m_model->InvalidateCountChannel();
  if (m_mode) m_mode->InvalidateCountChannel();
  if (m_sub) m_sub->InvalidateCountChannel();
}

// The first range in list order wins when several share an offset; null when none uses it.
const CPrxPersRange* CPrxPersWheel::RangeAt(unsigned offset) const {
  for (const auto& range : m_ranges)
    if (range->GetOffset() == offset) return range.get();
  return nullptr;
}

// Builds the caption of one channel of the part. Position and Colour Mix are named by the range at
// the offset, since each of their channels does something else; kinds without a case of their own
// use the part name whatever the offset.
std::string CPrxPersWheel::GetStringParts(unsigned offset) const {
  const CPrxPersRange* range = RangeAt(offset);
  switch (m_part) {
    case part::Position:
    case part::ColourMix: return range ? CDmxRange::TypeToString(range->GetType()) : std::string();
    case part::Dimmer:
    case part::Iris:
    case part::Focus:
    case part::Zoom:
      return PartToString(m_part) + (range && range->GetType() == rtControlLsb ? " Lsb" : "");
    case part::Custom: {
      if (!range) return std::string();
      // A label of Fog on a rtControlLsb range gives "Custom Lsb (Fog)"; with no label the
      // brackets are left out.
      std::string caption = range->GetType() == rtControl ? "Custom" : range->GetType() == rtControlLsb ? "Custom Lsb" : "";
      if (!m_label.empty()) caption += " (" + m_label + ")";
      return caption;
    }
    // A parked channel shows the value it is held at: a range minimum of 128 gives "P @ 128".
    case part::Parked: return range ? "P @ " + std::to_string(range->GetMin()) : std::string();
    default: return PartToString(m_part);
  }
}

CCmdItem CPrxPersWheel::Address(TCmdCommand command) const {
  CCmdItem item(m_recepient, command);
  SetIndex(item);
  return item;
}

// Fills a throwaway item just to learn the level at which a slot or range position belongs; it
// equals the length of the path down to this part.
int CPrxPersWheel::ChildLevel() const {
  CCmdItem item;
  return SetIndex(item);
}

// The owner writes its levels first and returns the next free one, where this part puts its place.
// That is the engine's place, not the mirror's, because the item is going to the engine; it is -1
// without an owner or while the part's removal is on its way.
int CPrxPersWheel::SetIndex(CCmdItem& item) const {
  const CPrxPersSub* owner = Owner();
  const int level = owner ? owner->SetIndex(item) : 0;
  item.SetIndex(static_cast<unsigned>(level), owner ? owner->IndexInEngineOfWheel(this) : -1);
  return level + 1;
}

// Without an owner there is no way to the proxy root and the batch is dropped.
void CPrxPersWheel::Send(const CCmdMacro& macro) {
  if (CPrxPersSub* owner = Owner()) owner->Send(macro);
}

// Sorts items by recipient: the part's own are processed here, the others go to the child at the
// position their path holds. An item for a position that has no mirror is dropped, as can happen
// when a list has shrunk in the meantime.
void CPrxPersWheel::Receive(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  if (recepient == m_recepient) {
    Process(item);
  } else if (const int level = SlotLevel(recepient); level >= 0) {
    if (CPrxPersSlot* slot = ItemIn(m_slots, item.GetIndex(static_cast<unsigned>(level)))) slot->Receive(item);
  } else if (const int at = RangeLevel(recepient); at >= 0) {
    if (CPrxPersRange* range = ItemIn(m_ranges, item.GetIndex(static_cast<unsigned>(at)))) range->Receive(item);
  }
}

void CPrxPersWheel::Process(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  // Cases only collect what they want to ask; it leaves as one batch after the switch.
  CCmdMacro requests;
  auto ask_time = [&] { requests.Add(ConditionalGet(item, cmd::ccGetTime, CArg(m_time))); };
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (value.GetUnsigned()) {
        case NOTIFY_MODIFIED:
        case NOTIFY_RELEASE: break;
        case NOTIFY_TIME: ask_time(); break;
        case NOTIFY_LIST_SLOT: requests = Requests(item, {cmd::ccGetCountSlot}); break;
        case NOTIFY_LIST_RANGE: requests = Requests(item, {cmd::ccGetCountRange}); break;
        case NOTIFY_LABEL: requests = Requests(item, {cmd::GetLabel}); break;
        // Any other notice, including the one made up after a digest mismatch, refreshes the whole
        // part. Two requests are enough, because the answer to ccGetPart goes on to fetch slots,
        // label or time as the kind needs.
        default: requests = Requests(item, {cmd::ccGetPart, cmd::ccGetCountRange}); break;
      }
      break;
    case cmd::GetLabel: StoreAnswer(*this, m_label, value.GetString(), NOTIFY_LABEL); break;
    case cmd::ccGetPart:
      // Stored before anything else: the code below branches on the new kind, and new slots are
      // created with it.
      StoreAnswer(*this, m_part, static_cast<TPart>(value.GetUnsigned()), NOTIFY_PART);
      switch (m_part) {
        case part::Lamp:
        case part::Reset:
        case part::LAD:
        case part::StandAlone:
        case part::Display: ask_time(); break;
        case part::ColourFix:
        case part::Gobo:
        // For kinds with slots the answer's second argument is their count, which saves a separate
        // request.
        case part::Prism: SetCountSlot(item.GetArgument2().GetUnsigned(), requests); break;
        // This assignment replaces the batch, which is still empty at this point; requests added
        // earlier in this case would be lost.
        case part::Custom: requests = Requests(item, {cmd::GetLabel}); break;
        default: break;
      }
      {
        // Its place may have held a part of another kind before (after a removal or its undo):
        // what this kind does not fetch is asked again where the part before left something.
        const bool timed = m_part == part::Lamp || m_part == part::Reset || m_part == part::LAD ||
                           m_part == part::StandAlone || m_part == part::Display;
        // A kind without slots must not keep those of the kind that stood here before, so the list
        // is emptied.
        if (m_part != part::ColourFix && m_part != part::Gobo && m_part != part::Prism) SetCountSlot(0, requests);
        if (m_part != part::Custom && !m_label.empty()) requests.Add(ConditionalGet(item, cmd::GetLabel, CArg()));
        if (!timed && m_time != c_default_time) ask_time();
      }
      break;
    case cmd::ccGetCountRange: SetCountRange(value.GetUnsigned(), requests, item); break;
    case cmd::ccGetCountSlot: SetCountSlot(value.GetUnsigned(), requests, item); break;
    case cmd::ccDigest:
      // Equal digests end the exchange here. Otherwise the part is refreshed, and the count
      // answers ask the children for their digests in turn, so the search narrows down to what
      // really differs.
      if (static_cast<CDigest>(value) != GetDigest()) Receive(MadeUpNotify(item, NOTIFY_UNKNOWN));
      break;
    case cmd::ccGetTime:
      if (!(static_cast<float>(value) == m_time)) {  // a NaN on either side differs
        m_time = static_cast<float>(value);
        Notify(NOTIFY_TIME);
      }
      break;
    default: break;
  }
  // Nothing is sent when there is nothing to ask, which is how a chain of answers comes to an end.
  if (requests.GetCount() > 0) Send(requests);
}

// Reads this part's record, then its slots, then its ranges; the reader moves forward, so the
// order must match that of the records. False as soon as they run out, in which case the part may
// be left partly filled.
bool CPrxPersWheel::TakeContent(content::CReader& reader) {
  content::TPartRecord part;
  if (!reader.Get(part)) return false;
  // Set before the slots are read, as NewSlot passes the kind on to each of them.
  m_part = part.part;
  m_label = std::move(part.label);
  m_time = part.time;
  return TakeEach(m_slots, part.slots, reader, [this] { return NewSlot(); }) &&
         TakeEach(m_ranges, part.ranges, reader, [this] { return NewRange(); });
}

std::unique_ptr<CPrxPersSlot> CPrxPersWheel::NewSlot() {
  return std::make_unique<CPrxPersSlot>(m_gobos, this, m_part, m_recepient_slot);
}

std::unique_ptr<CPrxPersRange> CPrxPersWheel::NewRange() { return std::make_unique<CPrxPersRange>(this, m_recepient_range); }

// Brings the slot list to the engine's length, settles creations the answer confirms, and asks the
// slots for their digests. The requests are only collected; the caller sends them.
void CPrxPersWheel::SetCountSlot(unsigned count, CCmdMacro& requests, const CCmdItem& answer) {
  // Taken before Resize, since Grown needs the lengths on both sides of it.
  const std::size_t before = m_slots.size();
  const bool changed = m_slots_places.Resize(m_slots, answer, count, [this] { return NewSlot(); });
  m_slots_in_flight.Grown(before, m_slots.size());
  m_slots_in_flight.Answered(CountSerial(answer));
  CCmdItem address(m_recepient);
  const int level = SetIndex(address);
  // Asked even when the length is unchanged, because an equal count says nothing about the content
  // of the slots.
  AskDigests(address, m_recepient_slot, level, m_slots.size(), requests);
  if (!changed) return;
  InvalidateCountChannel();
  Notify(NOTIFY_LIST_SLOT);
}

// Works on the part's own ranges as SetCountSlot does on the slots; ranges inside slots are not
// touched.
void CPrxPersWheel::SetCountRange(unsigned count, CCmdMacro& requests, const CCmdItem& answer) {
  const std::size_t before = m_ranges.size();
  const bool changed = m_ranges_places.Resize(m_ranges, answer, count, [this] { return NewRange(); });
  m_ranges_in_flight.Grown(before, m_ranges.size());
  m_ranges_in_flight.Answered(CountSerial(answer));
  CCmdItem address(m_recepient);
  const int level = SetIndex(address);
  AskDigests(address, m_recepient_range, level, m_ranges.size(), requests);
  if (!changed) return;
  InvalidateCountChannel();
  Notify(NOTIFY_LIST_RANGE);
}

// Expects the part to exist again, empty, at its place when the undo runs. Label and time come
// first, then each slot is added without default content and filled before the next one, and the
// part's own ranges come last.
void CPrxPersWheel::AddUndos(CCmdMacro& macro) const {
  AddUndoSet(macro, Address(cmd::SetLabel), CArg(m_label));
  AddUndoSet(macro, Address(cmd::ccSetTime), CArg(m_time));
  for (const auto& slot : m_slots) {
    AddUndoSet(macro, Address(cmd::ccAddSlot), CArg(false));
    slot->AddUndos(macro);
  }
  for (const auto& range : m_ranges) range->AddUndosCreate(macro);
}

// Sends only a real change, with the label held now as its undo. The member keeps its old value
// until the engine's answer comes back.
void CPrxPersWheel::SetLabel(const std::string& label) {
  if (label != m_label) Send(UndoableSet(Address(cmd::SetLabel), CArg(label), CArg(m_label)));
}

void CPrxPersWheel::SetTime(float seconds) {
  // Written as a negated equality so that a NaN on either side counts as a change and is sent.
  if (!(seconds == m_time)) Send(UndoableSet(Address(cmd::ccSetTime), CArg(seconds), CArg(m_time)));
}

void CPrxPersWheel::Add(const std::vector<TRangeType>& types) {
  std::vector<CArg> ranges;
  for (TRangeType type : types) ranges.emplace_back(static_cast<unsigned>(type));
  SendAddRanges(ranges);
}

void CPrxPersWheel::Add(const std::vector<CDmxRange>& ranges) {
  std::vector<CArg> given;
  for (const CDmxRange& range : ranges) given.emplace_back(range);
  SendAddRanges(given);
}

void CPrxPersWheel::SendAddRanges(const std::vector<CArg>& ranges) {
  if (ranges.empty()) return;
  // Asked for before the batch is built and once for all ranges, because the undo items need the
  // place of the first. With 4 ranges in the engine and none on the way it is 4; adding three then
  // queues three removals at 4, each taking the range that has just moved up.
  const unsigned first = NextRanges(static_cast<unsigned>(ranges.size()));
  CCmdMacro macro;
  for (const CArg& range : ranges) {
    CCmdItem add = Address(cmd::ccAddRange);
    add.SetArgument1(range);
    macro.Add(add);
    // Each removes the range at the first added position, so together they remove all added.
    AddUndoSet(macro, Address(cmd::ccRemoveRange), CArg(first));
  }
  SendRangeCreation(macro);
}

// The first of n places behind the ranges the engine holds and those already sent. Counting
// mirrors instead would give two additions in quick succession the same place.
unsigned CPrxPersWheel::NextRanges(unsigned n) {
  return m_ranges_in_flight.Next(m_ranges_places.CountInEngine(m_ranges), n);
}

unsigned CPrxPersWheel::NextSlots(unsigned n) { return m_slots_in_flight.Next(m_slots_places.CountInEngine(m_slots), n); }

// Every batch that appends ranges has to leave through here: the count request it adds, with a
// fresh serial, is what later tells the mirror that they have arrived.
void CPrxPersWheel::SendRangeCreation(CCmdMacro& macro) {
  m_ranges_in_flight.EndCreation(macro, Address(cmd::ccGetCountRange), NextCountSerial());
  Send(macro);
}

void CPrxPersWheel::SendSlotCreation(CCmdMacro& macro) {
  m_slots_in_flight.EndCreation(macro, Address(cmd::ccGetCountSlot), NextCountSerial());
  Send(macro);
}

// The undo re-creates each range from its mirror, so the values restored are those held when the
// removal was sent. With a serial of 0 nothing is sent.
void CPrxPersWheel::Remove(const std::vector<CPrxPersRange*>& ranges) {
  // By engine place: a range whose removal is on its way already is left out.
  CCmdMacro macro;
  const unsigned serial =
      m_ranges_places.AddRemoval(macro, m_ranges, ranges, Address(cmd::ccRemoveRange), Address(cmd::ccGetCountRange),
                                 [](int, const CPrxPersRange* range, CCmdMacro& undo) { range->AddUndosCreate(undo); });
  if (serial != 0) Send(macro);
}

void CPrxPersWheel::Remove(const std::vector<CPrxPersSlot*>& slots) {
  // By engine place, as for ranges.
  const int level = ChildLevel();
  CCmdMacro macro;
  const unsigned serial = m_slots_places.AddRemoval(
      macro, m_slots, slots, Address(cmd::ccRemoveSlot), Address(cmd::ccGetCountSlot),
      [&](int place, const CPrxPersSlot* slot, CCmdMacro& undo) {
        // The undo puts the slot back at its former place, one level below the part, and without
        // default content, because slot->AddUndos supplies what the slot held.
        CCmdItem add = Address(cmd::ccAddSlot);
        add.SetIndex(static_cast<unsigned>(level), place);
        add.SetArgument1(CArg(false));
        undo.AddUndo(add);
        slot->AddUndos(undo);
      });
  if (serial != 0) Send(macro);
}

// The undo starts where the move ended: moving position 5 by -2 leads to 3, so it moves position 3
// by 2.
void CPrxPersWheel::SendMove(TCmdCommand command, int position, int distance) {
  CCmdItem move = Address(command);
  move.SetArgument1(CArg(static_cast<float>(distance)));
  move.SetArgument2(CArg(static_cast<float>(position)));
  CCmdItem undo = Address(command);
  undo.SetArgument1(CArg(static_cast<float>(-distance)));
  undo.SetArgument2(CArg(static_cast<float>(position + distance)));
  Send(Undoable(move, undo));
}

void CPrxPersWheel::Move(const CPrxPersRange* range, int distance) {
  // A range that is on its way out has no engine place to name, so no move is sent for it.
  if (const int position = IndexInEngine(range); position >= 0) SendMove(cmd::ccMoveRange, position, distance);
}

void CPrxPersWheel::Move(const CPrxPersSlot* slot, int distance) {
  if (const int position = IndexInEngine(slot); position >= 0) SendMove(cmd::ccMoveSlot, position, distance);
}

void CPrxPersWheel::Flip(const std::vector<CPrxPersRange*>& ranges) {
  CCmdMacro macro;
  for (const CPrxPersRange* range : ranges) {
    if (IndexInEngine(range) < 0) continue;
    CCmdItem flip(range->GetRecepient(), cmd::ccFlip);
    range->SetIndex(flip);
    macro.Add(flip);
    // Flipping twice restores the range, so the same item serves as its own undo.
    macro.AddUndo(flip);
  }
  if (macro.GetCount() > 0) Send(macro);
}

// One command empties the list, but the undo has to rebuild the ranges one by one from their
// mirrors.
void CPrxPersWheel::ClearRanges() {
  CCmdMacro macro;
  macro.Add(Address(cmd::ccClearRanges));
  // Those on their way out are gone in the engine already.
  for (const auto& range : m_ranges)
    if (IndexInEngine(range.get()) >= 0) range->AddUndosCreate(macro);
  Send(macro);
}

void CPrxPersWheel::ClearSlots() {
  CCmdMacro macro;
  macro.Add(Address(cmd::ccClearSlots));
  for (const auto& slot : m_slots) {
    if (IndexInEngine(slot.get()) < 0) continue;  // gone in the engine already
    // Each slot is appended empty and filled at once, in list order, so the restored slots end up
    // in their old sequence.
    AddUndoSet(macro, Address(cmd::ccAddSlot), CArg(false));
    slot->AddUndos(macro);
  }
  Send(macro);
}

CCmdMacro CPrxPersWheel::OneItem(TCmdCommand command, const CArg& value) const {
  CCmdItem item = Address(command);
  item.SetArgument1(value);
  CCmdMacro macro;
  macro.Add(item);
  return macro;
}

// A single command sets one offset for all, yet the undo needs an item per range, as each may have
// had a different one: ranges at 0 and 1 both set to 2 must go back to 0 and 1.
void CPrxPersWheel::SetOffsetAllRanges(unsigned offset) {
  CCmdMacro macro = OneItem(cmd::ccSetOffsetAllRanges, CArg(offset));
  for (const auto& range : m_ranges)
    if (IndexInEngine(range.get()) >= 0) range->AddUndoOffset(macro);
  Send(macro);
}

void CPrxPersWheel::SetOffsetAllSlots(unsigned offset) {
  CCmdMacro macro = OneItem(cmd::ccSetOffsetAllSlots, CArg(offset));
  for (const auto& slot : m_slots)
    if (IndexInEngine(slot.get()) >= 0)
      for (unsigned i = 0; i < slot->GetCountRange(); ++i)
        if (slot->IndexInEngine(slot->GetItemRange(i)) >= 0) slot->GetItemRange(i)->AddUndoOffset(macro);
  Send(macro);
}

// Tells insertion from appending, as the two are tracked differently. With 4 slots, position 2 is
// an insertion and its undo removes place 2; position 4 or -1 appends, and the undo removes the
// place NextSlots gives.
void CPrxPersWheel::SendAddSlot(const CCmdItem& add, int position) {
  const unsigned count = m_slots_places.CountInEngine(m_slots);
  // -1 read as unsigned is beyond any count: the slot is appended, past those on their way.
  const bool inserted = static_cast<unsigned>(position) < count;
  const unsigned at = inserted ? static_cast<unsigned>(position) : NextSlots(1);
  CCmdItem undo = Address(cmd::ccRemoveSlot);
  undo.SetArgument1(CArg(at));
  CCmdMacro macro = Undoable(add, undo);
  if (!inserted) {
    SendSlotCreation(macro);
    return;
  }
  // A slot inserted before others takes that place among the mirrors too.
  m_slots_places.EndCreation(macro, Address(cmd::ccGetCountSlot), {static_cast<int>(at)});
  Send(macro);
}

void CPrxPersWheel::AddSlot(bool with_content, int position) {
  CCmdItem add = Address(cmd::ccAddSlot);
  // The wanted place goes one level below the part's own path; -1 asks for the end.
  add.SetIndex(static_cast<unsigned>(ChildLevel()), position);
  add.SetArgument1(CArg(with_content));
  SendAddSlot(add, position);
}

void CPrxPersWheel::AddSlot(unsigned min, unsigned max, int position) {
  CCmdItem add = Address(cmd::ccAddSlot);
  add.SetIndex(static_cast<unsigned>(ChildLevel()), position);
  add.SetArgument1(CArg(min));
  add.SetArgument2(CArg(max));
  SendAddSlot(add, position);
}

void CPrxPersWheel::AddSlot(const std::vector<const CClipPasteSlot*>& slots) {
  if (slots.empty()) return;
  // One call covers the whole batch: with before at 4, two slots are filled at 4 and 5, and both
  // undo items remove place 4, since the second slot moves up once the first is gone.
  const unsigned before = NextSlots(static_cast<unsigned>(slots.size()));
  CCmdMacro macro;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Without the engine's default range: the snapshot's own ranges count from 0.
    CCmdItem add = Address(cmd::ccAddSlot);
    add.SetArgument1(CArg(false));
    macro.Add(add);
    slots[i]->SetCommands(macro, ChildAddress(m_recepient_slot, before + static_cast<unsigned>(i)), m_part);
    AddUndoSet(macro, Address(cmd::ccRemoveSlot), CArg(before));
  }
  SendSlotCreation(macro);
}

void CPrxPersWheel::AddRange(const CClipPasteRange& range) { AddRange(range, NextRanges(1)); }

// The add item names no place, so the engine appends; position only steers the settings and the
// undo. It must therefore be the place the new range will really get, as NextRanges returns it.
void CPrxPersWheel::AddRange(const CClipPasteRange& range, unsigned position) {
  CCmdMacro macro;
  CCmdItem add = Address(cmd::ccAddRange);
  add.SetArgument1(CArg(static_cast<unsigned>(range.GetType())));
  macro.Add(add);
  range.SetCommands(macro, ChildAddress(m_recepient_range, position));
  AddUndoSet(macro, Address(cmd::ccRemoveRange), CArg(position));
  SendRangeCreation(macro);
}

// Filters first and addresses afterwards: a range the engine refused would shift the later ones,
// and their settings would land on the wrong range. Returns the types left out, as the snapshots
// name them, so that the caller can report them.
std::vector<TRangeType> CPrxPersWheel::AddRange(const std::vector<const CClipPasteRange*>& ranges) {
  std::map<TRangeType, unsigned> taken;
  std::vector<TRangeType> left_out;
  std::vector<const CClipPasteRange*> kept;
  for (const CClipPasteRange* range : ranges) {
    const TRangeType type = CPersWheel::TypeStored(GetPart(), range->GetType());
    // The limit applies to the type this kind of part stores, and taken adds what the batch itself
    // has used up. With a limit of 4 and 3 present, the first pasted range passes (3 + 0) and the
    // second is left out (3 + 1).
    if (type == rtUnknown || GetCountRange(type) + taken[type] >= CPersWheel::MaximumAllowed(type)) {
      CApp::Log("PrxPersWheel",
                "Paste left out a " + range_type::Name(range->GetType()) + " range: its part holds the most allowed", 1);
      left_out.push_back(range->GetType());
      continue;
    }
    ++taken[type];
    kept.push_back(range);
  }
  if (kept.empty()) return left_out;
  const unsigned first = NextRanges(static_cast<unsigned>(kept.size()));
  unsigned position = first;
  CCmdMacro macro;
  for (const CClipPasteRange* range : kept) {
    CCmdItem add = Address(cmd::ccAddRange);
    // The inner SetIndex fills the path down to the part and returns the next level, where the
    // position is then written.
    add.SetIndex(static_cast<unsigned>(SetIndex(add)), static_cast<int>(position));
    add.SetArgument1(CArg(static_cast<unsigned>(range->GetType())));
    macro.Add(add);
    range->SetCommands(macro, ChildAddress(m_recepient_range, position++));
  }
  while (position-- > first) AddUndoSet(macro, Address(cmd::ccRemoveRange), CArg(position));
  SendRangeCreation(macro);
  return left_out;
}

// The path of a child that may not have a mirror yet, which is why the position is given instead
// of being looked up.
CCmdItem CPrxPersWheel::ChildAddress(TCmdRecepient recepient, unsigned position) const {
  CCmdItem item(recepient);
  item.SetIndex(static_cast<unsigned>(SetIndex(item)), static_cast<int>(position));
  return item;
}

namespace {

// One batch that removes children of several slots: per slot, from its highest position down, each
// undone from the lowest up by the child's own re-creation.
template <typename T, typename Child>
CCmdMacro RemovalInSlots(const std::vector<std::unique_ptr<CPrxPersSlot>>& slots, const std::vector<T*>& children,
                         TCmdCommand command, Child child) {
  CCmdMacro macro;
  for (const auto& slot : slots) {
    // Positions are worked out slot by slot, since the children passed in may belong to different
    // slots.
    AddRemoval(
        slot->PositionsOf(children),
        [&](int position) {
          CCmdItem remove = slot->Address(command);
          remove.SetArgument1(CArg(static_cast<unsigned>(position)));
          return remove;
        },
        [&](int position, CCmdMacro& undo) { child(*slot, static_cast<unsigned>(position))->AddUndosCreate(undo); },
        macro);
  }
  return macro;
}

}  // namespace

// Every slot adds its share to one shared batch, so a selection across several slots is removed,
// and undone, in one step.
void CPrxPersWheel::RemoveInSlots(const std::vector<CPrxPersRange*>& ranges) {
  CCmdMacro macro;
  for (const auto& slot : m_slots) slot->AddRemoval(ranges, macro);
  if (macro.GetCount() > 0) Send(macro);
}

void CPrxPersWheel::RemoveInSlots(const std::vector<CPrxPersSlotColour*>& colours) {
  const CCmdMacro macro = RemovalInSlots(m_slots, colours, cmd::ccRemoveColour,
                                         [](const CPrxPersSlot& slot, unsigned i) { return slot.GetItemColour(i); });
  if (macro.GetCount() > 0) Send(macro);
}

// Orders by GetIndex, highest first: removing in that order leaves the positions still to come
// unchanged. Both pointers are dereferenced, so the list must not hold nulls.
bool SortColoursOnIndexDescending(const CPrxPersSlotColour* a, const CPrxPersSlotColour* b) {
  return a->GetIndex() > b->GetIndex();
}

bool SortRangesOnIndexDescending(const CPrxPersRange* a, const CPrxPersRange* b) { return a->GetIndex() > b->GetIndex(); }

// The strict comparison is what std::sort demands; with <= equal elements would break its ordering
// rules.
bool SortRangesOnIndexAscending(const CPrxPersRange* a, const CPrxPersRange* b) { return a->GetIndex() < b->GetIndex(); }
