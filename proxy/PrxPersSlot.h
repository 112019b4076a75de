#pragma once
// The mirror of a slot of a part: colours, a gobo or a prism.
#include <set>

#include "core/Attribute.h"
#include "core/CmdCommand.h"
#include "core/RangeType.h"
#include "core/Subject.h"

class CCmdItem;
class CCmdMacro;
class CPrxGoboManager;
class CPrxPersWheel;

// Still missing: following the engine (notifications, answers, its colours and ranges) and its
// edits; until then it holds what a new slot holds and drops what it receives.
class CPrxPersSlot : public CSubject {
 public:
  CPrxPersSlot(CPrxGoboManager* gobos, CPrxPersWheel* wheel, TPart part, TCmdRecepient recepient)
      : m_gobos(gobos), m_wheel(wheel), m_part(part), m_recepient(recepient) {}

  // Facet, part kind, gobo tag, then the colours' and the ranges' digests, as the engine's slot.
  CDigest CalculateDigest() const override;
  // Marks its digest stale once and passes the mark to its part.
  void InvalidateDigest() override;

  TPart GetPart() const { return m_part; }
  unsigned GetFacet() const { return m_facet; }
  TCmdRecepient GetRecepient() const { return m_recepient; }
  // Its ranges of a type.
  unsigned GetCount(TRangeType) const { return 0; }
  // The offsets of its ranges.
  std::set<unsigned> GetOffsets() const { return {}; }

  void Receive(const CCmdItem&) {}
  // What fills a re-created empty slot: nothing while it holds what a new slot holds.
  void AddUndos(CCmdMacro&) const {}

 private:
  CPrxGoboManager* m_gobos;
  CPrxPersWheel* m_wheel;
  TPart m_part;
  TCmdRecepient m_recepient;
  unsigned m_facet = 1;
};
