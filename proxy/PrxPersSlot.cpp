/*
 * Keeps a local copy of one slot of a part: its facet, gobo, colours and ranges. Receive handles
 * items for the slot itself in Process and hands the others to the colour or range they address. A
 * notice leads to a request, and the answer is stored or resizes a child list, after which the
 * children's digests are asked for. Edits and requests leave through the owning part, and edits
 * carry undo items built from the cached state. The offset list is computed on demand and marked
 * stale when the ranges change.
 */
#include "proxy/PrxPersSlot.h"

#include "app/Notify.h"
#include "core/CmdMacro.h"
#include "core/ContentRecords.h"
#include "proxy/MirrorList.h"
#include "proxy/PrxGobo.h"
#include "proxy/PrxGoboManager.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/Requests.h"

namespace {

// A slot's ranges have their own recipient for each kind of place a slot can stand in. The
// constructor resolves this once, and Receive then routes by comparing with the stored result. A
// recipient not listed gets the model-level one.
TCmdRecepient RangeRecepient(TCmdRecepient slot) {
  switch (slot) {
    case rcp::PersModeSlot: return rcp::PersModeSlotRange;
    case rcp::PersModelSubSlot: return rcp::PersModelSubSlotRange;
    case rcp::PersModeSubSlot: return rcp::PersModeSubSlotRange;
    default: return rcp::PersModelSlotRange;
  }
}

TCmdRecepient ColourRecepient(TCmdRecepient slot) {
  switch (slot) {
    case rcp::PersModeSlot: return rcp::PersModeSlotColour;
    case rcp::PersModelSubSlot: return rcp::PersModelSubSlotColour;
    case rcp::PersModeSubSlot: return rcp::PersModeSubSlotColour;
    default: return rcp::PersModelSlotColour;
  }
}

}  // namespace

CPrxPersSlot::CPrxPersSlot(CPrxGoboManager* gobos, CPrxPersWheel* wheel, TPart part, TCmdRecepient recepient)
    : m_gobos(gobos),
      m_wheel(wheel),
      m_part(part),
      m_recepient(recepient),
      m_recepient_range(RangeRecepient(recepient)),
      m_recepient_colour(ColourRecepient(recepient)) {}

// Colours are deleted before ranges, whatever the order in which the members are declared.
CPrxPersSlot::~CPrxPersSlot() {
  DeleteFromBack(m_colours);
  DeleteFromBack(m_ranges);
}

void CPrxPersSlot::ReleaseOwned() {
  ReleaseEach(m_colours);
  ReleaseEach(m_ranges);
}

// The digests of the children are part of the slot's, so a change in a colour or range has to mark
// the slot stale too. The order of the inputs decides the result that Process compares with the
// engine's.
CDigest CPrxPersSlot::CalculateDigest() const {
  CHash hash;
  hash.Input(m_facet);
  hash.Input(static_cast<int>(m_part));
  hash.Input(CPrxGoboManager::GoboToString(m_gobo));
  for (const auto& colour : m_colours) hash.Input(colour->GetDigest());
  for (const auto& range : m_ranges) hash.Input(range->GetDigest());
  return hash.Get();
}

void CPrxPersSlot::InvalidateDigest() {
  if (GetStale()) return;
  CSubject::InvalidateDigest();
  if (m_wheel) m_wheel->InvalidateDigest();
}

// Without a colour at that position the result is a default-constructed colour, so callers can't
// tell the two cases apart here; GetItemColour returns null instead.
CColour8 CPrxPersSlot::GetColour(unsigned index) const {
  const CPrxPersSlotColour* colour = ItemIn(m_colours, index);
  return colour ? colour->GetColour() : CColour8();
}

CPrxPersSlotColour* CPrxPersSlot::GetItemColour(unsigned index) const { return ItemIn(m_colours, index); }

CPrxPersRange* CPrxPersSlot::GetItemRange(unsigned index) const { return ItemIn(m_ranges, index); }

CPrxPersRange* CPrxPersSlot::GetItemRange(TRangeType type, unsigned n) const {
  // The count goes down only on ranges of the wanted type, because the type is tested first. For
  // On, Control, On and n = 1, the first On lowers n to 0, Control is passed over and the third
  // range is returned.
  for (const auto& range : m_ranges)
    if (range->GetType() == type && n-- == 0) return range.get();
  return nullptr;
}

