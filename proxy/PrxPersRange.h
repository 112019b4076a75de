#pragma once
// The mirror of a DMX range of a part or of a slot.
#include "core/CmdCommand.h"
#include "core/RangeType.h"
#include "core/Subject.h"

class CCmdItem;
class CCmdMacro;
class CPrxPersWheel;

// Still missing: following the engine (notifications and answers), slot ranges and its edits;
// until then it holds what a new part-level range mirror holds and drops what it receives.
class CPrxPersRange : public CSubject {
 public:
  CPrxPersRange(CPrxPersWheel* wheel, TCmdRecepient recepient) : m_wheel(wheel), m_recepient(recepient) {}

  // Offset, minimum, maximum, type, as the engine's range.
  CDigest CalculateDigest() const override;
  // Marks its digest stale once and passes the mark to its part.
  void InvalidateDigest() override;

  unsigned GetOffset() const { return m_offset; }
  unsigned GetMin() const { return m_min; }
  unsigned GetMax() const { return m_max; }
  TRangeType GetType() const { return m_type; }
  TCmdRecepient GetRecepient() const { return m_recepient; }

  void Receive(const CCmdItem&) {}
  // Offset, minimum and maximum for a re-created range.
  void AddUndos(CCmdMacro&) const {}

 private:
  CPrxPersWheel* m_wheel;
  TCmdRecepient m_recepient;
  unsigned m_offset = 0;
  unsigned m_min = 0;
  unsigned m_max = 255;
  TRangeType m_type = rtControl;
};
