#pragma once
// CAreaGridSmart<T>: the grid in which the user selects several rows at once, over a list of
// mirror objects of one type. A plain press selects the pressed row and starts a rubber band that
// selects every row between the pressed one and the pointer while the button is held; Ctrl toggles
// the pressed row; Shift selects from the last pressed row to this one. Every gesture becomes a
// request to the owner (an action and the items concerned, read with GetItems during the call);
// the grid never reads or changes a selection itself, and learns the number of items and the item
// of a row only by asking its owner. It never asks for a row outside the owner's list: such rows
// hold no item.
//
// An owner's callback may rebuild the grid's rows or delete the grid: a handler stops as soon as the
// grid is gone.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/AreaGrid.h"
#include "ui/Callback.h"
#include "ui/ToolkitServices.h"

// What the owner does with the item list of a request: clear its selection (the list is not used),
// add the items, make them the selection, or toggle each of them. The grid never sends add.
enum TSelectionAction : int32_t {
  SELECTION_ACTION_CLEAR = 0,
  SELECTION_ACTION_ADD = 1,
  SELECTION_ACTION_SET = 2,
  SELECTION_ACTION_TOGGLE = 3,
};

// A cell with the fraction of its bottom bar, drawn in the cell's text colour.
struct CGridCellFraction {
  CGridCell cell;
  float fraction = 0.0f;
};

template <typename T>
class CAreaGridSmart : public CAreaGrid {
 public:
  // (grid) -> the number of items.
  using TOnGetCount = typename CCallbackOf<unsigned int>::TFunction;
  // (grid, row) -> the item of the row, or null.
  using TOnGetItem = typename CCallbackOf<T*, unsigned int>::TFunction;
  using TOnDoSelection = typename CCallbackOf<void, TSelectionAction>::TFunction;
  // (grid, column, row) -> a cell that also gives the fraction of its bottom bar.
  using TOnGetCellFraction = typename CCallbackOf<CGridCellFraction, unsigned int, unsigned int>::TFunction;

  static constexpr int c_bar_height = 5;

  CAreaGridSmart(CArea2* parent, bool has_scrollbar, bool frame_selected_cells)
      : CAreaGrid(parent, has_scrollbar, frame_selected_cells) {
    SetClassName("CAreaGridSmart");
    // The drag flag enables the rubber band.
    SetDragable(true);
  }

  void SetOnGetCount(TOnGetCount function) { m_on_get_count.Set(std::move(function)); }
  void SetOnGetItem(TOnGetItem function) { m_on_get_item.Set(std::move(function)); }
  void SetOnDoSelection(TOnDoSelection function) { m_on_do_selection.Set(std::move(function)); }
  void SetOnGetCellFraction(TOnGetCellFraction function) { m_on_get_cell_fraction.Set(std::move(function)); }

  // The items of the request being made; valid during the selection function.
  const std::vector<T*>& GetItems() const { return m_items; }

  bool HasOnGetCellCallBack() const override {
    return CAreaGrid::HasOnGetCellCallBack() || m_on_get_cell_fraction.IsSet();
  }

  // With a fraction-cell function it alone answers, and leaves the fraction and bar colour for
  // CreateCell; otherwise the ordinary cell function.
  void GetCellInfo(unsigned int column, unsigned int row, std::string& text, CColour8& colour, bool& highlight,
                   std::vector<COrlamoImage>& icons) override {
    if (!m_on_get_cell_fraction.IsSet()) {
      CAreaGrid::GetCellInfo(column, row, text, colour, highlight, icons);
      return;
    }
    CGridCellFraction answer = m_on_get_cell_fraction.Call(this, column, row);
    m_fraction = answer.fraction;
    text = std::move(answer.cell.text);
    if (answer.cell.colour) colour = *answer.cell.colour;
    highlight = answer.cell.highlight;
    icons = std::move(answer.cell.icons);
    m_bar_colour = colour;
  }

