#pragma once
// What the editors of slotted parts (colour fix, gobo, prism) share: one grid listing the part's
// slots and then its own ranges, the buttons that add, remove and move slots, the series of slots
// added by a long press, and the shared selections narrowed to what belongs to the shown part.
#include <string>
#include <vector>

#include "screens/AreaPartEditor.h"

class CPrxPersSlotColour;
class CPrxSelectionPersSlot;

class CAreaPartSlots : public CAreaPartEditor {
 public:
  // The slot buttons, numbered after the shared ones in each slot editor's list.
  enum TSlotButton : unsigned {
    SLOTS_ADD_SLOT = SHARED_COUNT,
    SLOTS_REMOVE_SLOT,
    SLOTS_COUNT,
  };

  ~CAreaPartSlots() override;

  // The slot or the part's own range a row of the grid shows; null past them.
  CPrxPersSlot* SlotAt(int row) const;
  CPrxPersRange* RangeAt(int row) const;

  void UpdateObserverSelectionSlot();
  void UpdateObserverSlot(CPrxPersSlot* slot, unsigned int code);
  void UpdateObserverSlotColour(CPrxPersSlotColour* colour, unsigned int code);

  void OnChange(CArea2* area) override;
  void OnLongClick(CArea2* area) override;

 protected:
  // `extra`: the editor's own buttons, built between Flip and Close.
  CAreaPartSlots(CArea2* parent, CProxyBuilder* builder, const char* class_name, unsigned int columns,
                 std::initializer_list<TButtonEntry> extra, unsigned int button_count);

  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void UpdateObserverOptions() override;

  std::vector<CSubject*> Watched() const override;
  bool SelectionsReady() const override;
  bool HoldsEntries() const override;
  void RebuildLists() override;
  void ClearLists() override;
  bool UpdateObserverMember(CSubject* subject, unsigned int code) override;
  void RepaintRange(const CPrxPersRange* range) override;
  void RepaintSlot(const CPrxPersSlot* slot);
  bool MainCell(unsigned int column, unsigned int row, std::string& text, bool& highlight,
                std::vector<COrlamoImage>& icons) override;
  // A cell of a slot's row.
  virtual void SlotCell(CPrxPersSlot* slot, unsigned int column, unsigned int row, std::string& text,
                        std::vector<COrlamoImage>& icons) = 0;
  // The columns of the channel and of the limits on a row of the part's own range.
  virtual unsigned int ChannelColumn() const = 0;
  virtual unsigned int RangeColumn() const = 0;
  // Whether Up and Down move the one selected own range while several slots are selected too.
  virtual bool MovesRangeBesideSlots() const { return false; }
  void OnMainGridChanged() override;
  void OnButton(CArea2* area) override;
  void ApplyChannel(unsigned int channel, const CRect& rect) override;
  CAreaButtonSoft* SeriesButton() const override;
  void AddSeries(unsigned int count, unsigned int minimum, unsigned int maximum) override;
  CAreaButtonSoft* KeyButton(int key, bool down) const override;
  // The channel dialog for the row's slot (its first range) or own range; false when neither has one.
  bool OpenChannelFor(const CPrxPersSlot* slot, const CPrxPersRange* range);
  // Lays out the shared controls and the right-hand column: Add Slot, Remove Slot, Up and Down
  // side by side, then `stacked`; returns the main grid's height.
  int LayoutSlots(std::initializer_list<unsigned int> stacked);

  // The live entries of the shared selections that belong to the shown part, in selection order:
  // its slots, the ranges of its slots and its own ranges, or its own ranges only.
  std::vector<CPrxPersSlot*> OwnSlots() const;
  std::vector<CPrxPersRange*> OwnRanges() const;
  std::vector<CPrxPersRange*> OwnPartRanges() const;

  CPrxSelectionPersSlot* m_selection_slot = nullptr;
  std::unique_ptr<CSubjectList<CPrxPersSlot>> m_slots;
  std::unique_ptr<CSubjectList<CPrxPersSlotColour>> m_colours;
};
