#pragma once
// The mirror of a slot of a part: colours, a gobo or a prism, with the slot's own ranges. It follows
// the engine's slot by notifications, answers and count answers; its edits are batches sent through
// its part, all undoable.
#include <memory>
#include <string>
#include <vector>

#include "core/Arg.h"
#include "core/Attribute.h"
#include "core/CmdCommand.h"
#include "core/Colour.h"
#include "core/DmxRange.h"
#include "core/RangeType.h"
#include "core/Subject.h"
#include "proxy/ChannelOffsets.h"
#include "proxy/MirrorList.h"

namespace content {
class CReader;
}
class CCmdItem;
class CCmdMacro;
class CPrxGobo;
class CPrxGoboManager;
class CPrxPersRange;
class CPrxPersSlotColour;
class CPrxPersWheel;

class CPrxPersSlot : public CSubject {
 public:
  // `recepient` is the engine slot's (9, 11, 14 or 18); its ranges and colours take the matching
  // child recipients.
  CPrxPersSlot(CPrxGoboManager* gobos, CPrxPersWheel* wheel, TPart part, TCmdRecepient recepient);
  // Deletes its colours, then its ranges, each from the last to the first.
  ~CPrxPersSlot() override;

  // Facet, part kind, gobo tag, then the colours' and the ranges' digests, as the engine's slot.
  CDigest CalculateDigest() const override;
  // Marks its digest stale once and passes the mark to its part.
  void InvalidateDigest() override;

  TPart GetPart() const { return m_part; }
  unsigned GetFacet() const { return m_facet; }
  CPrxGobo* GetGobo() const { return m_gobo; }
  CPrxPersWheel* GetWheel() const { return m_wheel; }
  TCmdRecepient GetRecepient() const { return m_recepient; }
  unsigned GetCountColour() const { return static_cast<unsigned>(m_colours.size()); }
  unsigned GetCountRange() const { return static_cast<unsigned>(m_ranges.size()); }
  // The colour at a position; the default colour out of range.
  CColour8 GetColour(unsigned index) const;
  CPrxPersSlotColour* GetItemColour(unsigned index) const;
  CPrxPersRange* GetItemRange(unsigned index) const;
  // The n-th (from 0) range of a type; null when there are fewer.
  CPrxPersRange* GetItemRange(TRangeType type, unsigned n) const;
  // Its ranges of a type.
  unsigned GetCount(TRangeType type) const;
  int IndexOf(const CPrxPersRange* range) const;
  int IndexOf(const CPrxPersSlotColour* colour) const;
  // Where the engine holds one of its ranges now; -1 while its removal is on its way.
  int IndexInEngine(const CPrxPersRange* range) const;
  // Whether it must stay: something observes it or one of its ranges or colours, or a removal of
  // its ranges is on its way.
  bool HeldOrChanging() const;
  // Its position in its part; -1 without part.
  int GetIndex() const;
  // The positions of those of the given ranges or colours that are its own, ascending and each once.
  std::vector<int> PositionsOf(const std::vector<CPrxPersRange*>& ranges) const;
  std::vector<int> PositionsOf(const std::vector<CPrxPersSlotColour*>& colours) const;
  // What a grid cell shows of it: a gobo's tag, a prism's facets, the colours of a colour slot
  // (the first four); an empty colour otherwise.
  CArg GetArgument() const;

  // The distinct offsets of its ranges, ascending, recalculated when stale; valid until the next
  // change of its ranges.
  const TOffsets& GetOffsets();
  void InvalidateOffsets();
  // Appends its ranges' offsets, untidied, keeping no list of its own: a model's thousands of
  // slots would each hold a heap block for one or two numbers.
  void GatherOffsets(TOffsets& gathered) const;

  // The part's path and its own position; returns the level of its ranges and colours.
  int SetIndex(CCmdItem& item) const;
  // An item to the slot itself: its recipient and path.
  CCmdItem Address(TCmdCommand command) const;
  void Send(const CCmdMacro& macro);
  // Items for the slot itself and, by the child level, for its ranges and colours.
  void Receive(const CCmdItem& item);
  // Fills a mirror just made, holding nothing yet, from the records of a content answer
  // (core/ContentRecords.h); false when they end early.
  bool TakeContent(content::CReader& reader);
  // Make the colour or range list as long as the engine's (shrinking from the back) and ask each
  // child for its digest in `requests`.
  void SetCountItem(unsigned count, CCmdMacro& requests);
  // A count answer's serial names where ranges went or came.
  void SetCountRange(unsigned count, CCmdMacro& requests, const CCmdItem& answer);

  // Edits. Each is one batch through the part and one step of the undo history.
  void AddColour(const CColour8& colour, const std::string& label);
  void AddRange(const CDmxRange& range);
  // Sent only when the facet changes.
  void SetFacet(unsigned facet);
  // Sent for any gobo but none, even the current one.
  void SetGobo(const CPrxGobo* gobo);
  // Replaces its ranges by these (pasted ones): each takes the offset of the slot's first range
  // when it has one, else its own.
  void SetRanges(const std::vector<CDmxRange>& ranges);
  void RemoveRange(unsigned index);
  // Appends to a batch the removal of those of the ranges that are its own, each re-created at
  // its place on undo.
  void AddRemoval(const std::vector<CPrxPersRange*>& ranges, CCmdMacro& macro);
  void RemoveColour(unsigned index);
  void SplitColour();
  // Undo items that fill a slot re-created empty at its place: gobo, facet, colours, ranges.
  void AddUndos(CCmdMacro& macro) const;

 private:
  void ReleaseOwned() override;
  void Process(const CCmdItem& item);
  void CalculateOffsets();
  // The level of its children's positions.
  int ChildLevel() const;
  // A new colour or range mirror of this slot, as its lists grow or its content fills them.
  std::unique_ptr<CPrxPersSlotColour> NewColour();
  std::unique_ptr<CPrxPersRange> NewRange();

  CPrxGoboManager* m_gobos;
  CPrxPersWheel* m_wheel;
  std::vector<std::unique_ptr<CPrxPersRange>> m_ranges;
  CListInFlight<CPrxPersRange> m_ranges_places;
  CCreationsInFlight m_ranges_in_flight;
  std::vector<std::unique_ptr<CPrxPersSlotColour>> m_colours;
  unsigned m_facet = 1;
  TPart m_part;
  CPrxGobo* m_gobo = nullptr;
  TCmdRecepient m_recepient;
  TCmdRecepient m_recepient_range;
  TCmdRecepient m_recepient_colour;
  TOffsets m_offsets;
  bool m_offsets_stale = true;
};
