/*
 * Implements one part of a fixture: an ordered list of slots and an ordered list of DMX ranges,
 * with a label and a time. Receive takes messages routed down from the holder, handles those
 * addressed to the wheel in Process and passes the rest on by index to a slot or range. Changes
 * made by command go through a silent build step first, then mark the wheel unsaved, then send the
 * new count upward through UpdateProxy. Offsets, idle bands, channel count and digest are derived
 * from the lists, so a change of a list has to invalidate them. Load and Save carry the same data
 * to and from XML, and loading adds its content silently.
 */
#include "personality/PersWheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Notify.h"
#include "core/Repairs.h"
#include "core/Xml.h"
#include "personality/GoboManager.h"
#include "personality/PersEdits.h"
#include "personality/PersRange.h"
#include "personality/PersSlot.h"
#include "personality/PersSub.h"

namespace {

using persedit::Truncated;

// Swaps the item with its neighbour |distance| times while one exists; true when it moved.
template <typename List, typename T>
bool MoveInList(List& list, const T* item, int distance) {
  // A distance beyond 511 either way is refused outright, not shortened, and a null item is
  // refused here so that callers can pass a failed lookup straight in.
  if (!item || distance == 0 || distance < -511 || distance > 511) return false;
  bool moved = false;
  // The item is looked up again at each step because the swap has just moved it. Running into an
  // end stops the walk but still counts as moved: in a list of 4, an item at index 1 with distance
  // 5 goes to 2, then 3, and the result is true.
  for (int step = std::abs(distance); step > 0; --step) {
    const int index = list.IndexOf(item);
    if (index < 0) break;
    const int other = distance > 0 ? index + 1 : index - 1;
    if (other < 0 || other >= static_cast<int>(list.size())) break;
    list.Swap(static_cast<std::size_t>(index), static_cast<std::size_t>(other));
    moved = true;
  }
  return moved;
}

// Types that join the channel of the part's last range when added by command.
bool JoinsLastChannel(TRangeType type) {
  switch (type) {
    case rtOn:
    case rtOff:
    case rtReserved:
    case rtClosed:
    case rtRandom:
    case rtLinear:
    case rtPulse:
    case rtIndexMsb:
    case rtRotateCw:
    case rtRotateCcw:
    case rtScroll:
      return true;
    default:
      return false;
  }
}

// Numbers from a message that name no type become Unknown, which AddRangeChecked refuses, so the
// cast never makes a value past the enumeration.
TRangeType ToRangeType(unsigned int value) {
  return value < rtUnknown ? static_cast<TRangeType>(value) : rtUnknown;
}

}  // namespace

CPersWheel::CPersWheel(CPersSub* sub, TPart part, TCmdRecepient recepient, CColourManager* colours,
                       CGoboManager* gobos)
    : CEnginePart(sub, recepient),
      CBasePersonalityWheel(part),
      m_gobo_manager(gobos),
      m_sub(sub),
      m_colour_manager(colours) {}

// Slots and ranges are built with a pointer to this wheel, so they are destroyed here while its
// other members still exist.
CPersWheel::~CPersWheel() {
  m_slots.Clear();
  m_ranges.Clear();
}

// A shutter has no Control or On of its own: they are kept as Linear and Closed. Limits are
// checked on the result, so a shutter that already holds its one Linear range refuses Control too.
TRangeType CPersWheel::TypeStored(TPart part, TRangeType type) {
  if (part != part::Shutter) return type;
  if (type == rtControl) return rtLinear;
  if (type == rtOn) return rtClosed;
  return type;
}

// Zero for Unknown refuses it even on an empty wheel. Types not listed may occur once.
unsigned int CPersWheel::MaximumAllowed(TRangeType type) {
  switch (type) {
    case rtOn:
    case rtOff:
    case rtIdle:
    case rtReserved:
    case rtClosed:
      return 256;
    case rtUnknown:
      return 0;
    default:
      return 1;
  }
}

// Idle is counted from the derived bands, the other types from the stored list.
unsigned int CPersWheel::GetCountRange(TRangeType type) const {
  if (type == rtIdle) return GetCountIdle();
  return static_cast<unsigned int>(
      std::count_if(m_ranges.begin(), m_ranges.end(), [type](const CPersRange* r) { return r->GetType() == type; }));
}

