// The grid's pointer handling: presses select, moves stretch the selection or drag the content,
// releases may ask for a refresh, the wheel moves by rows, and areas are dragged over and dropped.
//
// A callback may delete the grid or rebuild its rows: a handler finishes its own changes
// first and, where it calls more than one function, stops as soon as the grid is gone.
#include <algorithm>
#include <cstdlib>

#include "ui/AreaGrid.h"
#include "ui/AreaScrollbar.h"
#include "ui/ToolkitServices.h"

namespace {

// The span between two cell indices, both ends included, as start and count.
void Span(int64_t a, int64_t b, int& start, int& count) {
  start = static_cast<int>(std::min(a, b));
  count = static_cast<int>(std::llabs(a - b) + 1);
}

}  // namespace

void CAreaGrid::OnMouseDown(const CPoint& point, TMouseButton, bool& handled) {
  handled = true;
  if (!GetEnabled()) return;
  unsigned int column = 0;
  int row = 0;
  PointToCell(point, column, row);
  m_pressed = true;
  m_press_row = row;
  m_press_column = column;
  m_last_point = point;
  bool deleted = false;
  CDeletionWatch watch(this, deleted);
  // Before the selection moves, so the owner still sees the old one.
  if (row >= 0 && m_on_click.IsSet()) {
    m_on_click.Call(this, column, static_cast<unsigned int>(row));
    if (deleted) return;
  }
  CRect rect;
  if (toolkit::GetShift()) {
    int left = 0, width = 0, top = 0, height = 0;
    Span(row, m_selection.GetTop(), top, height);
    Span(column, m_selection.GetLeft(), left, width);
    rect.Init(left, top, width, height);
  } else {
    rect.Init(static_cast<int>(column), row, 1, 1);
  }
  SetSelectionRect(rect);
  if (deleted) return;
  if (m_selection == rect) m_on_long_click.Call(this, column, static_cast<unsigned int>(row));
}

void CAreaGrid::OnMouseMoveFrame(const CPoint& point) {
  unsigned int column = 0;
  int row = 0;
  PointToCell(point, column, row);
  int top = 0, height = 0;
  if (m_press_row < row) {
    top = m_press_row;
    height = row - m_press_row + 1;
  } else if (m_press_row > row) {
    top = std::max(row, 0);
    height = m_press_row - top + 1;
  } else if (row != -1) {
    top = row;
    height = 1;
  }
  int left = 0, width = 0;
  Span(m_press_column, column, left, width);
  CRect rect;
  rect.Init(left, top, width, height);
  SetSelectionRect(rect);
}

void CAreaGrid::OnMouseMove(const CPoint& point) {
  if (!m_pressed) return;
  m_dragging = true;
  if (m_scrollbar) {
    bool deleted = false;
    CDeletionWatch watch(this, deleted);
    OnMouseMoveFrame(point);
    if (deleted || !m_dragable) return;
  }
  const int64_t dy = int64_t{m_last_point.GetY()} - point.GetY();
  const int offset = static_cast<int>(std::clamp<int64_t>(m_scroll + dy, INT32_MIN, INT32_MAX));
  CalculateScrollSnap(offset);
  SetScroll(offset);
  m_last_point = point;
}

void CAreaGrid::OnMouseUp(const CPoint&, bool& handled) {
  const bool refresh = m_dragging && m_dragable && m_scroll < c_max_scroll;
  m_dragging = false;
  m_pressed = false;
  handled = true;
  bool deleted = false;
  CDeletionWatch watch(this, deleted);
  if (refresh && m_on_refresh.IsSet()) {
    m_on_refresh.Call(this);
    if (deleted) return;
  }
  m_on_mouse_up.Call(this);
}

void CAreaGrid::OnMouseDblClick(const CPoint& point, TMouseButton, bool& handled) {
  if (!GetEnabled()) return;
  unsigned int column = 0;
  int row = 0;
  PointToCell(point, column, row);
  if (row >= 0) {
    handled = true;
    m_on_dbl_click.Call(this, column, static_cast<unsigned int>(row));
    return;
  }
  // On the caption bar: the whole column.
  const CRect rect(static_cast<int>(column), 0, static_cast<int>(column), static_cast<int>(int64_t{m_rows} - 1));
  bool deleted = false;
  CDeletionWatch watch(this, deleted);
  SetSelectionRect(rect);
  if (!deleted) Invalidate();
}

void CAreaGrid::OnMouseWheel(const CPoint&, int steps, bool& handled) {
  if (!GetEnabled()) return;
  handled = true;
  const int row = static_cast<int>(m_row_height);
  if (m_scrollbar) {
    if (steps > 0) {
      if (!m_scrollbar->DecrementPossible()) return;
      CalculateScrollSnap(m_scroll - row);
    } else {
      if (!m_scrollbar->IncrementPossible()) return;
      CalculateScrollSnap(m_scroll + row);
    }
    UpdateControls();
    return;
  }
  // Without a bar the direction follows the system's habit: macOS turns it round.
  const bool mac = toolkit::IsMacOs();
  const bool up = mac ? steps >= 0 : steps < 0;
  CalculateScrollSnap(up ? m_scroll - row : m_scroll + row);
}

TPointerType CAreaGrid::OnDragOver(const CPoint& point, CArea2* dragged, bool& handled) {
  if (!m_on_drag_over.IsSet()) return CArea2::OnDragOver(point, dragged, handled);
  handled = true;
  return m_on_drag_over.Call(this, dragged, point, handled);
}

void CAreaGrid::OnDragDrop(const CPoint& point, CArea2* dragged, bool& handled) {
  m_on_drag_drop.Call(this, dragged, point, handled);
}
