#pragma once
// A copy of one DMX range, of a part or of a slot, that appends the commands giving a range just
// created by the same batch this one's offset, minimum and maximum.
#include <stop_token>

#include "core/DmxRange.h"
#include "core/RangeType.h"
#include "proxy/ClipPaste.h"

class CCmdItem;
class CCmdMacro;
class CPrxPersRange;

class CPrxClipRange : public CClipPasteRange {
 public:
  CPrxClipRange& operator=(const CPrxPersRange& range);

  unsigned GetOffset() const { return m_offset; }
  unsigned char GetMin() const { return m_min; }
  unsigned char GetMax() const { return m_max; }
  TRangeType GetType() const override { return m_type; }
  // The same range as the slot mirror's SetRanges takes it.
  CDmxRange GetDmxRange() const { return CDmxRange(m_type, m_offset, m_min, m_max); }

  // Each names the new range by its owner's path, ending with the range's position in its part or
  // slot. Minimum and maximum are always sent: a new range does not start at 0 and 255 for every
  // type and part kind.
  void SetCommandsModel(CCmdMacro& macro, int manufacturer, int model, int part, int range) const;
  void SetCommandsModelSub(CCmdMacro& macro, int manufacturer, int model, int sub, int part, int range) const;
  void SetCommandsMode(CCmdMacro& macro, int manufacturer, int model, int mode, int part, int range) const;
  void SetCommandsModeSub(CCmdMacro& macro, int manufacturer, int model, int mode, int sub, int part, int range) const;
  void SetCommandsModelSlot(CCmdMacro& macro, int manufacturer, int model, int part, int slot, int range) const;
  void SetCommandsModelSubSlot(CCmdMacro& macro, int manufacturer, int model, int sub, int part, int slot,
                               int range) const;
  void SetCommandsModeSlot(CCmdMacro& macro, int manufacturer, int model, int mode, int part, int slot,
                           int range) const;
  void SetCommandsModeSubSlot(CCmdMacro& macro, int manufacturer, int model, int mode, int sub, int part, int slot,
                              int range) const;
  // The same for a range whose recipient and path `address` already holds; it holds nothing a
  // stopped build would leave out.
  void SetCommands(CCmdMacro& macro, const CCmdItem& address) const override;
  void SetCommands(CCmdMacro& macro, const CCmdItem& address, const std::stop_token&) const {
    SetCommands(macro, address);
  }

 private:
  unsigned m_offset = 0;
  unsigned char m_min = 0;
  unsigned char m_max = 255;
  TRangeType m_type = rtControl;
};
