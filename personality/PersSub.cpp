/*
 * Keeps an ordered, owned list of wheels, one for each part, and answers questions about them by
 * position, kind or attribute. Loading runs from LoadXml through LoadPart and AcquireWheel for the
 * part elements and ends in Finalize, which links wheels to one another and so needs all of them
 * present. Commands enter at Receive and are either processed here or passed to the wheel at the
 * item's index. Changes climb to the mode above as a modified mark and a stale channel count,
 * which is worked out again when next asked for.
 */
#include "personality/PersSub.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Notify.h"
#include "core/AsciiCase.h"
#include "core/AttributeNames.h"
#include "core/Repairs.h"
#include "core/Xml.h"
#include "personality/PersEdits.h"
#include "personality/PersMode.h"
#include "personality/PersWheel.h"

char ReplaceUnderScore(char c) { return c == '_' ? ' ' : c; }

namespace {

using persedit::Truncated;

// What StringToFunction answers for a part's text, from the names it knows, upper-cased once and
// grouped by length: every part of every file read passes here, and the answer depends on the text
// only up to case, so each known name's answer stands for all its spellings.
TAttribute FunctionNamed(std::string_view text) {
  constexpr std::size_t c_longest = 32;
  using TNames = std::array<std::vector<std::pair<std::string, TAttribute>>, c_longest + 1>;
  // Built on the first call and kept for the rest of the run. The index is the name's length, so a
  // text is compared only with names as long as itself: "intensity" has nine letters and looks
  // only in entry 9, as "INTENSITY".
  static const TNames names = [] {
    TNames table;
    auto add = [&table](std::string_view name) {
      if (name.size() <= c_longest)
        table[name.size()].emplace_back(ToUpperAscii(std::string(name)), StringToFunction(std::string(name)));
    };
    add("Intensity");
    for (const vocabulary::TAttributeRow& row : vocabulary::Attributes()) add(row.function);
    return table;
  }();
  // No stored name is longer than this, and the check also keeps the loop below within the fixed
  // buffer.
  if (text.size() > c_longest) return attribute::Parked;
  char folded[c_longest];
  for (std::size_t i = 0; i < text.size(); ++i) folded[i] = UpperAscii(text[i]);
  const std::string_view key(folded, text.size());
  for (const auto& [name, function] : names[text.size()])
    if (name == key) return function;
  // Parked doubles as the answer for an unknown text, so a caller that must tell the two apart has
  // to look at the text itself, as LoadPart does.
  return attribute::Parked;
}

}  // namespace

CPersSub::CPersSub(CPersMode* parent, CColourManager* colours, CGoboManager* gobos, CPersManufacturer* manufacturer,
                   TCmdRecepient recepient)
    : CEnginePart(parent, recepient),
      m_colour_manager(colours),
      m_gobo_manager(gobos),
      m_manufacturer(manufacturer),
      m_parent(parent) {}

// Cleared in the body, while the sub's other members still exist, rather than left to the members'
// own destruction.
CPersSub::~CPersSub() { ClearWheels(); }

void CPersSub::ClearWheels() { m_wheels.Clear(); }

// The wheel's recipient follows from the sub's own. It has to agree with the cases in Receive,
// which pick the index level by recipient.
TCmdRecepient CPersSub::GetRecepientWheel() const {
  switch (GetRecipient()) {
    case rcp::PersMode: return rcp::PersModeWheel;
    case rcp::PersModelSub: return rcp::PersModelSubWheel;
    case rcp::PersModeSub: return rcp::PersModeSubWheel;
    default: return rcp::PersModelWheel;
  }
}

// Zero means no limit, not that the kind is forbidden; BelowLimit relies on this.
unsigned int CPersSub::MaximumAllowed(TPart kind) {
  switch (kind) {
    case part::ColourFix:
    case part::Gobo: return 3;
    case part::Custom: return c_max_custom;
    case part::Parked: return 0;
    default: return 1;
  }
}