unsigned CPrxPersSlot::GetCount(TRangeType type) const {
  unsigned count = 0;
  for (const auto& range : m_ranges)
    if (range->GetType() == type) ++count;
  return count;
}

int CPrxPersSlot::IndexOf(const CPrxPersRange* range) const { return IndexIn(m_ranges, range); }

int CPrxPersSlot::IndexOf(const CPrxPersSlotColour* colour) const { return IndexIn(m_colours, colour); }

int CPrxPersSlot::IndexInEngine(const CPrxPersRange* range) const { return m_ranges_places.IndexInEngine(m_ranges, range); }

// Ranges count as busy while observed or while a change of their list is on its way; for colours
// only observers are checked.
bool CPrxPersSlot::HeldOrChanging() const {
  return Observed(*this) || m_ranges_places.HeldOrChanging(m_ranges, Observed) || AnyHeld(m_colours, Observed);
}

std::vector<int> CPrxPersSlot::PositionsOf(const std::vector<CPrxPersRange*>& ranges) const {
  return PositionsIn(m_ranges, ranges);
}

std::vector<int> CPrxPersSlot::PositionsOf(const std::vector<CPrxPersSlotColour*>& colours) const {
  return PositionsIn(m_colours, colours);
}

int CPrxPersSlot::GetIndex() const { return m_wheel ? m_wheel->IndexOf(this) : -1; }

// What the slot stands for depends on its part: a gobo's tag, a prism's facet, or the colours of a
// ColourFix slot gathered in one argument. A gobo slot without gobo, and a slot of another part,
// give a colour argument with no colour added.
CArg CPrxPersSlot::GetArgument() const {
  switch (m_part) {
    case part::Gobo: return m_gobo ? CArg(m_gobo->GetTag()) : CArg(atColour);
    case part::Prism: return CArg(m_facet);
    case part::ColourFix: {
      CArg colours(atColour);
      for (const auto& colour : m_colours) colours.AddColour(colour->GetColour().ToColour16());
      return colours;
    }
    default: return CArg(atColour);
  }
}

// The returned reference is to the slot's own list, whose content changes when it is next
// recalculated.
const TOffsets& CPrxPersSlot::GetOffsets() {
  if (m_offsets_stale) CalculateOffsets();
  return m_offsets;
}

// Appends without clearing, so a caller can gather from several sources into one list. Ranges that
// share an offset each add it.
void CPrxPersSlot::GatherOffsets(TOffsets& gathered) const {
  for (const auto& range : m_ranges) gathered.push_back(range->GetOffset());
}

void CPrxPersSlot::InvalidateOffsets() {
  m_offsets_stale = true;
  // The part gathers from the ranges themselves, whether or not this list was ever asked for.
  if (m_wheel) m_wheel->InvalidateCountChannel();
}

void CPrxPersSlot::CalculateOffsets() {
  m_offsets_stale = false;
  m_offsets.clear();
  GatherOffsets(m_offsets);
  offsets::Tidy(m_offsets);
}

// Uses the position in the engine, not the one in the mirror list, since commands must find the
// slot where the engine holds it now. Without a part the slot writes -1 at level 0.
int CPrxPersSlot::SetIndex(CCmdItem& item) const {
  const int level = m_wheel ? m_wheel->SetIndex(item) : 0;
  item.SetIndex(static_cast<unsigned>(level), m_wheel ? m_wheel->IndexInEngine(this) : -1);
  return level + 1;
}

// Fills a throwaway item only to learn the level. If the part's path takes levels 0 to 2, the slot
// is at level 3 and its colours and ranges at level 4.
int CPrxPersSlot::ChildLevel() const {
  CCmdItem item;
  return SetIndex(item);
}

CCmdItem CPrxPersSlot::Address(TCmdCommand command) const {
  CCmdItem item(m_recepient, command);
  SetIndex(item);
  return item;
}

void CPrxPersSlot::Send(const CCmdMacro& macro) {
  if (m_wheel) m_wheel->Send(macro);
}

