/*
 * Copies a DMX range from its mirror and sends its offset, minimum and maximum to a newly created
 * range. The methods named after an owner only build the path and pick the matching recipient; the
 * commands themselves come from the one SetCommands that takes an address. The type is not among
 * them, because the slot snapshot passes it in the command that adds the range.
 */
#include "clipboard/PrxClipRange.h"

#include "clipboard/ClipSnapshot.h"
#include "proxy/PrxPersRange.h"

CPrxClipRange& CPrxClipRange::operator=(const CPrxPersRange& range) {
  m_offset = range.GetOffset();
  // The limits are held in one byte each: a value above 255 would wrap, 256 becoming 0.
  m_min = static_cast<unsigned char>(range.GetMin());
  m_max = static_cast<unsigned char>(range.GetMax());
  m_type = range.GetType();
  return *this;
}

void CPrxClipRange::SetCommands(CCmdMacro& macro, const CCmdItem& address) const {
  AppendCommand(macro, address, cmd::ccSetOffset, CArg(m_offset));
  // Widened back to unsigned so that the argument is passed as a number and not as a character
  // type.
  AppendCommand(macro, address, cmd::ccSetMin, CArg(static_cast<unsigned>(m_min)));
  AppendCommand(macro, address, cmd::ccSetMax, CArg(static_cast<unsigned>(m_max)));
}

// The shortest path, four numbers: (2, 5, 1, 0) is range 0 of part 1 in model 5 of manufacturer 2.
void CPrxClipRange::SetCommandsModel(CCmdMacro& macro, int manufacturer, int model, int part, int range) const {
  SetCommands(macro, ClipAddress(rcp::PersModelRange, {manufacturer, model, part, range}));
}

void CPrxClipRange::SetCommandsModelSub(CCmdMacro& macro, int manufacturer, int model, int sub, int part,
                                        int range) const {
  SetCommands(macro, ClipAddress(rcp::PersModelSubRange, {manufacturer, model, sub, part, range}));
}

// This path has five numbers, as do those of a model sub's part and a model's slot; only the
// recipient tells whether the third is a mode, a sub or a part. The parameters are all int, so
// swapped arguments still compile.
void CPrxClipRange::SetCommandsMode(CCmdMacro& macro, int manufacturer, int model, int mode, int part,
                                    int range) const {
  SetCommands(macro, ClipAddress(rcp::PersModeRange, {manufacturer, model, mode, part, range}));
}

void CPrxClipRange::SetCommandsModeSub(CCmdMacro& macro, int manufacturer, int model, int mode, int sub, int part,
                                       int range) const {
  SetCommands(macro, ClipAddress(rcp::PersModeSubRange, {manufacturer, model, mode, sub, part, range}));
}

void CPrxClipRange::SetCommandsModelSlot(CCmdMacro& macro, int manufacturer, int model, int part, int slot,
                                         int range) const {
  SetCommands(macro, ClipAddress(rcp::PersModelSlotRange, {manufacturer, model, part, slot, range}));
}

void CPrxClipRange::SetCommandsModelSubSlot(CCmdMacro& macro, int manufacturer, int model, int sub, int part,
                                            int slot, int range) const {
  SetCommands(macro, ClipAddress(rcp::PersModelSubSlotRange, {manufacturer, model, sub, part, slot, range}));
}

void CPrxClipRange::SetCommandsModeSlot(CCmdMacro& macro, int manufacturer, int model, int mode, int part, int slot,
                                        int range) const {
  SetCommands(macro, ClipAddress(rcp::PersModeSlotRange, {manufacturer, model, mode, part, slot, range}));
}

// The longest path, seven numbers, running from the outermost owner inwards: the mode comes before
// its sub, and the part before its slot.
void CPrxClipRange::SetCommandsModeSubSlot(CCmdMacro& macro, int manufacturer, int model, int mode, int sub,
                                           int part, int slot, int range) const {
  SetCommands(macro, ClipAddress(rcp::PersModeSubSlotRange, {manufacturer, model, mode, sub, part, slot, range}));
}