bool CPersSub::BelowLimit(TPart kind) const {
  const unsigned int limit = MaximumAllowed(kind);
  // With two gobo wheels present a third is allowed (2 < 3); with three, a fourth is refused.
  return limit == 0 || GetCountWheel(kind) < limit;
}

unsigned int CPersSub::GetCountWheel(TPart kind) const {
  return static_cast<unsigned int>(
      std::count_if(m_wheels.begin(), m_wheels.end(), [kind](const CPersWheel* w) { return w->GetPart() == kind; }));
}

CPersWheel* CPersSub::GetItemWheel(unsigned int index) const {
  return index < m_wheels.size() ? m_wheels[index] : nullptr;
}

// The counter goes down only on wheels of the right kind, because the kind is tested first. With n
// = 1 the first match lowers it to 0 and the second match is returned.
CPersWheel* CPersSub::GetItemWheelPart(TPart kind, unsigned int n) const {
  for (CPersWheel* wheel : m_wheels)
    if (wheel->GetPart() == kind && n-- == 0) return wheel;
  return nullptr;
}

CPersWheel* CPersSub::GetItemWheelAttribute(TAttribute attribute) const {
  // These starting values, the first Position wheel, hold for whatever AttributeToPart leaves
  // unwritten.
  TPart kind = part::Position;
  unsigned int occurrence = 0;
  AttributeToPart(attribute, kind, occurrence);
  return GetItemWheelPart(kind, occurrence);
}

int CPersSub::IndexOf(const CPersWheel* wheel) const { return m_wheels.IndexOf(wheel); }

int CPersSub::GetIndex() const { return m_parent ? m_parent->IndexOf(this) : -1; }

// Returns the level at which the wheels write their own position. If the mode returns 3, the sub's
// index goes to level 3 and its wheels use 4. Without a mode nothing is written and the wheels
// start at 1.
int CPersSub::SetIndex(CCmdItem& item) const {
  if (!m_parent) return 1;
  const int level = m_parent->SetIndex(item);
  item.SetIndex(static_cast<unsigned int>(level), GetIndex());
  return level + 1;
}

// A sub without a mode is its own model handle; otherwise the mode decides.
const CPersSub* CPersSub::GetModelHandle() const { return m_parent ? m_parent->GetModelHandle() : this; }

bool CPersSub::SupportsAttribute(TAttribute attribute) const {
  const CPersWheel* wheel = GetItemWheelAttribute(attribute);
  return wheel && wheel->SupportsAttribute(attribute);
}

// The type is looked for only in the wheel the attribute leads to, so the same type in another
// wheel does not count.
bool CPersSub::SupportsAttributeAndRange(TAttribute attribute, TRangeType type) const {
  const CPersWheel* wheel = GetItemWheelAttribute(attribute);
  return wheel && wheel->GetCountRange(type) > 0;
}

// Gives 0 without a Position wheel, 2 when that wheel has a fine pan range, and 1 otherwise. Tilt
// is not looked at.
int CPersSub::GetPositionResolution() const {
  const CPersWheel* wheel = GetItemWheelPart(part::Position, 0);
  if (!wheel) return 0;
  return wheel->GetCountRange(rtPanLsb) > 0 ? 2 : 1;
}

// Adds up the slots of all colour wheels: two wheels of 8 and 10 slots give 18.
unsigned int CPersSub::GetCountColours() const {
  unsigned int count = 0;
  for (const CPersWheel* wheel : m_wheels)
    if (wheel->GetPart() == part::ColourFix) count += wheel->GetCountSlot();
  return count;
}

unsigned int CPersSub::GetCountGobos() const {
  unsigned int count = 0;
  for (const CPersWheel* wheel : m_wheels)
    if (wheel->GetPart() == part::Gobo) count += wheel->GetCountSlot();
  return count;
}

