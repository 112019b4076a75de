/*
 * Keeps one position of a wheel: an ordered list of DMX ranges, a list of colours, and a gobo or
 * prism facet, with m_part telling which kind it is. Commands enter through Receive, which passes
 * them to a child or to Process; edits then mark the digest, and for ranges the channel count, as
 * stale. Unless silent, an edit also sets the modified flag and notifies upwards through the
 * wheel. Channel counts are worked out only when asked for. Load and Save carry the same state to
 * and from XML, and loading ends with the slot unmodified.
 */
#include "personality/PersSlot.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "core/Repairs.h"
#include "core/Scan.h"
#include "core/Xml.h"
#include "personality/ColourManager.h"
#include "personality/GoboManager.h"
#include "personality/PersEdits.h"
#include "personality/PersRange.h"
#include "personality/PersSlotColour.h"
#include "personality/PersWheel.h"

// The wheel and both managers are kept as plain pointers, and the code here tests them for null
// before each use. A slot without a wheel still holds and edits its data, but has no index and
// tells nobody.
CPersSlot::CPersSlot(CPersWheel* wheel, CGoboManager* gobos, CColourManager* colours, TCmdRecepient recepient,
                     TPart part)
    : CEnginePart(wheel, recepient), m_colour_manager(colours), m_gobo_manager(gobos), m_part(part), m_wheel(wheel) {}

// Colours and ranges were built with a pointer to this slot, so they are cleared here, while the
// slot's other members still exist.
CPersSlot::~CPersSlot() {
  m_colours.Clear();
  m_ranges.Clear();
}

// New ranges are addressed by where the slot itself sits. Any recipient other than the three
// listed falls to the model slot's range, so a new kind of slot needs its own case here, in
// GetRecepientColour and in GetChildLevel.
TCmdRecepient CPersSlot::GetRecepientRange() const {
  switch (GetRecipient()) {
    case rcp::PersModeSlot: return rcp::PersModeSlotRange;
    case rcp::PersModelSubSlot: return rcp::PersModelSubSlotRange;
    case rcp::PersModeSubSlot: return rcp::PersModeSubSlotRange;
    default: return rcp::PersModelSlotRange;
  }
}

TCmdRecepient CPersSlot::GetRecepientColour() const {
  switch (GetRecipient()) {
    case rcp::PersModeSlot: return rcp::PersModeSlotColour;
    case rcp::PersModelSubSlot: return rcp::PersModelSubSlotColour;
    case rcp::PersModeSubSlot: return rcp::PersModeSubSlotColour;
    default: return rcp::PersModelSlotColour;
  }
}

// Gives null past the end. Receive relies on this: a negative index cast to unsigned becomes huge
// and ends up here as null.
CPersRange* CPersSlot::GetItem(unsigned int index) const { return index < m_ranges.size() ? m_ranges[index] : nullptr; }

CPersSlotColour* CPersSlot::GetItemColour(unsigned int index) const {
  return index < m_colours.size() ? m_colours[index] : nullptr;
}

CDmxRange CPersSlot::GetItemRange(unsigned int index) const {
  return index < m_ranges.size() ? m_ranges[index]->GetDmxRange() : CDmxRange();
}

unsigned int CPersSlot::GetCount(TRangeType type) const {
  return static_cast<unsigned int>(
      std::count_if(m_ranges.begin(), m_ranges.end(), [type](const CPersRange* r) { return r->GetType() == type; }));
}

// Finds the n-th range of one type, counting from zero. The type is tested first, so n drops only
// on a match: with types A, B, A and n = 1, the first A takes n to 0, B leaves it, and the third
// range is returned. Too large an n gives a default range.
CDmxRange CPersSlot::GetItem(TRangeType type, unsigned int n) const {
  for (const CPersRange* range : m_ranges)
    if (range->GetType() == type && n-- == 0) return range->GetDmxRange();
  return CDmxRange();
}

int CPersSlot::IndexOf(const CPersRange* range) const { return m_ranges.IndexOf(range); }
int CPersSlot::IndexOf(const CPersSlotColour* colour) const { return m_colours.IndexOf(colour); }
int CPersSlot::GetIndex() const { return m_wheel ? m_wheel->IndexOf(this) : -1; }

