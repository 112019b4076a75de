/*
 * Copies a part out of the live proxy and later replays that copy as commands appended to a macro.
 * The assignment fills the snapshot; after that the proxy is not consulted again. The index-path
 * overloads only build an address and end in the SetCommands that takes a stop token, which does
 * the work. The address's recipient decides which recipients the slots and ranges get.
 */
#include "clipboard/PrxClipWheel.h"

#include "clipboard/ClipSnapshot.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"

namespace {

// The recipients of a part's slots and of its own ranges, by the part's own.
struct ChildRecepients {
  TCmdRecepient slot;
  TCmdRecepient range;
};

// Any recipient not listed is treated as a part directly under a model, so a new owner shape needs
// its own case here.
ChildRecepients ChildrenOf(TCmdRecepient wheel) {
  switch (wheel) {
    case rcp::PersModelSubWheel: return {rcp::PersModelSubSlot, rcp::PersModelSubRange};
    case rcp::PersModeWheel: return {rcp::PersModeSlot, rcp::PersModeRange};
    case rcp::PersModeSubWheel: return {rcp::PersModeSubSlot, rcp::PersModeSubRange};
    default: return {rcp::PersModelSlot, rcp::PersModelRange};
  }
}

}  // namespace

CPrxClipWheel& CPrxClipWheel::operator=(const CPrxPersWheel& wheel) {
  TakeAll(m_slots, wheel.GetCountSlot(), [&](unsigned i) { return wheel.GetItemSlot(i); });
  TakeAll(m_ranges, wheel.GetCountRange(), [&](unsigned i) { return wheel.GetItemRange(i); });
  m_label = wheel.GetLabel();
  m_part = wheel.GetPart();
  m_time = wheel.GetTime();
  return *this;
}

CPrxClipSlot CPrxClipWheel::GetItemSlot(unsigned index) const {
  return index < m_slots.size() ? m_slots[index] : CPrxClipSlot();
}

CPrxClipRange CPrxClipWheel::GetItemRange(unsigned index) const {
  return index < m_ranges.size() ? m_ranges[index] : CPrxClipRange();
}

void CPrxClipWheel::SetCommands(CCmdMacro& macro, const CCmdItem& address) const {
  // A default-constructed token has no stop state, so this form is never cut short.
  SetCommands(macro, address, std::stop_token());
}

void CPrxClipWheel::SetCommands(CCmdMacro& macro, const CCmdItem& address, const std::stop_token& stop) const {
  AppendCommand(macro, address, cmd::ccSetTime, CArg(m_time));
  // An empty label adds no command; this relies on the target part being newly created.
  if (!m_label.empty()) AppendCommand(macro, address, cmd::SetLabel, CArg(m_label));
  const ChildRecepients children = ChildrenOf(address.GetRecepient());
  // Without the engine's default range, so that the slot's own ranges count from 0; each slot as a
  // slot of this kind holds it (a file may have given one of them another kind).
  AppendChildren(macro, address, cmd::ccAddSlot, m_slots, children.slot, [](const CPrxClipSlot&) { return CArg(false); },
                 stop, m_part);
  AppendChildren(macro, address, cmd::ccAddRange, m_ranges, children.range,
                 [](const CPrxClipRange& range) { return CArg(static_cast<unsigned>(range.GetType())); }, stop);
}

void CPrxClipWheel::SetCommands(CCmdMacro& macro, int manufacturer, int model, int part) const {
  SetCommands(macro, ClipAddress(rcp::PersModelWheel, {manufacturer, model, part}));
}

// This and the mode form have their own names because both take four indices, which overloading
// could not tell apart.
void CPrxClipWheel::SetCommandsModelSub(CCmdMacro& macro, int manufacturer, int model, int sub, int part) const {
  SetCommands(macro, ClipAddress(rcp::PersModelSubWheel, {manufacturer, model, sub, part}));
}

void CPrxClipWheel::SetCommandsMode(CCmdMacro& macro, int manufacturer, int model, int mode, int part) const {
  // For example, indices 2, 5, 1, 0 give the path {2, 5, 1, 0}, and the recipient makes the
  // children PersModeSlot and PersModeRange.
  SetCommands(macro, ClipAddress(rcp::PersModeWheel, {manufacturer, model, mode, part}));
}

void CPrxClipWheel::SetCommands(CCmdMacro& macro, int manufacturer, int model, int mode, int sub, int part) const {
  SetCommands(macro, ClipAddress(rcp::PersModeSubWheel, {manufacturer, model, mode, sub, part}));
}