CPersRange* CPersWheel::GetItemRange(unsigned int index) const {
  return index < m_ranges.size() ? m_ranges[index] : nullptr;
}

CPersRange* CPersWheel::GetItemRange(TRangeType type, unsigned int n) const {
  // The counter n drops only on a range of the wanted type, since the type test comes first. With
  // types Off, On, On and n = 1, the first On lowers n to 0 and the second is returned.
  for (CPersRange* range : m_ranges)
    if (range->GetType() == type && n-- == 0) return range;
  return nullptr;
}

// An index past the end gives a default range, not an error, so a caller who must tell the two
// apart should use GetItemRange.
CDmxRange CPersWheel::GetItemDmxRange(unsigned int index) const {
  const CPersRange* range = GetItemRange(index);
  return range ? range->GetDmxRange() : CDmxRange();
}

CDmxRange CPersWheel::GetItemDmxRange(TRangeType type, unsigned int n) const {
  if (type == rtIdle && n < GetCountIdle()) return GetItemIdle(n);
  const CPersRange* range = GetItemRange(type, n);
  return range ? range->GetDmxRange() : CDmxRange();
}

CPersSlot* CPersWheel::GetItemSlot(unsigned int index) const {
  return index < m_slots.size() ? m_slots[index] : nullptr;
}

// When several slots have an equal argument, the one earliest in the list wins.
CPersSlot* CPersWheel::GetItemSlotArgument(const CArg& argument) const {
  for (CPersSlot* slot : m_slots)
    if (slot->GetArgument() == argument) return slot;
  return nullptr;
}

int CPersWheel::IndexOf(const CPersRange* range) const { return m_ranges.IndexOf(range); }
int CPersWheel::IndexOf(const CPersSlot* slot) const { return m_slots.IndexOf(slot); }

// The range may sit in a slot or on the wheel itself; either is enough.
bool CPersWheel::GetSupportsShake() const {
  if (std::any_of(m_slots.begin(), m_slots.end(), [](const CPersSlot* s) { return s->GetCount(rtShake) != 0; }))
    return true;
  return GetCountRange(rtShake) != 0;
}

bool CPersWheel::GetSupportsRotation() const {
  if (std::any_of(m_slots.begin(), m_slots.end(),
                  [](const CPersSlot* s) { return s->GetCount(rtRotateCw) != 0 || s->GetCount(rtRotateCcw) != 0; }))
    return true;
  return GetCountRange(rtRotateCw) != 0 || GetCountRange(rtRotateCcw) != 0;
}

// A macro answers with its On ranges in place of slots: three On ranges and one Off give 3. The
// slot counts sent from this class come from here, so that a mirror sees the same number in an
// answer and in an update.
unsigned int CPersWheel::GetCountSlotAnswer() const {
  return m_part == part::Macro ? GetCountRange(rtOn) : GetCountSlot();
}

int CPersWheel::GetIndex() const { return m_sub ? m_sub->IndexOf(this) : -1; }

// Fills the path from the top down: the holder writes its levels first and returns the level where
// this wheel's position belongs. Without a holder the item stays untouched and 1 is returned.
int CPersWheel::SetIndex(CCmdItem& item) const {
  if (!m_sub) return 1;
  const int level = m_sub->SetIndex(item);
  item.SetIndex(static_cast<unsigned int>(level), GetIndex());
  return level + 1;
}

// The level at which a slot or range index stands in a message. For a wheel in a sub of a mode the
// path is manufacturer 0, model 1, mode 2, sub 3, wheel 4, so its children are at 5. It must agree
// with what SetIndex returns, as outgoing items are filled there and incoming ones read here.
unsigned int CPersWheel::GetChildLevel() const {
  switch (GetRecipient()) {
    case rcp::PersModeWheel:
    case rcp::PersModelSubWheel: return 4;
    case rcp::PersModeSubWheel: return 5;
    default: return 3;
  }
}

// The kind of holder decides the children's recipient, and a recipient not listed is treated as a
// wheel of a model. GetRecepientRange follows the same rule and must be extended together with
// this one.
TCmdRecepient CPersWheel::GetRecepientSlot() const {
  switch (GetRecipient()) {
    case rcp::PersModeWheel: return rcp::PersModeSlot;
    case rcp::PersModelSubWheel: return rcp::PersModelSubSlot;
    case rcp::PersModeSubWheel: return rcp::PersModeSubSlot;
    default: return rcp::PersModelSlot;
  }
}

