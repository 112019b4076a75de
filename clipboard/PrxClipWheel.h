#pragma once
// A copy of one part with its slots, its own ranges, kind, label and time, that appends the
// commands filling a part just created empty by the same batch, under any of its four owner shapes.
#include <stop_token>
#include <string>
#include <vector>

#include "clipboard/PrxClipRange.h"
#include "clipboard/PrxClipSlot.h"
#include "core/Attribute.h"
#include "personality/BasePersonalityWheel.h"
#include "proxy/ClipPaste.h"

class CCmdItem;
class CCmdMacro;
class CPrxPersWheel;

class CPrxClipWheel : public CClipPasteWheel {
 public:
  CPrxClipWheel& operator=(const CPrxPersWheel& wheel);

  unsigned GetCountSlot() const { return static_cast<unsigned>(m_slots.size()); }
  unsigned GetCountRange() const { return static_cast<unsigned>(m_ranges.size()); }
  // Fresh snapshots at or beyond the count.
  CPrxClipSlot GetItemSlot(unsigned index) const;
  CPrxClipRange GetItemRange(unsigned index) const;
  // What the paste's creating ccAddWheel carries.
  TPart GetPart() const override { return m_part; }
  std::string GetLabel() const { return m_label; }
  float GetTime() const { return m_time; }

  // Each names the new part by its owner's path, ending with the part's position among its
  // owner's parts: a part of a model, of a model's sub, of a mode, of a mode's sub.
  void SetCommands(CCmdMacro& macro, int manufacturer, int model, int part) const;
  void SetCommandsModelSub(CCmdMacro& macro, int manufacturer, int model, int sub, int part) const;
  void SetCommandsMode(CCmdMacro& macro, int manufacturer, int model, int mode, int part) const;
  void SetCommands(CCmdMacro& macro, int manufacturer, int model, int mode, int sub, int part) const;
  // The same for a part whose recipient (8, 10, 13 or 17) and path `address` already holds; then
  // ending early once `stop` is asked.
  void SetCommands(CCmdMacro& macro, const CCmdItem& address) const override;
  void SetCommands(CCmdMacro& macro, const CCmdItem& address, const std::stop_token& stop) const;

 private:
  std::vector<CPrxClipSlot> m_slots;
  std::vector<CPrxClipRange> m_ranges;
  TPart m_part = part::Position;
  std::string m_label;
  float m_time = CBasePersonalityWheel::c_default_time;
};
