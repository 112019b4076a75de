#pragma once
// One band of DMX values on one channel of a part or of a slot: its channel offset, the values it
// covers (min above max is a falling band) and what the fixture does in it.
#include <pugixml.hpp>

#include "core/DmxRange.h"
#include "core/EnginePart.h"

class CPersSlot;
class CPersWheel;

class CPersRange : public CEnginePart {
 public:
  CPersRange(CPersWheel* wheel, TCmdRecepient recepient, const CDmxRange& range);
  CPersRange(CPersSlot* slot, TCmdRecepient recepient, const CDmxRange& range);
  ~CPersRange() override;

  void Receive(const CCmdItem& item) override;
  // Offset, min, max, type.
  CDigest CalculateDigest() const override;

  // The fields of the range without an owner; the offset is kept within 0..511.
  void Initialise(const CDmxRange& range);

  unsigned int GetOffset() const { return m_offset; }
  unsigned char GetMin() const { return m_min; }
  unsigned char GetMax() const { return m_max; }
  TRangeType GetType() const { return m_type; }
  CDmxRange GetDmxRange() const { return CDmxRange(m_type, m_offset, m_min, m_max); }
  CPersWheel* GetWheel() const { return m_wheel; }
  CPersSlot* GetSlot() const { return m_slot; }
  bool GetModified() const { return m_modified; }
  // Setting it tells the owner; clearing it stays here.
  void SetModified(bool modified);
  // Position in the owner's list, -1 without one.
  int GetIndex() const;

  // Clamped to 511. A silent change still tells the owner its channels changed.
  void SetOffset(unsigned int offset, bool silent);
  void SetType(TRangeType type);
  void SetMin(unsigned char min);
  void SetMax(unsigned char max);
  // Swaps min and max.
  void Flip();

  void Notify(unsigned int code);
  void SendDigest();

  // Appends one "range" element to `parent`.
  void Save(pugi::xml_node parent) const;
  // Reads one "range" element: an unknown function keeps the type, the offset is clamped to 511.
  void Load(pugi::xml_node node);

 private:
  // The owner is the wheel or the slot, whichever is given.
  CPersRange(CEnginePart* owner, CPersWheel* wheel, CPersSlot* slot, TCmdRecepient recepient, const CDmxRange& range);
  // Owner's offsets, idle bands and channel count depend on every field of its ranges.
  void InvalidateOwner();
  void MarkModified();

  unsigned int m_offset = 0;
  unsigned char m_min = 0;
  unsigned char m_max = 255;
  TRangeType m_type = rtUnknown;
  CPersWheel* m_wheel = nullptr;
  CPersSlot* m_slot = nullptr;
  bool m_modified = false;
};