void CPrxPersSlot::Receive(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  if (recepient == m_recepient) {
    Process(item);
    return;
  }
  // The child's position stands one level below the slot's. An item for a position the mirror
  // doesn't hold finds no child and is dropped.
  const long long index = item.GetIndex(static_cast<unsigned>(ChildLevel()));
  if (recepient == m_recepient_range) {
    if (CPrxPersRange* range = ItemIn(m_ranges, index)) range->Receive(item);
  } else if (recepient == m_recepient_colour) {
    if (CPrxPersSlotColour* colour = ItemIn(m_colours, index)) colour->Receive(item);
  }
}

// Each case either collects requests or stores an answer. Some answers lead to further requests,
// as a part does to its content and a count to the digests of the children, so a full refresh
// takes several rounds.
void CPrxPersSlot::Process(const CCmdItem& item) {
  const CArg& value = item.GetArgument1();
  CCmdMacro requests;
  auto ask = [&](TCmdCommand command) { requests.Add(Requests(item, {command}).GetItem(0)); };
  auto ask_facet = [&] { requests.Add(ConditionalGet(item, cmd::ccGetFacet, CArg(m_facet))); };
  switch (item.GetCommand()) {
    case cmd::Notify:
      switch (value.GetUnsigned()) {
        case NOTIFY_MODIFIED:
        case NOTIFY_RELEASE: break;
        case NOTIFY_LIST: ask(cmd::GetCount); break;
        // The argument is the gobo for a gobo slot and the facet otherwise; changes of the colours
        // come as NOTIFY_LIST.
        case NOTIFY_ARGUMENT: m_part == part::Gobo ? ask(cmd::ccGetGobo) : ask_facet(); break;
        case NOTIFY_LIST_RANGE: ask(cmd::ccGetCountRange); break;
        case NOTIFY_PART: ask(cmd::ccGetPart); break;
        // Also taken by NOTIFY_UNKNOWN. Colours, gobo and facet are not asked here, because the
        // answer to ccGetPart decides which of them to fetch.
        default: requests = Requests(item, {cmd::ccGetPart, cmd::ccGetCountRange}); break;
      }
      break;
    case cmd::GetCount: SetCountItem(value.GetUnsigned(), requests); break;
    case cmd::ccGetPart:
      StoreAnswer(*this, m_part, static_cast<TPart>(value.GetUnsigned()), NOTIFY_PART);
      // The content, by the part now held, even when the part did not change.
      if (m_part == part::ColourFix)
        ask(cmd::GetCount);
      else
        m_part == part::Gobo ? ask(cmd::ccGetGobo) : ask_facet();
      // Its place may have held a slot of another part before (after a removal or its undo): what
      // this part does not fetch is asked again where the slot before left something.
      if (m_part != part::ColourFix && !m_colours.empty()) ask(cmd::GetCount);
      // If a prism slot with facet 5 turns into a gobo slot, the gobo is asked for above and the
      // facet here, because 5 differs from the default of 1. Otherwise the old facet would stay in
      // the digest.
      if (m_part != part::Gobo && m_gobo) ask(cmd::ccGetGobo);
      if ((m_part == part::ColourFix || m_part == part::Gobo) && m_facet != 1) ask_facet();
      break;
    case cmd::ccGetCountRange: SetCountRange(value.GetUnsigned(), requests, item); break;
    case cmd::ccGetGobo:
      // Without a gobo manager the tag can't be resolved and the slot holds no gobo.
      StoreAnswer(*this, m_gobo, m_gobos ? m_gobos->StringToGobo(value.GetString()) : nullptr, NOTIFY_ARGUMENT);
      break;
    case cmd::ccGetFacet: StoreAnswer(*this, m_facet, value.GetUnsigned(), NOTIFY_ARGUMENT); break;
    case cmd::ccDigest:
      if (static_cast<CDigest>(value) != GetDigest()) Receive(MadeUpNotify(item, NOTIFY_UNKNOWN));
      break;
    default: break;
  }
  if (requests.GetCount() > 0) Send(requests);
}