bool CPersSub::GetSupportsColourMix() const { return GetCountWheel(part::ColourMix) > 0; }

bool CPersSub::GetSupportsColourRgb() const {
  const CPersWheel* wheel = GetItemWheelAttribute(attribute::ColourRGB);
  return wheel && (wheel->GetCountRange(rtRed) > 0 || wheel->GetCountRange(rtGreen) > 0 ||
                   wheel->GetCountRange(rtBlue) > 0);
}

bool CPersSub::GetSupportsColourCmy() const {
  const CPersWheel* wheel = GetItemWheelAttribute(attribute::ColourRGB);
  return wheel && wheel->GetCountRange(rtCyan) > 0;
}

// The wheels are asked as well, so a modified wheel counts even while the sub's own flag is clear.
bool CPersSub::GetModified() const {
  if (m_modified) return true;
  return std::any_of(m_wheels.begin(), m_wheels.end(), [](const CPersWheel* w) { return w->GetModified(); });
}

// The two directions differ: clearing goes down to every wheel and leaves the mode alone, while
// setting goes up to the mode and leaves the wheels alone.
void CPersSub::SetModified(bool modified) {
  if (!modified) {
    m_modified = false;
    for (CPersWheel* wheel : m_wheels) wheel->SetModified(false);
    return;
  }
  if (m_modified) return;
  m_modified = true;
  if (m_parent) m_parent->SetModified(true);
}

// The largest count is taken, not the sum, since wheels may share channels: counts of 3 and 5 give
// 5. Without wheels the result is 0.
unsigned int CPersSub::CalculateCountChannelWheels() const {
  unsigned int count = 0;
  for (const CPersWheel* wheel : m_wheels) count = std::max(count, wheel->GetCountChannel());
  return count;
}

void CPersSub::CalculateCountChannel() {
  m_count_stale = false;
  const unsigned int count = CalculateCountChannelWheels();
  // The mode hears of it only when the number really changed, which spares it a new calculation
  // after edits that leave the highest channel where it was.
  if (count != m_count_channel) {
    m_count_channel = count;
    if (m_parent) m_parent->InvalidateCountChannel();
  }
}

unsigned int CPersSub::GetCountChannel() {
  if (m_count_stale) CalculateCountChannel();
  return m_count_channel;
}

void CPersSub::InvalidateCountChannel() {
  // A stale count has already been passed up when it became stale, so the walk can end here.
  if (m_count_stale) return;
  m_count_stale = true;
  if (m_parent) m_parent->InvalidateCountChannel();
}

// Makes the wheel with the sub's own managers and recipient. The limit, the modified mark and the
// telling are left to the caller, which lets loading and copying share this step with editing.
CPersWheel* CPersSub::CreateWheel(TPart kind, int position) {
  CPersWheel* wheel = m_wheels.Insert(
      std::make_unique<CPersWheel>(this, kind, GetRecepientWheel(), m_colour_manager, m_gobo_manager), position);
  InvalidateCountChannel();
  // While a file is read the sub's digest is stale already.
  if (!GetStale()) InvalidateDigest();
  return wheel;
}

CPersWheel* CPersSub::AcquireWheel(TPart kind) {
  // These kinds may occur several times, so each part element gets a wheel of its own. For the
  // other kinds a second element is loaded into the wheel that already exists.
  const bool repeatable =
      kind == part::ColourFix || kind == part::Gobo || kind == part::Custom || kind == part::Parked;
  if (!repeatable)
    if (CPersWheel* existing = GetItemWheelPart(kind, 0)) return existing;
  return CreateWheel(kind, -1);
}

// Returns null, with nothing changed, when the kind has reached its limit. A silent call also
// leaves the modified mark to the caller.
CPersWheel* CPersSub::AddWheel(TPart kind, int position, bool silent) {
  if (!BelowLimit(kind)) return nullptr;
  CPersWheel* wheel = CreateWheel(kind, position);
  if (!silent) TellWheels();
  return wheel;
}

