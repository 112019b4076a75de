#pragma once
// The editor of a colour fix part: its slots (up to four colours each, the channel and the On range
// of each slot) and the ranges of the part itself (Scroll, Random and the Function types). The
// slots grid lists the slots first and the part's own ranges after them; its selection rectangle
// decides the slot and range selections. Every edit goes through a mirror's setter.
#include <string>
#include <vector>

#include "screens/AreaPartSlots.h"

class CDialogProgrammerColour;

class CAreaPartColour : public CAreaPartSlots {
 public:
  // This editor's own buttons, then those of every slot editor under their numbers.
  enum TButton : unsigned {
    BUTTON_REMOVE_COLOUR = SLOTS_COUNT,
    BUTTON_SPLIT_COLOUR,
    BUTTON_COUNT,
    BUTTON_ADD = SHARED_ADD, BUTTON_REMOVE = SHARED_REMOVE, BUTTON_CHANGE = SHARED_CHANGE, BUTTON_FLIP = SHARED_FLIP,
    BUTTON_CLOSE = SHARED_CLOSE, BUTTON_UP = SHARED_UP, BUTTON_DOWN = SHARED_DOWN,
    BUTTON_ADD_SLOT = SLOTS_ADD_SLOT, BUTTON_REMOVE_SLOT = SLOTS_REMOVE_SLOT,
  };
  // Columns of the slots grid: four colours, the channel, the range.
  static constexpr unsigned int c_colours = 4;
  static constexpr unsigned int c_column_channel = 4;
  static constexpr unsigned int c_column_range = 5;

  CAreaPartColour(CArea2* parent, CProxyBuilder* builder);

  CAreaButtonSoft* GetButton(TButton button) const { return m_buttons[button]; }
  CAreaGrid* GetSlotsGrid() const { return m_grid_main; }
  CDialogProgrammerColour* GetColourDialog() const { return m_dialog_colour; }

  void RefreshAvailable() override;
  void UpdateControls() override;
  void UpdateObserverOptions() override;

 protected:
  void OnKeyDown(int key, bool& handled) override;
  void OnKeyUp(int key, bool& handled) override;
  void OnResize() override;
  void OnUserEvent(int code, bool& handled) override;

  const char* MainCaption(unsigned int column) const override;
  void SlotCell(CPrxPersSlot* slot, unsigned int column, unsigned int row, std::string& text,
                std::vector<COrlamoImage>& icons) override;
  unsigned int ChannelColumn() const override { return c_column_channel; }
  unsigned int RangeColumn() const override { return c_column_range; }
  // The selections rebuilt from the slots grid's rectangle.
  void SelectFromGrid() override;
  void OnButton(CArea2* area) override;
  // The cell editor of the rectangle's top-left cell.
  void Change() override;
  void ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect) override;
  void OnCloseOther(CArea2* popup, TModalResult result, const CRect& rect) override;
  CAreaButtonSoft* KeyButton(int key, bool down) const override;

 private:
  void ApplyColour(const CColour8& colour, const std::string& label, const CRect& rect);
  void Copy(bool cut);
  void Paste();

  CDialogProgrammerColour* m_dialog_colour = nullptr;
};