bool CPrxPersSlot::TakeContent(content::CReader& reader) {
  content::TSlot slot;
  if (!reader.Get(slot)) return false;
  m_part = slot.part;
  m_facet = slot.facet;
  m_gobo = m_gobos ? m_gobos->StringToGobo(slot.gobo) : nullptr;
  // The records are read in sequence, the colours before the ranges, so a failure in the colours
  // stops the reading. The slot's own fields are set by then, so a false result can leave it
  // partly filled.
  return TakeEach(m_colours, slot.colours, reader, [this] { return NewColour(); }) &&
         TakeEach(m_ranges, slot.ranges, reader, [this] { return NewRange(); });
}

std::unique_ptr<CPrxPersSlotColour> CPrxPersSlot::NewColour() {
  return std::make_unique<CPrxPersSlotColour>(this, m_recepient_colour);
}

std::unique_ptr<CPrxPersRange> CPrxPersSlot::NewRange() { return std::make_unique<CPrxPersRange>(this, m_recepient_range); }

// Colours are added and removed at the back only, so after a removal in the middle the remaining
// mirrors may stand for other colours. That is why the digests are asked for even when the count
// is unchanged.
void CPrxPersSlot::SetCountItem(unsigned count, CCmdMacro& requests) {
  const bool changed = ResizeFromBack(m_colours, count, [this] { return NewColour(); });
  AskDigests(Address(cmd::ccDigest), m_recepient_colour, ChildLevel(), m_colours.size(), requests);
  if (changed) Notify(NOTIFY_LIST);
}

void CPrxPersSlot::SetCountRange(unsigned count, CCmdMacro& requests, const CCmdItem& answer) {
  // Taken before Resize, because the tracker of creations on their way compares the sizes before
  // and after.
  const std::size_t before = m_ranges.size();
  const bool changed = m_ranges_places.Resize(m_ranges, answer, count, [this] { return NewRange(); });
  m_ranges_in_flight.Grown(before, m_ranges.size());
  m_ranges_in_flight.Answered(CountSerial(answer));
  AskDigests(Address(cmd::ccDigest), m_recepient_range, ChildLevel(), m_ranges.size(), requests);
  // The digests are asked for in any case; the offsets go stale and observers are told only when
  // the list itself changed.
  if (!changed) return;
  InvalidateOffsets();
  Notify(NOTIFY_LIST_RANGE);
}

void CPrxPersSlot::AddColour(const CColour8& colour, const std::string& label) {
  CCmdItem add = Address(cmd::ccAddColour);
  add.SetArgument1(CArg(colour));
  add.SetArgument2(CArg(label));
  CCmdItem undo = Address(cmd::ccRemoveColour);
  // The undo names the position after the mirrored colours: with 3 of them, index 3.
  undo.SetArgument1(CArg(GetCountColour()));
  Send(Undoable(add, undo));
}

void CPrxPersSlot::AddRange(const CDmxRange& range) {
  CCmdItem add = Address(cmd::ccAddRange);
  add.SetArgument1(CArg(range));
  // Past the ranges added before it and still on their way, which the count does not show yet.
  CCmdItem undo = Address(cmd::ccRemoveRange);
  // With 4 ranges in the engine and 2 more on their way, the new one lands at index 6, and the
  // undo has to name that.
  undo.SetArgument1(CArg(m_ranges_in_flight.Next(m_ranges_places.CountInEngine(m_ranges))));
  CCmdMacro macro = Undoable(add, undo);
  // Closes the batch with a count request that carries a serial. SetCountRange hands the serial of
  // the answer back to the tracker, which can then tell which creations the count includes.
  m_ranges_in_flight.EndCreation(macro, Address(cmd::ccGetCountRange), NextCountSerial());
  Send(macro);
}

void CPrxPersSlot::SetFacet(unsigned facet) {
  if (facet != m_facet) Send(UndoableSet(Address(cmd::ccSetFacet), CArg(facet), CArg(m_facet)));
}

// Null is ignored. Unlike a facet, a gobo is sent even when it is the one already held. The undo
// carries the text of the present gobo, which may be none.
void CPrxPersSlot::SetGobo(const CPrxGobo* gobo) {
  if (!gobo) return;
  Send(UndoableSet(Address(cmd::ccSetGobo), CArg(gobo->GetTag()), CArg(CPrxGoboManager::GoboToString(m_gobo))));
}