// Idle and reserved ranges do not occupy their offset, so an offset holding only those is reported
// as free.
bool CPersSlot::IsOffsetUsed(unsigned int offset) const {
  return std::any_of(m_ranges.begin(), m_ranges.end(), [offset](const CPersRange* r) {
    return r->GetType() != rtIdle && r->GetType() != rtReserved && r->GetOffset() == offset;
  });
}

// Fills the index path from the top down: the wheel writes its part and returns the next free
// level, the slot writes its own index there and returns the level after it, ready for a child.
int CPersSlot::SetIndex(CCmdItem& item) const {
  if (!m_wheel) return 1;
  const int level = m_wheel->SetIndex(item);
  item.SetIndex(static_cast<unsigned int>(level), GetIndex());
  return level + 1;
}

// A change in a child counts as a change of the slot even when the slot's own flag is clear.
bool CPersSlot::GetModified() const {
  if (m_modified) return true;
  return std::any_of(m_colours.begin(), m_colours.end(), [](const CPersSlotColour* c) { return c->GetModified(); }) ||
         std::any_of(m_ranges.begin(), m_ranges.end(), [](const CPersRange* r) { return r->GetModified(); });
}

// Clearing runs down to the children and leaves the wheel alone; setting runs up to the wheel and
// leaves the children alone. The wheel is told only when the slot's own flag goes from clear to
// set.
void CPersSlot::SetModified(bool modified) {
  if (!modified) {
    m_modified = false;
    for (CPersSlotColour* colour : m_colours) colour->SetModified(false);
    for (CPersRange* range : m_ranges) range->SetModified(false);
    return;
  }
  if (m_modified) return;
  m_modified = true;
  if (m_wheel) m_wheel->SetModified(true);
}

// Only marks the count; the ranges are not walked until GetCountChannel is called, so many edits
// in a row cost one recount.
void CPersSlot::InvalidateCountChannel() {
  m_count_stale = true;
  if (m_wheel) m_wheel->InvalidateCountChannel();
}

void CPersSlot::CalculateCountChannel() {
  m_count_stale = false;
  unsigned int highest = 0;
  for (const CPersRange* range : m_ranges) highest = std::max(highest, range->GetOffset());
  // The wheel is marked stale again only if the highest offset really moved, since otherwise its
  // own count cannot have changed through this slot.
  if (highest != m_highest_offset) {
    m_highest_offset = highest;
    if (m_wheel) m_wheel->InvalidateCountChannel();
  }
}

// Offsets start at zero, so ranges at 0 and 2 give 3 channels, gaps included. A slot without
// ranges gives 1. Not const, because it may recount first.
unsigned int CPersSlot::GetCountChannel() {
  if (m_count_stale) CalculateCountChannel();
  return m_highest_offset + 1;
}

std::set<unsigned int> CPersSlot::GetOffsets() const {
  std::set<unsigned int> offsets;
  for (const CPersRange* range : m_ranges) offsets.insert(range->GetOffset());
  return offsets;
}

void CPersSlot::SetOffsetAllRanges(unsigned int offset) {
  for (CPersRange* range : m_ranges) range->SetOffset(offset, false);
}

// Gobos are compared by pointer, and null means no gobo. A silent call still makes the digest
// stale but leaves the modified flag and the listeners alone; that is what Load needs.
void CPersSlot::SetGobo(CGobo* gobo, bool silent) {
  if (gobo == m_gobo) return;
  m_gobo = gobo;
  InvalidateDigest();
  if (silent) return;
  SetModified(true);
  Notify(NOTIFY_ARGUMENT);
}

void CPersSlot::SetFacet(unsigned int facet, bool silent) {
  if (facet == m_facet) return;
  m_facet = facet;
  InvalidateDigest();
  if (silent) return;
  SetModified(true);
  Notify(NOTIFY_ARGUMENT);
}

CPersRange* CPersSlot::AddRange(const CDmxRange& range, int position, bool silent) {
  CPersRange* added = m_ranges.Insert(std::make_unique<CPersRange>(this, GetRecepientRange(), range), position);
  // The new range has already marked the slot's and the wheel's channel counts stale; only the
  // digest is left, and while a file is read the slot's is stale already.
  if (!GetStale()) InvalidateDigest();
  if (!silent) TellRanges();
  return added;
}