void CPersSub::RemoveWheel(const CPersWheel* wheel, bool silent) {
  // Taking the wheel out first hands over ownership, so it stays alive while its siblings drop
  // their pointers to it. A wheel that is not in this sub ends the call without any effect.
  std::unique_ptr<CPersWheel> removed = m_wheels.Take(wheel);
  if (!removed) return;
  // No sibling may keep pointing at the part once it is gone.
  for (CPersWheel* sibling : m_wheels) sibling->RemoveCoop(wheel);
  removed.reset();
  InvalidateCountChannel();
  InvalidateDigest();
  if (!silent) TellWheels();
}

void CPersSub::TellWheels() {
  // Marked before anything is told: memory refused for the telling leaves the change whole.
  SetModified(true);
  UpdateProxy(cmd::GetCountWheel, CArg(GetCountWheel()));
}

// Positive distances move towards the end of the list, negative ones towards the start. A null
// wheel, a distance of 0 or one beyond 511 either way is ignored.
void CPersSub::MoveWheel(const CPersWheel* wheel, int distance) {
  if (!wheel || distance == 0 || distance < -511 || distance > 511) return;
  bool moved = false;
  for (int step = std::abs(distance); step > 0; --step) {
    // Looked up anew for each step because the swap has changed it. A distance of -2 from index 3
    // swaps 3 with 2, then 2 with 1.
    const int index = IndexOf(wheel);
    if (index < 0) break;
    const int other = distance > 0 ? index + 1 : index - 1;
    // At either end the remaining steps do nothing, so a distance that is too long leaves the
    // wheel first or last.
    if (other < 0 || other >= static_cast<int>(m_wheels.size())) continue;
    m_wheels.Swap(static_cast<std::size_t>(index), static_cast<std::size_t>(other));
    moved = true;
  }
  if (!moved) return;
  TellWheels();
}

// Replaces the wheels with copies of the other's; the mode and the managers stay this sub's own.
// Wheels beyond a kind's limit are left out.
CPersSub& CPersSub::operator=(const CPersSub& other) {
  if (this == &other) return *this;
  m_count_channel = other.m_count_channel;
  ClearWheels();
  for (const CPersWheel* source : other.m_wheels) {
    if (!BelowLimit(source->GetPart())) continue;
    CPersWheel* wheel = CreateWheel(source->GetPart(), -1);
    SetModified(true);
    // Told once per wheel and before its contents are copied, so a listener sees the count climb:
    // 1, 2, 3 for three wheels.
    UpdateProxy(cmd::GetCountWheel, CArg(GetCountWheel()));
    *wheel = *source;
  }
  // Needed even when the other sub is empty, since clearing the wheels does not touch the digest.
  InvalidateDigest();
  Notify(NOTIFY_UNKNOWN);
  return *this;
}

