#pragma once
// A copy of one slot of a colour fix, gobo or prism part, with its colours and ranges, that
// appends the commands filling a slot just created empty by the same batch. The gobo is linked,
// not copied: the gobo mirror keeps every gobo as long as the proxy root, which owns the clipboard.
#include <stop_token>
#include <vector>

#include "clipboard/PrxClipRange.h"
#include "clipboard/PrxClipSlotColour.h"
#include "core/Attribute.h"
#include "proxy/ClipPaste.h"

class CCmdItem;
class CCmdMacro;
class CPrxGobo;
class CPrxPersSlot;

class CPrxClipSlot : public CClipPasteSlot {
 public:
  CPrxClipSlot& operator=(const CPrxPersSlot& slot);

  const CPrxGobo* GetGobo() const { return m_gobo; }
  // The part kind it came from; kept, never sent.
  TPart GetPart() const { return m_part; }
  unsigned GetFacet() const { return m_facet; }
  unsigned GetCountRange() const { return static_cast<unsigned>(m_ranges.size()); }
  // A fresh range snapshot at or beyond the count.
  CPrxClipRange GetItemRange(unsigned index) const;
  std::vector<CPrxClipRange> GetRanges() const { return m_ranges; }
  // Its ranges as the slot mirror's SetRanges takes them.
  std::vector<CDmxRange> GetDmxRanges() const;

  // Each names the new slot by its part's path, ending with the slot's position in its part. The
  // slot must have been created without the engine's default range: range positions count from 0.
  void SetCommandsModel(CCmdMacro& macro, int manufacturer, int model, int part, int slot) const;
  void SetCommandsModelSub(CCmdMacro& macro, int manufacturer, int model, int sub, int part, int slot) const;
  void SetCommandsMode(CCmdMacro& macro, int manufacturer, int model, int mode, int part, int slot) const;
  void SetCommandsModeSub(CCmdMacro& macro, int manufacturer, int model, int mode, int sub, int part, int slot) const;
  // The same for a slot whose recipient (9, 11, 14 or 18) and path `address` already holds, in a
  // part of its own kind, or of kind `part`; then ending early once `stop` is asked.
  void SetCommands(CCmdMacro& macro, const CCmdItem& address) const override;
  void SetCommands(CCmdMacro& macro, const CCmdItem& address, TPart part) const override;
  void SetCommands(CCmdMacro& macro, const CCmdItem& address, TPart part, const std::stop_token& stop) const;

 private:
  std::vector<CPrxClipRange> m_ranges;
  std::vector<CPrxClipSlotColour> m_colours;
  unsigned m_facet = 1;
  TPart m_part = part::Position;
  const CPrxGobo* m_gobo = nullptr;
};
