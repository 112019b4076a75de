#pragma once
// The editor of a gobo or prism part: its slots, each slot's gobo or facets and its first range of
// five types, and the part's own ranges, in one grid; beside it the range types the part may still
// take, below it the channel diagram. Every edit goes through a mirror's setter; the grids change
// only when the mirrors notify.
#include <string>
#include <vector>

#include "screens/AreaPartSlots.h"

class CDialogGobo;
class CDialogPrism;
class CPrxGoboManager;

class CAreaPartSlotted : public CAreaPartSlots {
 public:
  static constexpr unsigned int c_columns = 7;
  // This editor's own button, then those of every slot editor under their numbers.
  enum TButton : unsigned {
    BUTTON_CLEAR = SLOTS_COUNT,
    BUTTON_COUNT,
    BUTTON_ADD = SHARED_ADD, BUTTON_REMOVE = SHARED_REMOVE, BUTTON_CHANGE = SHARED_CHANGE, BUTTON_FLIP = SHARED_FLIP,
    BUTTON_CLOSE = SHARED_CLOSE, BUTTON_UP = SHARED_UP, BUTTON_DOWN = SHARED_DOWN,
    BUTTON_ADD_SLOT = SLOTS_ADD_SLOT, BUTTON_REMOVE_SLOT = SLOTS_REMOVE_SLOT,
  };

  CAreaPartSlotted(CArea2* parent, CProxyBuilder* builder);

  // Repeats the look-ups of the proxy root's mirrors that the constructor makes.
  void InitializeManager();
  CPrxPersWheel* GetWheel() const { return m_part; }
  CAreaButtonSoft* GetButton(TButton button) const { return m_buttons[button]; }
  CAreaGrid* GetSlotGrid() const { return m_grid_main; }
  CDialogGobo* GetGoboDialog() const { return m_dialog_gobo; }
  CDialogPrism* GetPrismDialog() const { return m_dialog_prism; }
  // The range type a range column stands for; rtUnknown for columns 0 and 1.
  static TRangeType ColumnType(unsigned int column);

  void RefreshAvailable() override;
  void UpdateControls() override;
  void UpdateObserverOptions() override;

 protected:
  void OnResize() override;
  void OnUserEvent(int code, bool& handled) override;
  CAreaButtonSoft* KeyButton(int key, bool down) const override;
  void OnButton(CArea2* area) override;

  const char* MainCaption(unsigned int column) const override;
  void SlotCell(CPrxPersSlot* slot, unsigned int column, unsigned int row, std::string& text,
                std::vector<COrlamoImage>& icons) override;
  unsigned int ChannelColumn() const override { return 1; }
  unsigned int RangeColumn() const override { return 2; }
  bool MovesRangeBesideSlots() const override { return true; }
  void SelectFromGrid() override;
  // The dialog that edits the selected cell: picture, channel or range.
  void Change() override;
  void OnCloseOther(CArea2* popup, TModalResult result, const CRect& rect) override;
  void ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect) override;

 private:
  // The first entry of the slot selection when it belongs to the shown wheel.
  CPrxPersSlot* FirstOwnSlot() const;
  void Copy();
  void Paste();

  CPrxGoboManager* m_gobos = nullptr;
  CDialogGobo* m_dialog_gobo = nullptr;
  CDialogPrism* m_dialog_prism = nullptr;
};