TCmdRecepient CPersWheel::GetRecepientRange() const {
  switch (GetRecipient()) {
    case rcp::PersModeWheel: return rcp::PersModeRange;
    case rcp::PersModelSubWheel: return rcp::PersModelSubRange;
    case rcp::PersModeSubWheel: return rcp::PersModeSubRange;
    default: return rcp::PersModelRange;
  }
}

// A changed slot or range counts even when the wheel's own flag is unset, as after a silent
// addition of a filled slot.
bool CPersWheel::GetModified() const {
  if (m_modified) return true;
  return std::any_of(m_slots.begin(), m_slots.end(), [](const CPersSlot* s) { return s->GetModified(); }) ||
         std::any_of(m_ranges.begin(), m_ranges.end(), [](const CPersRange* r) { return r->GetModified(); });
}

// Clearing runs down to the slots and ranges but does not touch the holder; setting runs up to the
// holder.
void CPersWheel::SetModified(bool modified) {
  if (!modified) {
    m_modified = false;
    for (CPersSlot* slot : m_slots) slot->SetModified(false);
    for (CPersRange* range : m_ranges) range->SetModified(false);
    return;
  }
  // The holder is told only when the flag first goes up. Whoever clears the holder's flag must
  // therefore clear the wheel's as well, or later changes stop here.
  if (m_modified) return;
  m_modified = true;
  if (m_sub) m_sub->SetModified(true);
}

// An equal label ends the call early, so nothing is sent or marked. A silent change still
// invalidates the digest, but leaves marking and telling to the caller.
void CPersWheel::SetLabel(const std::string& label, bool silent) {
  if (label == m_label) return;
  m_label = label;
  InvalidateDigest();
  if (silent) return;
  UpdateProxy(cmd::GetLabel, CArg(m_label));
  MarkModified();
}

void CPersWheel::SetTime(float time, bool silent) {
  if (time == m_time) return;
  m_time = time;
  InvalidateDigest();
  if (silent) return;
  UpdateProxy(cmd::ccGetTime, CArg(m_time));
  MarkModified();
}

// Call this after the list has its new content, since the values it drops are derived from that
// content.
void CPersWheel::RangesChanged() {
  InvalidateOffsets();
  InvalidateIdleRanges();
  InvalidateCountChannel();
  InvalidateDigest();
}

// The steps depend on their order: the type is adjusted first, the limit is checked on the
// adjusted type, and the offset is settled before the range is built. A refusal returns null and
// leaves the list as it was. The list owns the range, and the pointer returned is only a view of
// it.
CPersRange* CPersWheel::AddRangeChecked(const CDmxRange& given, bool silent, bool join_channel, int position) {
  CDmxRange range = given;
  range.SetType(TypeStored(m_part, range.GetType()));
  // An On range of a macro takes the first range's channel even when added silently. If
  // join_channel is set, the rule further down replaces that with the last range's channel: with
  // ranges on offsets 2 and 5, a silent addition lands on 2 and a commanded one on 5.
  if (m_part == part::Macro && range.GetType() == rtOn && !m_ranges.empty()) {
    range.SetOffset(static_cast<int>(m_ranges.front()->GetOffset()));
  }
  // The limit guards the stored type, so an adjusted type cannot slip past it.
  const TRangeType type = range.GetType();
  if (type == rtUnknown) return nullptr;
  // A type cannot have reached its limit while the list holds fewer ranges than the limit, so the
  // count is taken only when it could refuse. Idle bands are not ranges and are always counted.
  const unsigned int allowed = MaximumAllowed(type);
  // For a type allowed once, only an empty list skips the count; for one allowed 256 times, a list
  // of up to 255 ranges does.
  if ((type == rtIdle || m_ranges.size() >= allowed) && GetCountRange(type) >= allowed) return nullptr;
  if (join_channel && !m_ranges.empty() && JoinsLastChannel(range.GetType()))
    range.SetOffset(static_cast<int>(m_ranges.back()->GetOffset()));
  CPersRange* added = m_ranges.Insert(std::make_unique<CPersRange>(this, GetRecepientRange(), range), position);
  // The new range has already marked the offsets, idle bands and channel count stale for its owner;
  // only the digest is left.
  InvalidateDigest();
  if (!silent) TellRanges();
  return added;
}