// Uses the same default numbers as Process does when a command names only a type.
CPersRange* CPersSlot::AddRange(TRangeType type, int position, bool silent) {
  return AddRange(CDmxRange(type, 0, 0, 255), position, silent);
}

// Each range goes in silently, so a whole batch causes a single notification instead of one per
// range.
void CPersSlot::AddRange(const std::vector<CDmxRange>& ranges, bool silent) {
  for (const CDmxRange& range : ranges) AddRange(range, -1, true);
  if (silent) return;
  SetModified(true);
  Notify(NOTIFY_LIST_RANGE);
}

void CPersSlot::RemoveRange(const CPersRange* range, bool silent) {
  // A range that is not in this slot's list changes nothing: no flag, no stale count, no message.
  if (!m_ranges.Destroy(range)) return;
  InvalidateCountChannel();
  InvalidateDigest();
  if (!silent) TellRanges();
}

void CPersSlot::TellRanges() {
  // Marked before anything is told: memory refused for the telling leaves the change whole.
  SetModified(true);
  Notify(NOTIFY_LIST_RANGE);
}

void CPersSlot::ClearRanges(bool silent) {
  if (m_ranges.empty()) return;
  m_ranges.Clear();
  InvalidateCountChannel();
  InvalidateDigest();
  if (silent) return;
  SetModified(true);
  Notify(NOTIFY_LIST_RANGE);
}

CPersSlotColour* CPersSlot::AddColour(const CColour8& colour, std::string_view label, int position, bool silent) {
  // Returns null when the slot is full, so callers that use the result must test it.
  if (m_colours.size() >= c_max_colours) return nullptr;
  CPersSlotColour* added =
      m_colours.Insert(std::make_unique<CPersSlotColour>(this, GetRecepientColour(), colour, label), position);
  InvalidateDigest();
  if (!silent) {
    Notify(NOTIFY_LIST);
    SetModified(true);
  }
  return added;
}

void CPersSlot::RemoveColour(const CPersSlotColour* colour, bool silent) {
  if (!m_colours.Destroy(colour)) return;
  InvalidateDigest();
  if (silent) return;
  Notify(NOTIFY_LIST);
  SetModified(true);
}

// Replaces the slot's colours with the first colour of the slot before and the first of the slot
// after, in that order. Neighbours without colours are skipped, so the result holds two, one or no
// colours.
void CPersSlot::SplitColour() {
  const bool had_colours = !m_colours.empty();
  // Done before the neighbours are read: in a wheel of one slot both neighbours are this slot,
  // which is now empty and so adds nothing.
  m_colours.Clear();
  InvalidateDigest();
  const int index = GetIndex();
  const int count = m_wheel ? static_cast<int>(m_wheel->GetCountSlot()) : 0;
  if (index >= 0 && count > 0) {
    // The wheel is treated as a ring. With 5 slots, index 0 has neighbours 4 and 1, and index 4
    // has 3 and 0. With 2 slots both neighbours are the same slot, whose colour is then added
    // twice.
    const CPersSlot* previous = m_wheel->GetItemSlot(static_cast<unsigned int>(index == 0 ? count - 1 : index - 1));
    const CPersSlot* next = m_wheel->GetItemSlot(static_cast<unsigned int>((index + 1) % count));
    for (const CPersSlot* neighbour : {previous, next}) {
      if (!neighbour || neighbour->m_colours.empty()) continue;
      const CPersSlotColour* first = neighbour->m_colours.front();
      AddColour(first->GetColour(), first->GetLabel(), -1, false);
    }
  }
  // Losing the old colours is a change to save even when no neighbour gives one.
  if (had_colours) SetModified(true);
  Notify(NOTIFY_LIST);
}

// A colour slot gives all its colours and a prism slot its facet; other kinds, gobo included, give
// a colour argument with no colours in it.
CArg CPersSlot::GetArgument() const {
  CArg argument(atColour);
  if (m_part == part::ColourFix) {
    for (const CPersSlotColour* colour : m_colours) argument.AddColour(colour->GetColour().ToColour16());
  } else if (m_part == part::Prism) {
    argument = m_facet;
  }
  return argument;
}