// Gives each wheel whose kind has a row the list of other wheels it may go together with, then
// finalizes it. Kinds without a row, such as ColourFix or Custom, are passed over. The table is
// not symmetric: no row lists Gobo or Prism, though both have rows themselves.
void CPersSub::Finalize() {
  using P = TPart;
  constexpr std::size_t c_most_coop = 9;
  struct Row {
    P kind;
    unsigned int occurrence;
    std::size_t count;
    P coop[c_most_coop];
  };
  // Every sub of every model read passes here: the table is constant and the lists are filled from
  // it without building one per row.
  constexpr auto gobo_row = [](P kind, unsigned int occurrence) {
    return Row{kind, occurrence, 8, {part::Shutter, part::Lamp, part::Reset, part::Dimmer, part::StandAlone,
                                     part::Display, part::LAD, part::Macro}};
  };
  static constexpr Row rows[] = {
      {part::Shutter, 0, 8, {part::Lamp, part::Reset, part::Dimmer, part::StandAlone, part::Display, part::LAD,
                             part::Macro, part::Fan}},
      gobo_row(part::Gobo, 0),
      gobo_row(part::Gobo, 1),
      gobo_row(part::Gobo, 2),
      gobo_row(part::Prism, 0),
      {part::Dimmer, 0, 8, {part::Shutter, part::Lamp, part::Reset, part::StandAlone, part::Display, part::LAD,
                            part::Macro, part::Fan}},
      {part::Lamp, 0, 8, {part::Dimmer, part::Shutter, part::Reset, part::StandAlone, part::Display, part::LAD,
                          part::Macro, part::Fan}},
      {part::Reset, 0, 9, {part::Dimmer, part::Shutter, part::Lamp, part::StandAlone, part::Display, part::LAD,
                           part::Macro, part::Fog, part::Fan}},
      {part::StandAlone, 0, 8, {part::Dimmer, part::Shutter, part::Lamp, part::Reset, part::Display, part::LAD,
                                part::Macro, part::Fan}},
      {part::Display, 0, 8, {part::Dimmer, part::Shutter, part::Lamp, part::Reset, part::StandAlone, part::LAD,
                             part::Macro, part::Fan}},
      {part::LAD, 0, 8, {part::Dimmer, part::Shutter, part::Lamp, part::Reset, part::StandAlone, part::Display,
                         part::Macro, part::Fan}},
      {part::Fog, 0, 9, {part::Dimmer, part::Shutter, part::Lamp, part::Reset, part::StandAlone, part::Display,
                         part::LAD, part::Macro, part::Fan}},
      {part::Macro, 0, 7, {part::Dimmer, part::Shutter, part::Lamp, part::Reset, part::StandAlone, part::Display,
                           part::LAD}},
  };
  // Position never shares a channel, so its value (0) is what fills a row's list past its count. The
  // kinds of a row differ from each other and from the row's own, so the wheels given to one part
  // are distinct and never the part itself.
  static_assert(
      [] {
        for (const Row& row : rows)
          for (std::size_t i = 0; i < c_most_coop; ++i) {
            // Fails on a mismatch either way: Position before the count, or a kind at or after it.
            // A row that states 8 but lists 9 kinds fails at i = 8.
            if ((i < row.count) != (row.coop[i] != part::Position)) return false;
            if (i < row.count && row.coop[i] == row.kind) return false;
            for (std::size_t j = 0; j < i && i < row.count; ++j)
              if (row.coop[j] == row.coop[i]) return false;
          }
        return true;
      }(),
      "each row lists distinct kinds other than its own, as many as its count");
  // Takes Parked as the highest kind, so that each kind up to it has an entry and a bit.
  constexpr std::size_t c_kinds = part::Parked + 1;
  static_assert(c_kinds <= 32, "the kinds present are kept as bits of one word");
  // One bit for each kind that has a row; it lets a sub without such wheels leave before the table
  // is walked.
  constexpr std::uint32_t c_finalized = [] {
    std::uint32_t mask = 0;
    for (const Row& row : rows) mask |= std::uint32_t{1} << row.kind;
    return mask;
  }();
  // The first wheel of each kind and the first gobo wheels, found in one pass over the wheels; a
  // kind's entry is read only when its bit says it was written.
  std::uint32_t present = 0;
  std::array<CPersWheel*, c_kinds> first;
  std::array<CPersWheel*, 3> gobos;
  std::size_t count_gobos = 0;
  for (CPersWheel* wheel : m_wheels) {
    const P kind = wheel->GetPart();
    // A larger value would index past the array and shift beyond the word.
    if (kind >= c_kinds) continue;
    const std::uint32_t bit = std::uint32_t{1} << kind;
    if (!(present & bit)) {
      present |= bit;
      first[kind] = wheel;
    }
    // Three are enough because the rows name gobo occurrences 0 to 2; later gobo wheels get no
    // list here.
    if (kind == part::Gobo && count_gobos < gobos.size()) gobos[count_gobos++] = wheel;
  }
  if (!(present & c_finalized)) return;
  for (const Row& row : rows) {
    CPersWheel* wheel;
    if (row.kind == part::Gobo)
      wheel = row.occurrence < count_gobos ? gobos[row.occurrence] : nullptr;
    else
      wheel = (present >> row.kind & 1u) ? first[row.kind] : nullptr;
    if (!wheel) continue;
    CPersWheel* coop[c_most_coop];
    std::size_t count = 0;
    // Keeps the row's order and skips absent kinds. With a Shutter, a Dimmer and a Lamp present,
    // the Shutter gets Lamp and Dimmer, so count is 2. Where a kind occurs more than once, its
    // first wheel stands for it.
    for (std::size_t i = 0; i < row.count; ++i)
      if (present >> row.coop[i] & 1u) coop[count++] = first[row.coop[i]];
    // The list is handed over before the wheel's own Finalize runs.
    wheel->AddCoops(coop, count);
    wheel->Finalize();
  }
}