void CPersWheel::TellRanges() {
  // Marked before anything is told: memory refused for the telling leaves the change whole.
  MarkModified();
  UpdateProxy(cmd::ccGetCountRange, CArg(GetCountRange()));
}

// Silent additions, such as those from a file, keep the offset they bring; others may join the
// last range's channel. The two flags are tied together here, and a caller who needs them apart
// uses AddRangeChecked.
CPersRange* CPersWheel::AddRange(const CDmxRange& range, bool silent, int position) {
  return AddRangeChecked(range, silent, !silent, position);
}

// The range covers the full 0 to 255 on offset 0, though a joining type that is not added silently
// moves to the last range's offset.
CPersRange* CPersWheel::AddRange(TRangeType type, bool silent) {
  return AddRange(CDmxRange(type, 0, 0, 255), silent);
}

CPersRange* CPersWheel::AddRange(TRangeType type, const CDmxRange& range) {
  CDmxRange typed = range;
  typed.SetType(type);
  return AddRangeChecked(typed, true, false);
}

// The range is destroyed, so the pointer must not be used afterwards. A silent removal does not
// mark the wheel modified; that is left to the caller, unlike in RemoveSlot.
void CPersWheel::RemoveRange(const CPersRange* range, bool silent) {
  if (!m_ranges.Destroy(range)) return;
  RangesChanged();
  if (!silent) TellRanges();
}

// Ranges go one by one without telling, so that a single count of 0 is sent at the end.
void CPersWheel::ClearRanges(bool silent) {
  if (m_ranges.empty()) return;
  while (!m_ranges.empty()) RemoveRange(m_ranges.back(), true);
  if (silent) return;
  MarkModified();
  UpdateProxy(cmd::ccGetCountRange, CArg(0u));
}

// The order of the ranges enters the digest, hence the invalidation. The count sent is the same as
// before the move; it serves as the notice that the list changed.
void CPersWheel::Move(const CPersRange* range, int distance) {
  if (!MoveInList(m_ranges, range, distance)) return;
  InvalidateDigest();
  MarkModified();
  UpdateProxy(cmd::ccGetCountRange, CArg(GetCountRange()));
}

CPersSlot* CPersWheel::AddSlot(bool silent, int position, bool with_range) {
  CPersSlot* slot = InsertSlot(MakeSlot(position, with_range), position);
  TellSlotAdded(*slot, silent);
  return slot;
}

// Builds the slot completely before it enters the list, so a failure on the way leaves the list as
// it was. Without with_range the slot comes back empty and band is ignored.
std::unique_ptr<CPersSlot> CPersWheel::MakeSlot(int position, bool with_range, const TBand& band) {
  auto slot = std::make_unique<CPersSlot>(this, m_gobo_manager, m_colour_manager, GetRecepientSlot(), m_part);
  if (!with_range) return slot;
  // What it gets depends on where it will stand: the slots before it, and the first one then (a new
  // slot has no range yet, so its own channel is the first).
  const std::size_t before = m_slots.size();
  CDmxRange range(rtOn, 0, 0, 255);
  if (before > 0) {
    // A slot going to position 0 will itself be the first, so it starts on offset 0. Elsewhere it
    // shares the channel of the current first slot, read from that slot's first range.
    const CPersSlot* first = position == 0 ? nullptr : m_slots.front();
    const unsigned int offset = first && first->GetCountRange() > 0 ? first->GetItem(0u)->GetOffset() : 0;
    unsigned char min = 0;
    unsigned char max = 255;
    // The first idle band becomes the new slot's band: if it runs from 10 to 255, so does the
    // slot. With no idle band left the slot takes 0 to 255 and overlaps what is there.
    if (GetCountIdle() > 0) {
      const CDmxRange idle = GetItemIdle(0);
      min = idle.GetMin();
      max = idle.GetMax();
    }
    range = CDmxRange(rtOn, offset, min, max);
  }
  // A given band replaces only the two limits; the offset worked out above stays.
  if (band) {
    range.SetMin(band->first);
    range.SetMax(band->second);
  }
  slot->AddRange(range, -1, true);
  if (m_part == part::Gobo && m_gobo_manager) {
    CGobo* gobo = nullptr;
    if (before == 0) {
      gobo = m_gobo_manager->GetItemDefault();
    } else {
      char tag[32];
      // The tag follows the number of slots already present, not the position: with two slots in
      // the list the new one asks for NO_02, even when inserted at the front.
      std::snprintf(tag, sizeof(tag), "NO_%02u", static_cast<unsigned int>(before));
      gobo = m_gobo_manager->GetItemGobo(tag);
    }
    slot->SetGobo(gobo, true);
  } else if (m_part == part::Prism && before >= 1) {
    // The second slot gets 3 facets, the third 4, and so on; the first keeps what a new slot
    // starts with.
    slot->SetFacet(static_cast<unsigned int>(before + 2), true);
  }
  return slot;
}