// The argument's type decides what is set, not m_part. Other types are ignored without a
// notification.
void CPersSlot::SetArgument(const CArg& argument, bool silent) {
  if (argument.GetType() == atUnsigned) {
    if (argument.GetUnsigned() != m_facet) {
      m_facet = argument.GetUnsigned();
      InvalidateDigest();
    }
  } else if (argument.GetType() == atColour) {
    if (!m_colours.empty()) {
      // Only the first colour is replaced, and a slot without colours gains none. The label is
      // blanked because it named the previous colour.
      m_colours.front()->SetColour(CColour8(argument.GetColour(0)), silent);
      m_colours.front()->SetLabel("", silent);
    }
  } else {
    return;
  }
  if (silent) return;
  Notify(NOTIFY_ARGUMENT);
  SetModified(true);
}

void CPersSlot::Notify(unsigned int code) {
  if (!m_wheel) return;
  // The message carries the full index path of this slot, so a receiver can tell which slot
  // changed; the code says what kind of change it was.
  CCmdItem item(GetRecipient(), cmd::Notify);
  SetIndex(item);
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

// Ranges and colours take no part: two slots with the same gobo, facet, kind and rotation are
// equal even if their lists differ. The digest does cover the lists.
bool CPersSlot::operator==(const CPersSlot& other) const {
  return m_gobo == other.m_gobo && m_facet == other.m_facet && m_part == other.m_part &&
         m_rotating == other.m_rotating;
}

// Copies content, not place: the wheel and recipient stay this slot's own, and the children are
// built anew with this slot as parent. It is silent, so marking as modified and notifying are left
// to the caller.
CPersSlot& CPersSlot::operator=(const CPersSlot& other) {
  // Without this test, self-assignment would clear the very lists it is about to copy.
  if (this == &other) return *this;
  m_gobo_manager = other.m_gobo_manager;
  m_gobo = other.m_gobo;
  m_facet = other.m_facet;
  m_rotating = other.m_rotating;
  m_part = other.m_part;
  m_colour_manager = other.m_colour_manager;
  m_colours.Clear();
  m_ranges.Clear();
  for (const CPersSlotColour* colour : other.m_colours) AddColour(colour->GetColour(), colour->GetLabel(), -1, true);
  for (const CPersRange* range : other.m_ranges) AddRange(range->GetDmxRange(), -1, true);
  // Needed when the other slot has no ranges: then no AddRange call runs to mark the count stale
  // after the clearing.
  InvalidateCountChannel();
  InvalidateDigest();
  return *this;
}

CDigest CPersSlot::CalculateDigest() const {
  CHash hash;
  hash.Input(m_facet);
  hash.Input(static_cast<int>(m_part));
  // The tag is hashed, not the pointer, so the digest does not depend on where the gobo lies in
  // memory.
  hash.Input(m_gobo ? m_gobo->GetTag() : std::string());
  for (CPersSlotColour* colour : m_colours) hash.Input(colour->GetDigest());
  for (CPersRange* range : m_ranges) hash.Input(range->GetDigest());
  return hash.Get();
}

// The element name written here is what tells Load the kind of slot. Any other kind returns before
// the ranges, so it writes nothing at all.
void CPersSlot::Save(pugi::xml_node slot) const {
  if (!slot) return;
  switch (m_part) {
    case part::Gobo:
      // A missing gobo still gets an element; without one, Load would find nothing that marks the
      // slot as a gobo slot.
      slot.append_child("gobo").text().set(m_gobo ? m_gobo->GetTag().c_str() : "UNKNOWN_GOBO");
      break;
    case part::Prism:
      slot.append_child("prism").text().set(std::to_string(m_facet).c_str());
      break;
    case part::ColourFix:
      for (const CPersSlotColour* colour : m_colours) {
        const std::string label = colour->GetLabel();
        const std::string code = colour->GetColour().GetString();
        pugi::xml_node element = slot.append_child("colour");
        // The value keeps the colour when the colour libraries change under the label.
        element.append_attribute("value").set_value(code.c_str());
        element.text().set(label.empty() ? code.c_str() : label.c_str());
      }
      break;
    default:
      return;
  }
  for (const CPersRange* range : m_ranges) range->GetDmxRange().Save(slot);
}

// Adds to what the slot already holds and clears nothing first, so it is meant for a slot with
// empty lists. All edits are silent.
void CPersSlot::Load(pugi::xml_node slot) {
  if (!slot) return;
  CDmxRange working;
  // Holds a text only when its inner blanks had to be collapsed; the others are read in the file.
  std::string scratch;
  for (pugi::xml_node child : xml::Elements(slot)) {
    const char* name = child.name();
    // Files write the names in lower case: the exact compare unrolls and answers nearly every child.
    const auto is = [name](const char* lower) {
      return xml::NameIs(name, lower) || xml::NameIsIgnoringCase(name, lower);
    };
    // Handled before the kinds because a range says nothing about the kind of slot and must leave
    // m_part as it is.
    if (is("range")) {
      working.Load(child);
      AddRange(working, -1, true);
      continue;
    }
    TPart read;
    if (is("colour"))
      read = part::ColourFix;
    else if (is("gobo"))
      read = part::Gobo;
    else if (is("prism"))
      read = part::Prism;
    else
      continue;  // nothing else belongs to a slot: its text is not even read
    // A slot is one kind; a file that mixes them keeps the last.
    if (m_part != read && (m_part == part::ColourFix || m_part == part::Gobo || m_part == part::Prism))
      repairs::Note("slots of mixed kinds (the last kind kept)");
    m_part = read;
    if (read == part::ColourFix && m_colours.size() >= c_max_colours) {
      repairs::Note("colours beyond the most a slot holds dropped");
      continue;
    }
    const std::string_view text = xml::GetText(child, scratch);
    if (read == part::ColourFix) {
      CColour8 colour;
      // A stored value wins over the label, which the colour libraries may no longer resolve alike.
      // An empty element still counts as a colour: skipping it would leave a colour slot with
      // nothing to write, and the slot would come back as another kind, losing its ranges.
      // Most colours carry no attribute at all: walking the list is then one look.
      const char* value = nullptr;
      for (pugi::xml_attribute a = child.first_attribute(); a && !value; a = a.next_attribute())
        if (xml::NameIs(a.name(), "value")) value = a.value();
      // A value that does not parse counts as absent, and the colour then comes from the element's
      // text.
      const bool has_value = value && colour.Parse(value);
      if (!has_value) {
        if (m_colour_manager)
          colour = m_colour_manager->StringToColour(std::string(text));
        else
          colour.Parse(text);
      }
      // The label is built once, in the colour itself.
      AddColour(colour, text, -1, true);
    } else if (read == part::Gobo) {
      SetGobo(m_gobo_manager ? m_gobo_manager->GetItemGobo(std::string(text)) : nullptr, true);
    } else {
      std::size_t pos = 0;
      uint32_t facet = 0;
      // Text that does not scan as a number leaves the facet as it was, though the slot has
      // already become a prism.
      if (scan::Unsigned(text, pos, facet)) SetFacet(facet, true);
    }
  }
  InvalidateDigest();
  // Clears the children's flags as well, so what was just read does not count as an edit.
  SetModified(false);
}

// The level in a command's index path that holds the number of a range or colour. Process reads
// the same level as the insert position for a new child.
unsigned int CPersSlot::GetChildLevel() const {
  switch (GetRecipient()) {
    case rcp::PersModeSlot:
    case rcp::PersModelSubSlot: return 5;
    case rcp::PersModeSubSlot: return 6;
    default: return 4;
  }
}

// Routes by the command's recipient, whichever kind of slot this is. A command for a child that
// does not exist is dropped without an answer.
void CPersSlot::Receive(const CCmdItem& item) {
  const TCmdRecepient recepient = item.GetRecepient();
  const auto index = static_cast<unsigned int>(item.GetIndex(GetChildLevel()));
  switch (recepient) {
    case rcp::PersModelSlot:
    case rcp::PersModeSlot:
    case rcp::PersModelSubSlot:
    case rcp::PersModeSubSlot:
      Process(item);
      return;
    case rcp::PersModelSlotRange:
    case rcp::PersModeSlotRange:
    case rcp::PersModelSubSlotRange:
    case rcp::PersModeSubSlotRange:
      if (CPersRange* range = GetItem(index)) range->Receive(item);
      return;
    case rcp::PersModelSlotColour:
    case rcp::PersModeSlotColour:
    case rcp::PersModelSubSlotColour:
    case rcp::PersModeSubSlotColour:
      if (CPersSlotColour* colour = GetItemColour(index)) colour->Receive(item);
      return;
    default:
      return;
  }
}

// Works in two passes: list edits on ranges first, then the rest. In the second pass, changes
// return at once, while queries break out to the shared send at the end.
void CPersSlot::Process(const CCmdItem& item) {
  const int position = item.GetIndex(GetChildLevel());
  const CArg& a1 = item.GetArgument1();
  // The changes of the ranges' list, before the answer below is made: a change copies nothing before
  // it is made.
  switch (item.GetCommand()) {
    case cmd::ccAddRange: {
      // The argument is either a complete range or just a type number; numbers from rtUnknown
      // upwards become rtUnknown instead of being cast to a type that does not exist.
      const CDmxRange range = a1.GetType() == atRange
                                  ? static_cast<CDmxRange>(a1)
                                  : CDmxRange(a1.GetUnsigned() < rtUnknown ? static_cast<TRangeType>(a1.GetUnsigned())
                                                                           : rtUnknown,
                                              0, 0, 255);
      // The edit itself is silent, and listeners hear of it only if Whole reports success.
      if (persedit::Whole([&] { AddRange(range, position, true); })) TellRanges();
      return;
    }
    case cmd::ccRemoveRange: {
      const CPersRange* range = GetItem(a1.GetUnsigned());
      if (range && persedit::Whole([&] { RemoveRange(range, true); })) TellRanges();
      return;
    }
    default:
      break;
  }
  // Starting from a copy keeps the request's command and index path in the answer; only the
  // arguments are replaced.
  CCmdItem reply = item;
  reply.ClearArguments();
  switch (item.GetCommand()) {
    case cmd::GetCount:
      // The plain count means colours; ranges are counted by ccGetCountRange below.
      reply.SetArgument1(CArg(GetCountColour()));
      break;
    case cmd::ccGetPart:
      reply.SetArgument1(CArg(static_cast<unsigned int>(m_part)));
      break;
    case cmd::ccClearRanges:
      ClearRanges(false);
      return;
    case cmd::ccAddColour:
      AddColour(CColour8(a1.GetColour(0)), item.GetArgument2().GetString(), position, false);
      return;
    case cmd::ccRemoveColour:
      RemoveColour(GetItemColour(a1.GetUnsigned()), false);
      return;
    case cmd::ccSplitColour:
      SplitColour();
      return;
    case cmd::ccGetCountRange:
      reply.SetArgument1(CArg(GetCountRange()));
      reply.SetArgument2(item.GetArgument2());  // names the request to the asker
      break;
    case cmd::ccGetGobo:
      reply.SetArgument1(CArg(m_gobo ? m_gobo->GetTag() : std::string()));
      break;
    case cmd::ccSetGobo:
      // Without a gobo manager the tag cannot be looked up, and the slot's gobo is set to null.
      SetGobo(m_gobo_manager ? m_gobo_manager->GetItemGobo(a1.GetString()) : nullptr, false);
      return;
    case cmd::ccGetFacet:
      // The asker sends the facet it already knows, and gets an answer only if the slot's differs.
      if (a1.GetUnsigned() == m_facet) return;
      reply.SetArgument1(CArg(m_facet));
      break;
    case cmd::ccSetFacet:
      SetFacet(a1.GetUnsigned(), false);
      return;
    case cmd::ccDigest:
      reply.SetArgument1(CArg(GetDigest()));
      break;
    case cmd::ccGetRotating:
      reply.SetArgument1(CArg(m_rotating));
      break;
    default:
      return;
  }
  CCmdMacro macro;
  macro.Add(std::move(reply));
  Send(std::move(macro));
}