void CPersSub::Notify(unsigned int code) {
  if (!m_parent) return;
  CCmdItem item(GetRecipient(), cmd::Notify);
  SetIndex(item);
  item.SetArgument1(CArg(code));
  NotifyUpwards(item);
}

// Sends a command with the new value upwards, addressed with the sub's own indices.
void CPersSub::UpdateProxy(TCmdCommand command, const CArg& argument) {
  CCmdItem item(GetRecipient(), command);
  SetIndex(item);
  item.SetArgument1(argument);
  NotifyUpwards(item);
}

// Built from the wheels' digests alone; the modified flag and the channel count play no part.
CDigest CPersSub::CalculateDigest() const {
  CHash hash;
  for (CPersWheel* wheel : m_wheels) hash.Input(wheel->GetDigest());
  return hash.Get();
}

void CPersSub::Save(pugi::xml_node element) const {
  if (!element) return;
  // One element per wheel in list order, under the same name LoadXml looks for.
  for (const CPersWheel* wheel : m_wheels) wheel->Save(element.append_child("part"));
}

// Wheels already present are kept, and the file's parts are added to them. Finalize must come
// last, since a part may go together with one that stands later in the file.
void CPersSub::LoadXml(pugi::xml_node node) {
  if (!node) return;
  for (pugi::xml_node child : xml::Elements(node, "part")) LoadPart(child);
  Finalize();
}

void CPersSub::LoadPart(pugi::xml_node node) {
  TPart kind = part::Parked;
  // One walk finds both names, the first of each counting as with a look-up by name; a type wins
  // wherever it stands.
  const char* type = nullptr;
  const char* function = nullptr;
  for (pugi::xml_attribute a = node.first_attribute(); a && !type; a = a.next_attribute()) {
    const char* name = a.name();
    if (xml::NameIs(name, "type"))
      type = a.value();
    else if (!function && xml::NameIs(name, "attribute"))
      function = a.value();
  }
  if (type) {
    std::string text = type;
    // Another name accepted for Shutter, in exactly this spelling.
    if (text == "Strobe") text = "Shutter";
    kind = StringToPart(text);
    // Parked is also what an unknown text gives, so only a text that really says "parked", in any
    // case, is let through.
    if (kind == part::Parked && !EqualsIgnoringCase(text, "parked")) {
      repairs::Note("parts of an unknown type dropped");
      return;
    }
  } else if (function) {
    // The same distinction as for a type: a text that says "parked" keeps the Parked that kind
    // started with, and any other unknown text drops the part.
    const std::string_view text = function;
    const TAttribute named = FunctionNamed(text);
    if (named != attribute::Parked) {
      kind = AttributeToPart(named);
    } else if (!EqualsIgnoringCase(text, "parked")) {
      repairs::Note("parts of an unknown function dropped");
      return;
    }
  } else {
    repairs::Note("parts without a type dropped");
    return;
  }
  AcquireWheel(kind)->Load(node);
}