CPersSlot* CPersWheel::InsertSlot(std::unique_ptr<CPersSlot> slot, int position) {
  // Read before the move below, after which slot is null.
  const bool with_range = slot->GetCountRange() > 0;
  CPersSlot* placed = m_slots.Insert(std::move(slot), position);
  // Marks the offsets and idle bands stale as well.
  InvalidateCountChannel();
  // While a file is read the wheel's digest is stale already.
  if (!GetStale()) InvalidateDigest();
  if (with_range) InvalidateIdleRanges();
  return placed;
}

// Runs once the slot is in the list, because the count sent has to include it. An empty slot
// causes no notice of its own.
void CPersWheel::TellSlotAdded(CPersSlot& slot, bool silent) {
  const bool filled = slot.GetCountRange() > 0;
  // Marked before anything is told: memory refused for the telling leaves the change whole. A slot
  // given its band, gobo or facet is an edit to save even when the addition is silent.
  if (!silent) MarkModified();
  if (filled) slot.SetModified(true);
  if (!silent) UpdateProxy(cmd::ccGetCountSlot, CArg(GetCountSlotAnswer()));
  if (!filled) return;
  slot.Notify(NOTIFY_LIST_RANGE);
  // The argument is announced only when MakeSlot gave the slot something: a gobo, or a facet count
  // other than 1.
  if (slot.GetGobo() || slot.GetFacet() != 1) slot.Notify(NOTIFY_ARGUMENT);
}

// Even a silent removal marks the wheel modified; silent only suppresses the count message.
void CPersWheel::RemoveSlot(const CPersSlot* slot, bool silent) {
  if (!m_slots.Destroy(slot)) return;
  RangesChanged();
  if (silent)
    MarkModified();
  else
    TellSlots();
}

void CPersWheel::TellSlots() {
  // Marked before anything is told: memory refused for the telling leaves the change whole.
  MarkModified();
  UpdateProxy(cmd::ccGetCountSlot, CArg(GetCountSlotAnswer()));
}

// For a macro the count sent at the end is that of its On ranges, so it need not be 0 after the
// slots are gone.
void CPersWheel::ClearSlots(bool silent) {
  if (m_slots.empty()) return;
  while (!m_slots.empty()) RemoveSlot(m_slots.back(), true);
  if (silent) return;
  MarkModified();
  UpdateProxy(cmd::ccGetCountSlot, CArg(GetCountSlotAnswer()));
}

void CPersWheel::Move(const CPersSlot* slot, int distance) {
  if (!MoveInList(m_slots, slot, distance)) return;
  InvalidateDigest();
  MarkModified();
  UpdateProxy(cmd::ccGetCountSlot, CArg(GetCountSlotAnswer()));
}

// Reaches the wheel's own ranges only; those inside slots are changed by SetOffsetAllSlots.
void CPersWheel::SetOffsetAllRanges(unsigned int offset) {
  for (CPersRange* range : m_ranges) range->SetOffset(offset, false);
}

void CPersWheel::SetOffsetAllSlots(unsigned int offset) {
  for (CPersSlot* slot : m_slots) slot->SetOffsetAllRanges(offset);
}