  // The base grid's cell, then the fraction's bar along its bottom edge.
  void CreateCell(unsigned int column, unsigned int row, CBaseImage& cell) override {
    m_fraction = 0.0f;
    CAreaGrid::CreateCell(column, row, cell);
    if (!HasOnGetCellCallBack() || cell.GetWidth() == 0 || !(m_fraction > 0.0f)) return;
    const double width = static_cast<double>(cell.GetWidth()) * m_fraction;
    CRect bar;
    bar.Init(0, static_cast<int>(cell.GetHeight()) - c_bar_height,
             static_cast<int>(std::min<double>(width, cell.GetWidth())), c_bar_height);
    cell.FillRect(m_bar_colour, bar);
  }

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton, bool& handled) override {
    handled = true;
    if (!GetEnabled()) return;
    unsigned int column = 0;
    int row = 0;
    PointToCell(point, column, row);
    m_items.clear();
    const unsigned int count = Count();
    T* pressed = Item(row, count);
    const bool shift = toolkit::GetShift();
    const bool ctrl = toolkit::GetCtrl();
    const int anchor = m_anchor;
    const unsigned int anchor_column = m_anchor_column;
    m_anchor = row;
    m_anchor_column = column;
    bool deleted = false;
    CDeletionWatch watch(this, deleted);
    if (!pressed) {
      Select(SELECTION_ACTION_CLEAR);
      if (deleted) return;
    }
    if (shift) {
      if (!pressed) return;
      // The anchor may lie past a list that has shrunk since.
      const int start = anchor < static_cast<int64_t>(count) ? anchor : static_cast<int>(count) - 1;
      Collect(std::min(start, row), std::max(start, row), count);
      // The framed cells are the rows selected, so that a command acts on what is shown.
      const int top = std::max(std::min(start, row), 0);
      const int left = static_cast<int>(std::min(anchor_column, column));
      const int width = static_cast<int>(std::max(anchor_column, column) - std::min(anchor_column, column)) + 1;
      SetSelectionRect(Band(left, top, width, std::max(start, row) - top + 1));
      if (deleted) return;
      Select(SELECTION_ACTION_SET);
      return;
    }
    if (ctrl) {
      if (!pressed) return;
      m_items.push_back(pressed);
      Select(SELECTION_ACTION_TOGGLE);
      return;
    }
    if (pressed) {
      m_items.push_back(pressed);
      Select(SELECTION_ACTION_SET);
      if (deleted) return;
    }
    m_pressed = true;
    m_press_row = row;
    m_press_column = column;
    SetSelectionRect(Band(static_cast<int>(column), row, 1, 1));
  }

  void OnMouseMove(const CPoint& point) override {
    if (!m_pressed || !m_dragable) return;
    unsigned int column = 0;
    int row = 0;
    PointToCell(point, column, row);
    m_items.clear();
    const unsigned int count = Count();
    int top = 0, height = 0;
    if (row > m_press_row) {
      // A band from the caption strip reaches no rows downwards.
      if (m_press_row != -1) Collect(m_press_row, row, count);
      top = m_press_row;
      height = row - m_press_row + 1;
    } else if (row < m_press_row) {
      top = std::max(row, 0);
      Collect(top, m_press_row, count);
      height = m_press_row - top + 1;
    } else if (row != -1) {
      Collect(row, row, count);
      top = row;
      height = 1;
    }
    const int left = static_cast<int>(std::min(m_press_column, column));
    const int width = static_cast<int>(std::max(m_press_column, column) - std::min(m_press_column, column)) + 1;
    bool deleted = false;
    CDeletionWatch watch(this, deleted);
    SetSelectionRect(Band(left, top, width, height));
    if (deleted) return;
    Select(SELECTION_ACTION_SET);
  }

  // No request on release: the selection is already what the last press or move asked for.
  void OnMouseUp(const CPoint&, bool&) override { m_pressed = false; }

 private:
  // The selection rectangle of a band; a top above the first row counts as row 0.
  static CRect Band(int left, int top, int width, int height) {
    CRect rect;
    rect.Init(left, std::max(top, 0), width, height);
    return rect;
  }

  unsigned int Count() { return m_on_get_count.Call(this); }

  // The owner's item of a row of its list; null for any other row, which the owner is not asked for.
  T* Item(int row, unsigned int count) {
    if (row < 0 || row >= static_cast<int64_t>(count)) return nullptr;
    return m_on_get_item.Call(this, static_cast<unsigned int>(row));
  }

  // The items of the rows from first to last in order, one entry a row, null where a row holds
  // none; the rows above the first count nothing.
  void Collect(int first, int last, unsigned int count) {
    if (!m_on_get_item.IsSet()) return;
    for (int row = std::max(first, 0); row <= last; ++row) m_items.push_back(Item(row, count));
  }

  void Select(TSelectionAction action) {
    if (action == SELECTION_ACTION_CLEAR) m_items.clear();
    m_on_do_selection.Call(this, action);
  }

  CCallbackOf<unsigned int> m_on_get_count;
  CCallbackOf<T*, unsigned int> m_on_get_item;
  CCallbackOf<void, TSelectionAction> m_on_do_selection;
  CCallbackOf<CGridCellFraction, unsigned int, unsigned int> m_on_get_cell_fraction;
  // The row of the last press, where a Shift range starts; -1 before the first press.
  int m_anchor = -1;
  unsigned int m_anchor_column = 0;
  std::vector<T*> m_items;
  // What the fraction-cell function gave for the cell being drawn.
  float m_fraction = 0.0f;
  CColour8 m_bar_colour;
};
