#pragma once
// What the range editors of a part share: the grid of the part's ranges beside the grid of range
// types that may be added, the Flip, Up and Down buttons acting on the range selection, and the
// four Add buttons of the plain part editor.
#include <string>
#include <vector>

#include "screens/AreaGridSmart.h"
#include "screens/AreaPartEditor.h"

class CAreaPartBase : public CAreaPartEditor {
 public:
  enum TButton : unsigned {
    BUTTON_ADD = SHARED_ADD, BUTTON_REMOVE = SHARED_REMOVE, BUTTON_CHANGE = SHARED_CHANGE,
    BUTTON_FLIP = SHARED_FLIP, BUTTON_CLOSE = SHARED_CLOSE, BUTTON_UP = SHARED_UP, BUTTON_DOWN = SHARED_DOWN,
    BUTTON_ADD_ALL = SHARED_COUNT,
    BUTTON_ADD_RGB,
    BUTTON_ADD_RGBW,
    BUTTON_ADD_CMY,
    BUTTON_DETAIL,
    BUTTON_COUNT,
  };

  // Null for a button this screen does not have (or not at the moment).
  CAreaButtonSoft* GetButton(TButton button) const { return m_buttons[button]; }
  CAreaGridSmart<CPrxPersRange>* GetRangesGrid() const { return m_grid_ranges; }

  void UpdateControls() override;
  void UpdateObserverSelectionRange() override;

  unsigned int OnGetCount(CArea2* grid);
  CPrxPersRange* OnGetItem(CArea2* grid, unsigned int row);
  void OnDoSelection(CArea2* grid, TSelectionAction action);

 protected:
  // Builds the children in drawing order; the four Add buttons of the range editor only with
  // `add_buttons`.
  CAreaPartBase(CArea2* parent, CProxyBuilder* builder, const char* class_name, bool add_buttons);

  void OnResize() override;
  CAreaButtonSoft* KeyButton(int key, bool down) const override;
  void RepaintRange(const CPrxPersRange* range) override;
  const char* MainCaption(unsigned int column) const override;
  bool MainCell(unsigned int column, unsigned int row, std::string& text, bool& highlight,
                std::vector<COrlamoImage>& icons) override;
  void SelectFromGrid() override;
  void OnButton(CArea2* area) override;
  // Change by the ranges grid's selection rectangle.
  void Change() override;
  void ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect) override;
  virtual const char* ChannelCaption() const = 0;

  // The enabling rules every range editor shares, the row counts and the pens.
  void UpdateShared();
  // Whether the column of the rectangle's cells crosses it.
  static bool RectHasColumn(const CRect& rect, int column);
  CPrxPersRange* RangeAt(int row) const;

  CAreaGridSmart<CPrxPersRange>* m_grid_ranges = nullptr;
};