// Brings the list to the wanted length, then puts one digest request per range into macro, to be
// answered to address. Surplus ranges are dropped from the front, so going from 5 to 3 turns the
// old indices 2, 3 and 4 into 0, 1 and 2.
void CPersWheel::SetCountRange(unsigned int count, CCmdMacro& macro, const CIpAddress& address) {
  while (m_ranges.size() > count) RemoveRange(m_ranges.front(), true);
  // Growing adds default ranges, which the "Unknown" limit refuses; stop at the first refusal.
  while (m_ranges.size() < count)
    if (!AddRange(CDmxRange(), true)) break;
  for (unsigned int i = 0; i < m_ranges.size(); ++i) {
    CCmdItem item(GetRecepientRange(), cmd::ccDigest);
    // The inner call writes the path down to this wheel and returns the level below it, where the
    // range's index then goes.
    item.SetIndex(static_cast<unsigned int>(SetIndex(item)), static_cast<int>(i));
    item.SetReturnAddress(address);
    macro.Add(item);
  }
}

// Works as SetCountRange does, and the slots it adds are empty. Requests are made for the slots
// really held, so a count of 600 on an empty wheel gives 512 of them.
void CPersWheel::SetCountSlot(unsigned int count, CCmdMacro& macro, const CIpAddress& address) {
  while (m_slots.size() > count) RemoveSlot(m_slots.front(), true);
  // Bounded, so a stray count cannot exhaust memory.
  while (m_slots.size() < count && m_slots.size() < 512) AddSlot(true, -1, false);
  for (unsigned int i = 0; i < m_slots.size(); ++i) {
    CCmdItem item(GetRecepientSlot(), cmd::ccDigest);
    item.SetIndex(static_cast<unsigned int>(SetIndex(item)), static_cast<int>(i));
    item.SetReturnAddress(address);
    macro.Add(item);
  }
}

CPersWheel& CPersWheel::operator=(const CPersWheel& other) {
  // Copying a wheel onto itself would otherwise clear the lists it is about to read.
  if (this == &other) return *this;
  m_slots.Clear();
  for (const CPersSlot* source : other.m_slots) *AddSlot(true, -1, false) = *source;
  m_coop.clear();
  m_part = other.m_part;
  m_label = other.m_label;
  m_time = other.m_time;
  m_ranges.Clear();
  // Ranges pass through the same type adjustment and limits as other additions, which look at
  // m_part; it must be copied before this loop.
  for (const CPersRange* range : other.m_ranges) AddRange(range->GetDmxRange(), true);
  RangesChanged();
  // The additions above were silent, so this one notice stands for the whole copy.
  Notify(NOTIFY_UNKNOWN);
  return *this;
}

