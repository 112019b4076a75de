#pragma once
// The mirror of a part (wheel) of a model, a mode or a sub: its kind, label and time, its slots and
// part-level ranges, and the DMX channel offsets they use.
#include <memory>
#include <string>
#include <vector>

#include "core/CmdItem.h"
#include "core/Subject.h"
#include "personality/BasePersonalityWheel.h"
#include "proxy/ChannelOffsets.h"
#include "proxy/ClipPaste.h"
#include "proxy/MirrorList.h"

class CCmdMacro;
class CPrxGoboManager;
class CPrxPersMode;
class CPrxPersModel;
class CPrxPersRange;
class CPrxPersSlot;
class CPrxPersSlotColour;
class CDmxRange;
class CPrxPersSub;
class CObserver;
namespace content {
class CReader;
}
template <typename T>
class CSubjectList;

class CPrxPersWheel : public CSubject, public CBasePersonalityWheel {
 public:
  // A model-level part (recipient 8).
  CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersModel* model);
  // A part of a mode (10).
  CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersMode* mode);
  // A part of a model-level sub (13).
  CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersModel* model, CPrxPersSub* sub);
  // A part of a sub of a mode (17).
  CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersMode* mode, CPrxPersSub* sub);
  // Deletes its slots, then its ranges, each from the last to the first.
  ~CPrxPersWheel() override;

  // Marks its digest stale once and passes the mark to its owner.
  void InvalidateDigest() override;
  // Kind, label, time, then its slots' and its ranges' digests, as the engine's part.
  CDigest CalculateDigest() const override;

  unsigned int GetCountRange(TRangeType type) const override;
  // A slot with a shake range, else a part-level one.
  bool GetSupportsShake() const override;
  // A slot with a clockwise or anticlockwise range, else a part-level range of those types or of
  // the unnamed type 15 (which the engine's own test leaves out).
  bool GetSupportsRotation() const override;

  CPrxPersModel* GetModel() const { return m_model; }
  CPrxPersMode* GetMode() const { return m_mode; }
  CPrxPersSub* GetSub() const { return m_sub; }
  TCmdRecepient GetRecepient() const { return m_recepient; }
  unsigned GetCountSlot() const { return static_cast<unsigned>(m_slots.size()); }
  unsigned GetCountRange() const { return static_cast<unsigned>(m_ranges.size()); }
  CPrxPersSlot* GetItemSlot(unsigned index) const;
  CPrxPersRange* GetItemRange(unsigned index) const;
  int IndexOf(const CPrxPersSlot* slot) const;
  int IndexOf(const CPrxPersRange* range) const;
  // Where the engine holds a slot or part-level range of it now, which commands address; -1 while
  // its removal is on its way.
  int IndexInEngine(const CPrxPersSlot* slot) const;
  int IndexInEngine(const CPrxPersRange* range) const;
  // Whether it must stay: something observes it or anything below it, or a change of its slots or
  // ranges is on its way.
  bool HeldOrChanging() const;
  // Its position in its owner (sub, else mode, else model); -1 without one.
  int GetIndex() const;

  // The channel offsets of its ranges, part-level and in slots, ascending; valid until the next
  // change of its ranges or slots.
  const TOffsets& GetOffsets();
  // The highest offset + 1; 1 without any offset, where the engine's own count is 0.
  unsigned GetCountChannel();
  bool IsOffsetUsed(unsigned offset);
  // The caption of the DMX channel at an offset.
  std::string GetStringParts(unsigned offset) const;

  // Its slots, or the ranges of every slot (slot by slot) followed by its part-level ranges, added
  // to a subject list with the observer attached (proxy/SubjectList.h: nothing past the maximum).
  void SubjectListAddSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list) const;
  void SubjectListAddRange(CObserver* observer, CSubjectList<CPrxPersRange>* list) const;
  // Empty the list, detaching the observer, then add a part's slots or ranges; none without part.
  static void SubjectListBuildSlot(CObserver* observer, CSubjectList<CPrxPersSlot>* list, const CPrxPersWheel* wheel);
  static void SubjectListBuildRange(CObserver* observer, CSubjectList<CPrxPersRange>* list,
                                    const CPrxPersWheel* wheel);

  // Fills the owner's path and its own position; returns the level of its slots and ranges.
  int SetIndex(CCmdItem& item) const;
  void Send(const CCmdMacro& macro);
  // Items for the part itself and, by the slot or range level, for its slots and ranges.
  void Receive(const CCmdItem& item);
  // Fills a mirror just made, holding nothing yet, from the records of a content answer
  // (core/ContentRecords.h); false when they end early.
  bool TakeContent(content::CReader& reader);
  // Undo items that fill the part again after it has been re-created at its place.
  void AddUndos(CCmdMacro& macro) const;
  // Make a child list as long as the engine's (removing and inserting where the serial of the
  // count answer names, else at the back) and ask each child for its digest in `requests`.
  void SetCountSlot(unsigned count, CCmdMacro& requests, const CCmdItem& answer = CCmdItem());
  void SetCountRange(unsigned count, CCmdMacro& requests, const CCmdItem& answer = CCmdItem());
  void InvalidateCountChannel();

  // Edits: each one batch through the owner; the cache changes only on the engine's answers.
  // Label and time are sent only when they change (a NaN time always differs).
  void SetLabel(const std::string& label);
  void SetTime(float seconds);
  // Part-level ranges of these types, appended; undoable.
  void Add(const std::vector<TRangeType>& types);
  // Part-level ranges as given, appended in order: one undoable batch.
  void Add(const CDmxRange& range) { Add(std::vector<CDmxRange>{range}); }
  void Add(const std::vector<CDmxRange>& ranges);
  // Lists of its own part-level ranges or slots: taken in ascending position order, nulls, repeats
  // and others' children left out; undo puts each back at its place with its content.
  void Remove(const std::vector<CPrxPersRange*>& ranges);
  void Remove(const std::vector<CPrxPersSlot*>& slots);
  void Move(const CPrxPersRange* range, int distance);
  void Move(const CPrxPersSlot* slot, int distance);
  void Flip(const std::vector<CPrxPersRange*>& ranges);
  void ClearRanges();
  void ClearSlots();
  // Every part-level range (or every slot's range) to one offset; undo gives each its own back.
  void SetOffsetAllRanges(unsigned offset);
  void SetOffsetAllSlots(unsigned offset);
  // A new slot at a position (-1 appends): with its default content, or empty; or with a first
  // range of this minimum and maximum.
  void AddSlot(bool with_content, int position);
  void AddSlot(unsigned min, unsigned max, int position);
  // Copied slots, appended in list order, or one copied part-level range: one undoable batch.
  void AddSlot(const CClipPasteSlot& slot) { AddSlot(std::vector<const CClipPasteSlot*>{&slot}); }
  void AddSlot(const std::vector<const CClipPasteSlot*>& slots);
  template <typename Snapshot>
  void AddSlot(const std::vector<Snapshot>& slots) {
    AddSlot(ClipPasteList<CClipPasteSlot>(slots));
  }
  void AddRange(const CClipPasteRange& range);
  // The same at a position the caller has counted.
  void AddRange(const CClipPasteRange& range, unsigned position);
  // Several, in order, after the ranges there are, as one undoable batch. Those the part would
  // refuse (most types once per part) are left out and logged; returns their types. Nothing is
  // sent, and so nothing recorded for undo, when every one is left out.
  std::vector<TRangeType> AddRange(const std::vector<const CClipPasteRange*>& ranges);
  template <typename Snapshot>
  std::vector<TRangeType> AddRange(const std::vector<Snapshot>& ranges) {
    return AddRange(ClipPasteList<CClipPasteRange>(ranges));
  }
  // Ranges or colours of its slots, of any of its slots, in one batch.
  void RemoveInSlots(const std::vector<CPrxPersRange*>& ranges);
  void RemoveInSlots(const std::vector<CPrxPersSlotColour*>& colours);

 private:
  void ReleaseOwned() override;
  CPrxPersWheel(CPrxGoboManager* gobos, CPrxPersModel* model, CPrxPersMode* mode, CPrxPersSub* sub,
                TCmdRecepient recepient, TCmdRecepient slot, TCmdRecepient range);
  // Its sub, else its mode, else its model.
  CPrxPersSub* Owner() const;
  // A new slot or range mirror of this part, as its lists grow or its content fills them.
  std::unique_ptr<CPrxPersSlot> NewSlot();
  std::unique_ptr<CPrxPersRange> NewRange();
  void Process(const CCmdItem& item);
  void CalculateCountChannel();
  CCmdItem Address(TCmdCommand command) const;
  // The address of a slot or part-level range of it at a position.
  CCmdItem ChildAddress(TCmdRecepient recepient, unsigned position) const;
  // The level of its slots' and ranges' positions.
  int ChildLevel() const;
  // A batch of one item to itself with one value, to which the caller adds the undo items.
  CCmdMacro OneItem(TCmdCommand command, const CArg& value) const;
  // The batch that adds a slot at a position, undone by removing it again.
  void SendAddSlot(const CCmdItem& add, int position);
  // The batch that appends part-level ranges, each given by type or whole.
  void SendAddRanges(const std::vector<CArg>& ranges);
  // The place of the first of `n` ranges or slots appended now: past those of creations still on
  // their way, which the count answers do not show yet.
  unsigned NextRanges(unsigned n);
  unsigned NextSlots(unsigned n);
  // Sends a batch that appends ranges or slots, ended by the count request whose answer shows
  // every one sent so far (a creation the engine refused included).
  void SendRangeCreation(CCmdMacro& macro);
  void SendSlotCreation(CCmdMacro& macro);
  // A move of a child by a distance; undone by the opposite move from where it lands.
  void SendMove(TCmdCommand command, int position, int distance);
  // The first part-level range at an offset; null when none.
  const CPrxPersRange* RangeAt(unsigned offset) const;

  std::vector<std::unique_ptr<CPrxPersSlot>> m_slots;
  std::vector<std::unique_ptr<CPrxPersRange>> m_ranges;
  CCreationsInFlight m_ranges_in_flight;
  CCreationsInFlight m_slots_in_flight;
  CListInFlight<CPrxPersSlot> m_slots_places;
  CListInFlight<CPrxPersRange> m_ranges_places;
  TOffsets m_offsets;
  CPrxGoboManager* m_gobos;
  CPrxPersModel* m_model;
  CPrxPersMode* m_mode;
  CPrxPersSub* m_sub;
  TCmdRecepient m_recepient;
  TCmdRecepient m_recepient_slot;
  TCmdRecepient m_recepient_range;
  bool m_count_stale = true;
  unsigned m_count_channel = 0;
};

// Orders of the children of slots by their position in their slot, for removals that take the
// highest position first and re-insert from the lowest up.
bool SortColoursOnIndexDescending(const CPrxPersSlotColour* a, const CPrxPersSlotColour* b);
bool SortRangesOnIndexDescending(const CPrxPersRange* a, const CPrxPersRange* b);
bool SortRangesOnIndexAscending(const CPrxPersRange* a, const CPrxPersRange* b);