// Items for the sub itself are processed here; those for a wheel, or for something inside one, go
// to the wheel.
void CPersSub::Receive(const CCmdItem& item) {
  switch (item.GetRecepient()) {
    case rcp::PersModelSub:
    case rcp::PersModeSub:
      Process(item);
      return;
    case rcp::PersModelSubWheel:
    case rcp::PersModelSubSlot:
    case rcp::PersModelSubRange:
    case rcp::PersModelSubSlotRange:
    case rcp::PersModelSubSlotColour:
      // A model's sub finds the wheel's position at level 3, a mode's sub at level 4. A negative
      // index turns into a huge unsigned number, finds no wheel, and the item is dropped.
      if (CPersWheel* wheel = GetItemWheel(static_cast<unsigned int>(item.GetIndex(3u)))) wheel->Receive(item);
      return;
    case rcp::PersModeSubWheel:
    case rcp::PersModeSubSlot:
    case rcp::PersModeSubRange:
    case rcp::PersModeSubSlotRange:
    case rcp::PersModeSubSlotColour:
      if (CPersWheel* wheel = GetItemWheel(static_cast<unsigned int>(item.GetIndex(4u)))) wheel->Receive(item);
      return;
    default:
      return;
  }
}

// Returns whether the command is one of the wheel commands, not whether it changed anything; a
// refused add still returns true. Only the count request adds a reply.
bool CPersSub::ProcessWheelCommand(const CCmdItem& item, unsigned int wheel_level, CCmdMacro& replies) {
  switch (item.GetCommand()) {
    case cmd::GetCountWheel: {
      CCmdItem reply = item;
      reply.SetArgument1(CArg(GetCountWheel()));
      replies.Add(reply);
      return true;
    }
    case cmd::ccAddWheel: {
      const auto kind = static_cast<TPart>(static_cast<unsigned int>(item.GetArgument1()));
      const CPersWheel* added = nullptr;
      // The wheel is added silently and told only after Whole reports success, so listeners are
      // not told of an add that failed. Removal below works the same way.
      if (persedit::Whole([&] { added = AddWheel(kind, item.GetIndex(wheel_level), true); }) && added) TellWheels();
      return true;
    }
    case cmd::ccRemoveWheel: {
      const CPersWheel* wheel = GetItemWheel(static_cast<unsigned int>(item.GetArgument1()));
      if (wheel && persedit::Whole([&] { RemoveWheel(wheel, true); })) TellWheels();
      return true;
    }
    case cmd::ccMoveWheel: {
      // The second argument is the wheel's position and the first the distance. A negative
      // position becomes null, which MoveWheel ignores.
      const int index = Truncated(item.GetArgument2());
      MoveWheel(index >= 0 ? GetItemWheel(static_cast<unsigned int>(index)) : nullptr, Truncated(item.GetArgument1()));
      return true;
    }
    default:
      return false;
  }
}

void CPersSub::Process(const CCmdItem& item) {
  CCmdMacro replies;
  // Has to match the levels used in Receive.
  const unsigned int wheel_level = GetRecipient() == rcp::PersModeSub ? 4u : 3u;
  if (!ProcessWheelCommand(item, wheel_level, replies)) {
    CCmdItem reply = item;
    switch (item.GetCommand()) {
      case cmd::ccGetInitialInfo:
        if (GetCountWheel() > 0) {
          // The answer goes out as an ordinary wheel count, so the receiver needs no separate case
          // for it. An empty sub sends nothing.
          reply.SetCommand(cmd::GetCountWheel);
          reply.SetArgument1(CArg(GetCountWheel()));
          replies.Add(reply);
        }
        break;
      case cmd::ccDigest:
        reply.SetArgument1(CArg(GetDigest()));
        replies.Add(reply);
        break;
      default:
        break;
    }
  }
  SendIfAny(replies);
}