void CPersWheel::Notify(unsigned int code) {
  if (!m_sub) return;
  CCmdItem item(GetRecipient(), cmd::Notify);
  SetIndex(item);
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

// Sends the value addressed as if this wheel had been asked for it, so a mirror handles an update
// and an answer alike.
void CPersWheel::UpdateProxy(TCmdCommand command, const CArg& argument) {
  CCmdItem item(GetRecipient(), command);
  SetIndex(item);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

// Slots and ranges enter in list order through their own digests, so a change inside a child must
// invalidate the wheel's digest too. The modified flag is left out: saving does not alter the
// digest.
CDigest CPersWheel::CalculateDigest() const {
  CHash hash;
  hash.Input(static_cast<int>(m_part));
  hash.Input(m_label);
  hash.Input(m_time);
  for (CPersSlot* slot : m_slots) hash.Input(slot->GetDigest());
  for (CPersRange* range : m_ranges) hash.Input(range->GetDigest());
  return hash.Get();
}

void CPersWheel::Receive(const CCmdItem& item) {
  const TCmdRecepient r = item.GetRecepient();
  switch (r) {
    case rcp::PersModelWheel:
    case rcp::PersModeWheel:
    case rcp::PersModelSubWheel:
    case rcp::PersModeSubWheel:
      Process(item);
      return;
    case rcp::PersModelSlot:
    case rcp::PersModeSlot:
    case rcp::PersModelSubSlot:
    case rcp::PersModeSubSlot:
    case rcp::PersModelSlotRange:
    case rcp::PersModeSlotRange:
    case rcp::PersModelSubSlotRange:
    case rcp::PersModeSubSlotRange:
    case rcp::PersModelSlotColour:
    case rcp::PersModeSlotColour:
    case rcp::PersModelSubSlotColour:
    case rcp::PersModeSubSlotColour:
      // Ranges and colours inside a slot also go to the slot, which routes them further. An unset
      // index of -1 turns into a huge unsigned number, finds no slot, and the message is dropped.
      if (CPersSlot* slot = GetItemSlot(static_cast<unsigned int>(item.GetIndex(GetChildLevel())))) slot->Receive(item);
      return;
    case rcp::PersModelRange:
      // The level is fixed by the recipient: 3, 4 or 5, the same values GetChildLevel gives.
      if (CPersRange* range = GetItemRange(static_cast<unsigned int>(item.GetIndex(3u)))) range->Receive(item);
      return;
    case rcp::PersModeRange:
    case rcp::PersModelSubRange:
      if (CPersRange* range = GetItemRange(static_cast<unsigned int>(item.GetIndex(4u)))) range->Receive(item);
      return;
    case rcp::PersModeSubRange:
      if (CPersRange* range = GetItemRange(static_cast<unsigned int>(item.GetIndex(5u)))) range->Receive(item);
      return;
    default:
      return;
  }
}

// Works in two stages: commands that add or remove one entry are finished in the first switch and
// return; the others go on to the second, which collects answers and sends them together.
void CPersWheel::Process(const CCmdItem& item) {
  const CArg& a1 = item.GetArgument1();
  // The changes of the lists, before the answer below is made: a change copies nothing before it is made.
  switch (item.GetCommand()) {
    case cmd::ccAddSlot: {
      // A boolean argument says whether the slot gets a range. Any other type, including the
      // unsigned one that opens a band, means yes.
      const bool with_range = a1.GetType() == atBool ? static_cast<bool>(a1) : true;
      const int position = item.GetIndex(GetChildLevel());
      // A band for the slot's first range, from the lowest value to the highest.
      TBand band;
      if (a1.GetType() == atUnsigned)
        band.emplace(static_cast<unsigned char>(a1.GetUnsigned()),
                     static_cast<unsigned char>(item.GetArgument2().GetUnsigned()));
      CPersSlot* slot = nullptr;
      // Only building and inserting happen inside Whole; the telling waits until it reports
      // success, so mirrors never hear of a slot that was not added.
      if (!persedit::Whole([&] { slot = InsertSlot(MakeSlot(position, with_range, band), position); })) return;
      TellSlotAdded(*slot, false);
      if (band && slot->GetCountRange() > 0) slot->GetItem(0u)->SetModified(true);
      return;
    }
    case cmd::ccRemoveSlot: {
      const CPersSlot* slot = GetItemSlot(a1.GetUnsigned());
      if (slot && persedit::Whole([&] {
            m_slots.Destroy(slot);
            RangesChanged();
          }))
        TellSlots();
      return;
    }
    case cmd::ccAddRange: {
      // An undo puts a removed range back where it was; without a position it is appended.
      const int position = item.GetIndex(GetChildLevel());
      const CPersRange* added = nullptr;
      if (persedit::Whole([&] {
            if (a1.GetType() == atRange) {
              added = AddRangeChecked(static_cast<CDmxRange>(a1), true, true, position);
              return;
            }
            const TRangeType type = ToRangeType(a1.GetUnsigned());
            // A bare type opens the next free channel; the offset stays within the DMX universe.
            const int next = std::min(GetMaxOffsets() + 1, static_cast<int>(CDmxRange::c_max_offset));
            // A shutter's Linear range starts at 1, which leaves the value 0 outside it.
            const unsigned char min = (m_part == part::Shutter && type == rtLinear) ? 1 : 0;
            // The offset chosen above survives only for types that do not join, or on an empty
            // wheel. An On range added while the last range is on offset 2 goes to 2, whatever the
            // next free channel is.
            added = AddRangeChecked(CDmxRange(type, static_cast<unsigned int>(next), min, 255), true, true, position);
          }) &&
          added)
        TellRanges();
      return;
    }
    case cmd::ccRemoveRange: {
      const CPersRange* range = GetItemRange(a1.GetUnsigned());
      if (range && persedit::Whole([&] { RemoveRange(range, true); })) TellRanges();
      return;
    }
    default:
      break;
  }
  CCmdMacro replies;
  // The reply starts as a copy of the request, so the recipient and index path go back unchanged
  // and only the arguments are replaced.
  CCmdItem reply = item;
  reply.ClearArguments();
  switch (item.GetCommand()) {
    case cmd::GetLabel:
      reply.SetArgument1(CArg(m_label));
      replies.Add(reply);
      break;
    case cmd::SetLabel:
      SetLabel(a1.GetString(), false);
      break;
    case cmd::ccMoveRange: {
      // The second argument is the position and the first the signed distance. A negative position
      // becomes null, which Move ignores.
      const int index = Truncated(item.GetArgument2());
      Move(index >= 0 ? GetItemRange(static_cast<unsigned int>(index)) : nullptr, Truncated(a1));
      break;
    }
    case cmd::ccMoveSlot: {
      const int index = Truncated(item.GetArgument2());
      Move(index >= 0 ? GetItemSlot(static_cast<unsigned int>(index)) : nullptr, Truncated(a1));
      break;
    }
    case cmd::ccGetPart:
      reply.SetArgument1(CArg(static_cast<unsigned int>(m_part)));
      reply.SetArgument2(CArg(GetCountSlotAnswer()));
      replies.Add(reply);
      break;
    case cmd::ccClearSlots:
      ClearSlots(false);
      break;
    case cmd::ccClearRanges:
      ClearRanges(false);
      break;
    // Count answers carry back the request's second argument, which names the request to the asker.
    case cmd::ccGetCountRange:
      reply.SetArgument1(CArg(GetCountRange()));
      reply.SetArgument2(item.GetArgument2());
      replies.Add(reply);
      break;
    case cmd::ccGetCountSlot:
      reply.SetArgument1(CArg(GetCountSlotAnswer()));
      reply.SetArgument2(item.GetArgument2());
      replies.Add(reply);
      break;
    case cmd::ccDigest:
      reply.SetArgument1(CArg(GetDigest()));
      replies.Add(reply);
      break;
    case cmd::ccGetTime:
      // Answered only when the mirror's cached time differs.
      if (static_cast<float>(a1) != m_time) {
        reply.SetArgument1(CArg(m_time));
        replies.Add(reply);
      }
      break;
    case cmd::ccSetTime:
      SetTime(static_cast<float>(a1), false);
      break;
    case cmd::ccSetOffsetAllSlots:
      SetOffsetAllSlots(a1.GetUnsigned());
      break;
    case cmd::ccSetOffsetAllRanges:
      SetOffsetAllRanges(a1.GetUnsigned());
      break;
    default:
      break;
  }
  if (replies.GetCount() > 0) Send(std::move(replies));
}

void CPersWheel::Save(pugi::xml_node element) const {
  if (!element) return;
  element.append_attribute("attribute") = FunctionToString(PartToAttribute(m_part)).c_str();
  if (!m_label.empty()) element.append_attribute("label") = m_label.c_str();
  // The default time is not written, and others are rounded to one decimal: 3.14 is saved as 3.1.
  if (m_time != c_default_time) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(m_time));
    element.append_attribute("time") = text;
  }
  // Ranges write themselves straight into the part's element, while each slot gets a child element
  // of its own.
  for (const CPersRange* range : m_ranges) range->Save(element);
  for (const CPersSlot* slot : m_slots) slot->Save(element.append_child("slot"));
}