// Replaces all ranges in one batch. The undo first takes the new ranges away and then re-creates
// the old ones from the mirror.
void CPrxPersSlot::SetRanges(const std::vector<CDmxRange>& ranges) {
  CCmdMacro macro;
  macro.Add(Address(cmd::ccClearRanges));
  for (const CDmxRange& snapshot : ranges) {
    // The slot keeps its own channel: with its first range at offset 7, copied ranges from offsets
    // 2 and 3 are both added at 7. Their own offsets count only when the slot has no range.
    const unsigned offset = m_ranges.empty() ? snapshot.GetOffset() : m_ranges.front()->GetOffset();
    CCmdItem add = Address(cmd::ccAddRange);
    add.SetArgument1(CArg(CDmxRange(snapshot.GetType(), offset, snapshot.GetMin(), snapshot.GetMax())));
    macro.Add(add);
  }
  // From the last to the first, so that no removal shifts an index still to come: three new ranges
  // are removed as 2, 1, 0.
  for (unsigned i = static_cast<unsigned>(ranges.size()); i-- > 0;) {
    CCmdItem remove = Address(cmd::ccRemoveRange);
    remove.SetArgument1(CArg(i));
    macro.AddUndo(remove);
  }
  // Has to follow the removals, since each old range is put back at its former position, lowest
  // first.
  for (const auto& range : m_ranges) range->AddUndosCreate(macro);
  Send(macro);
}

void CPrxPersSlot::RemoveRange(unsigned index) {
  CCmdMacro macro;
  // An index outside the list gives a null, which adds nothing, so no empty batch is sent.
  AddRemoval({ItemIn(m_ranges, index)}, macro);
  if (macro.GetCount() > 0) Send(macro);
}

// Only appends to the caller's batch, which lets several removals share one undo. The position
// passed to the callback is not needed, as a range works out its own place in the engine.
void CPrxPersSlot::AddRemoval(const std::vector<CPrxPersRange*>& ranges, CCmdMacro& macro) {
  // By engine place: a range whose removal is on its way already is left out.
  m_ranges_places.AddRemoval(macro, m_ranges, ranges, Address(cmd::ccRemoveRange), Address(cmd::ccGetCountRange),
                             [](int, const CPrxPersRange* range, CCmdMacro& undo) { range->AddUndosCreate(undo); });
}

void CPrxPersSlot::RemoveColour(unsigned index) {
  const CPrxPersSlotColour* colour = ItemIn(m_colours, index);
  if (!colour) return;
  CCmdMacro macro;
  CCmdItem remove = Address(cmd::ccRemoveColour);
  remove.SetArgument1(CArg(index));
  macro.Add(remove);
  // Back at its former position: the slot inserts a colour where its child level says.
  colour->AddUndosCreate(macro);
  Send(macro);
}

void CPrxPersSlot::SplitColour() {
  CCmdMacro macro;
  macro.Add(Address(cmd::ccSplitColour));
  // The split leaves at most the first colours of its two neighbours; undo removes those (a
  // missing one is nothing to remove) and gives the slot its own colours back.
  for (int neighbour = 0; neighbour < 2; ++neighbour) AddUndoSet(macro, Address(cmd::ccRemoveColour), CArg(0u));
  for (const auto& colour : m_colours) colour->AddUndosCreate(macro);
  Send(macro);
}

// Expects a newly created slot with no gobo and a facet of 1, so only what differs is written. The
// part is not restored here and has to come with the creation of the slot.
void CPrxPersSlot::AddUndos(CCmdMacro& macro) const {
  if (m_gobo) AddUndoSet(macro, Address(cmd::ccSetGobo), CArg(m_gobo->GetTag()));
  if (m_facet != 1) AddUndoSet(macro, Address(cmd::ccSetFacet), CArg(m_facet));
  for (const auto& colour : m_colours) colour->AddUndosCreate(macro);
  for (const auto& range : m_ranges)
    if (IndexInEngine(range.get()) >= 0) range->AddUndosCreate(macro);  // else gone in the engine already
}
