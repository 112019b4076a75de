/*
 * Copies a slot's ranges, colours, facet and gobo link, and replays them on a slot just created.
 * The methods named after an owner build the path and hand over to SetCommands, which uses the
 * snapshot's own part kind unless the caller names another. That kind decides which of gobo, facet
 * and colours are sent, while ranges are sent for every kind. The address matters twice: as the
 * target, and as the source of the recipient for the ranges.
 */
#include "clipboard/PrxClipSlot.h"

#include "clipboard/ClipSnapshot.h"
#include "proxy/PrxGobo.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"

namespace {

// The recipient of a slot's ranges, by the slot's own.
TCmdRecepient RangeRecepient(TCmdRecepient slot) {
  // A range's recipient must match its slot's, since the two paths differ only by the range
  // position at the end. The default covers the slot of a model's own part, and also takes any
  // recipient not listed.
  switch (slot) {
    case rcp::PersModelSubSlot: return rcp::PersModelSubSlotRange;
    case rcp::PersModeSlot: return rcp::PersModeSlotRange;
    case rcp::PersModeSubSlot: return rcp::PersModeSubSlotRange;
    default: return rcp::PersModelSlotRange;
  }
}

}  // namespace

CPrxClipSlot& CPrxClipSlot::operator=(const CPrxPersSlot& slot) {
  TakeAll(m_ranges, slot.GetCountRange(), [&](unsigned i) { return slot.GetItemRange(i); });
  TakeAll(m_colours, slot.GetCountColour(), [&](unsigned i) { return slot.GetItemColour(i); });
  m_facet = slot.GetFacet();
  m_part = slot.GetPart();
  // Only the pointer is kept, so the gobo must outlive this snapshot and its copies.
  m_gobo = slot.GetGobo();
  return *this;
}

CPrxClipRange CPrxClipSlot::GetItemRange(unsigned index) const {
  return index < m_ranges.size() ? m_ranges[index] : CPrxClipRange();
}

std::vector<CDmxRange> CPrxClipSlot::GetDmxRanges() const {
  std::vector<CDmxRange> ranges;
  for (const CPrxClipRange& range : m_ranges) ranges.push_back(range.GetDmxRange());
  return ranges;
}

void CPrxClipSlot::SetCommands(CCmdMacro& macro, const CCmdItem& address) const {
  SetCommands(macro, address, m_part);
}

void CPrxClipSlot::SetCommands(CCmdMacro& macro, const CCmdItem& address, TPart part) const {
  SetCommands(macro, address, part, std::stop_token());
}

void CPrxClipSlot::SetCommands(CCmdMacro& macro, const CCmdItem& address, TPart part,
                               const std::stop_token& stop) const {
  // The test is on the target's kind, not on m_part: a gobo slot's snapshot sent with kind Prism
  // leaves its gobo out. Without a linked gobo nothing is sent.
  if (part == part::Gobo && m_gobo) AppendCommand(macro, address, cmd::ccSetGobo, CArg(m_gobo->GetTag()));
  // A facet of 1 sends nothing, so the slot keeps the facet it was created with.
  if (part == part::Prism && m_facet != 1) AppendCommand(macro, address, cmd::ccSetFacet, CArg(m_facet));
  // Colours are appended in snapshot order, and this loop does not look at `stop`; only the ranges
  // below can be cut short.
  if (part == part::ColourFix)
    for (const CPrxClipSlotColour& colour : m_colours)
      AppendCommand(macro, address, cmd::ccAddColour, CArg(colour.GetColour()), CArg(colour.GetLabel()));
  // The type travels in the adding command; offset, minimum and maximum follow from the range
  // snapshot.
  AppendChildren(macro, address, cmd::ccAddRange, m_ranges, RangeRecepient(address.GetRecepient()),
                 [](const CPrxClipRange& range) { return CArg(static_cast<unsigned>(range.GetType())); }, stop);
}

void CPrxClipSlot::SetCommandsModel(CCmdMacro& macro, int manufacturer, int model, int part, int slot) const {
  SetCommands(macro, ClipAddress(rcp::PersModelSlot, {manufacturer, model, part, slot}));
}

void CPrxClipSlot::SetCommandsModelSub(CCmdMacro& macro, int manufacturer, int model, int sub, int part,
                                       int slot) const {
  SetCommands(macro, ClipAddress(rcp::PersModelSubSlot, {manufacturer, model, sub, part, slot}));
}

void CPrxClipSlot::SetCommandsMode(CCmdMacro& macro, int manufacturer, int model, int mode, int part,
                                   int slot) const {
  SetCommands(macro, ClipAddress(rcp::PersModeSlot, {manufacturer, model, mode, part, slot}));
}

// Six numbers here; the range snapshots below add a seventh, their position in the slot.
void CPrxClipSlot::SetCommandsModeSub(CCmdMacro& macro, int manufacturer, int model, int mode, int sub, int part,
                                      int slot) const {
  SetCommands(macro, ClipAddress(rcp::PersModeSubSlot, {manufacturer, model, mode, sub, part, slot}));
}