// Adds to the ranges and slots already there instead of replacing them. The part kind must be
// settled beforehand, as it decides whether label and time are read and how range types are
// stored.
void CPersWheel::Load(pugi::xml_node element) {
  if (!element) return;
  if (m_part == part::Custom && xml::HasAttribute(element, "label")) m_label = xml::GetAttribute(element, "label");
  const bool timed = m_part == part::Lamp || m_part == part::Reset || m_part == part::LAD ||
                     m_part == part::StandAlone || m_part == part::Display;
  float time = m_time;
  // The query gets a copy, so a missing or unreadable time leaves the present one in place.
  if (timed && xml::QueryFloat(element, "time", time)) m_time = time;
  CDmxRange working;
  for (pugi::xml_node child : xml::Elements(element)) {
    const char* name = child.name();
    if (xml::NameIs(name, "range")) {
      working.Load(child);
      if (!AddRange(working, true))
        repairs::Note(working.GetType() == rtUnknown ? "ranges without a known type dropped"
                                                     : "ranges beyond the most a part holds dropped");
    } else if (xml::NameIs(name, "slot")) {
      // The slot is added empty because its ranges come from the element; a default band would be
      // one too many.
      AddSlot(true, -1, false)->Load(child);
    }
  }
  // The label and time were set directly, without their setters, so the digest has to be dropped
  // here.
  InvalidateDigest();
}
