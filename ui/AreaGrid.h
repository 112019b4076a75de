#pragma once
// CAreaGrid: the scrolling list and table behind every list of the editor. It holds no data: it
// knows how many rows and columns it shows, asks its owner for every cell at paint time through
// the cell function, and reports clicks, selection changes, drags and refresh requests back through
// owner functions. It draws a framed table with a caption bar and a scroll bar on the right, keeps a
// rectangle of selected cells, and glides its content towards a target offset on a row boundary.
//
// Only the rows in view are drawn, each composed into one reused row picture, so a long list costs
// no more memory than a short one. A row at or past the row count is never asked for: pointer
// positions below the last row are still reported to the owner (a click there may clear a list).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/OrlamoImage.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "ui/Area.h"
#include "ui/OwnerFunction.h"

class CAreaScrollbar;

class CAreaGrid : public CArea2 {
 public:
  static constexpr int c_max_rows = 2048;
  static constexpr int c_max_columns = 32;
  static constexpr int c_default_custom_width = 50;
  static constexpr int c_default_row_height = 45;
  static constexpr int c_frame_gutter = 3;
  // Releasing a list pulled down past this offset asks the owner for a refresh.
  static constexpr int c_max_scroll = -200;
  // The farthest the content can be pulled down past its top.
  static constexpr int c_min_scroll = -500;

  using TOnGetCell = void (*)(void*, CArea2*, unsigned int column, unsigned int row, std::string& text,
                              CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons);
  using TOnCell = void (*)(void*, CArea2*, unsigned int column, unsigned int row);
  using TOnGrid = void (*)(void*, CArea2*);
  using TOnGetCellSecondLine = void (*)(void*, CArea2*, unsigned int column, unsigned int row, std::string& text,
                                        CColour8& colour);
  using TOnDragOver = TPointerType (*)(void*, CArea2*, CArea2* dragged, const CPoint& point, bool& handled);
  using TOnDragDrop = void (*)(void*, CArea2*, CArea2* dragged, const CPoint& point, bool& handled);
  using TOnGetCaption = void (*)(void*, CArea2*, unsigned int column, std::string& caption);

  // 400 x 250. With a scroll bar: the framed layout with caption bar; without one the grid copies
  // its parent's background and separates its rows with lines.
  CAreaGrid(CArea2* parent, bool has_scrollbar, bool frame_selected_cells);

  // Look.
  void SetColourPen(const CColour8& colour) override;
  void SetIsDimmable(bool dimmable) { m_fill_background = dimmable; }
  void SetIconRight(bool right) { m_icons_right = right; }
  void SetDragable(bool dragable) { m_dragable = dragable; }
  bool GetDragable() const { return m_dragable; }
  // Doubled on retina; takes effect for every row at the next paint, for the visible-row count at
  // the next layout. A height of 0 becomes 1.
  void SetRowHeight(unsigned int height);
  unsigned int GetRowHeight() const { return m_row_height; }
  CColour8 GetColourSelected() const { return GetColourPen().Dim(0.6f); }

  // Rows (at most 2048) and columns (1 to 32).
  void SetRows(unsigned int rows);
  unsigned int GetRows() const { return m_rows; }
  virtual void SetColumns(unsigned int columns);
  unsigned int GetColumns() const { return m_columns; }
  void SetAutoWidth(bool auto_width);
  void SetCustomWidth(unsigned int column, unsigned int width);
  unsigned int GetCustomWidth(unsigned int column) const;
  // The width each of the columns from..to gets when the other columns keep their custom widths.
  unsigned int GetColumnWidthLeft(unsigned int from, unsigned int to) const;

  // Cells: rectangles inside a row picture, the cell under a grid point (row -1 on the caption bar;
  // columns and rows past the counts are given as they are), and the cell supply.
  CRect GetCellRect(unsigned int column, int row) const;
  void PointToCell(const CPoint& point, unsigned int& column, int& row) const;
  virtual bool HasOnGetCellCallBack() const { return m_on_get_cell.IsSet(); }
  virtual void GetCellInfo(unsigned int column, unsigned int row, std::string& text, CColour8& colour, bool& highlight,
                           std::vector<COrlamoImage>& icons);
  virtual void CreateCell(unsigned int column, unsigned int row, CBaseImage& cell);
  virtual void PaintCaption(CTexture& view);
  std::string GetCaption(unsigned int column);

  // Selection: left = first column, top = first row, width and height the counts.
  void SetSelectionRect(const CRect& rect);
  CRect GetSelectionRect() const { return m_selection; }

  // Scrolling. Goto centres the row where the content allows, gliding there unless immediate.
  void Goto(unsigned int row, bool immediate);
  void GotoHome();
  void GotoEnd();
  void CalculateScrollSnap(int offset);
  void SetScroll(int offset);
  int GetScroll() const { return m_scroll; }
  int GetScrollTarget() const { return m_target; }
  void UpdateControls();
  void SetVisibleRows();
  unsigned int GetVisibleRows() const { return m_visible_rows; }
  bool IsVisible(unsigned int row) const;
  void OnScrollbarChange(CArea2* bar);
  static void WrapperScrollbar(void* owner, CArea2* bar);
  CAreaScrollbar* GetScrollbar() const { return m_scrollbar; }
  // The refresh indicator's opacity: from the pull for offsets -199 to -1, else 1.
  float CalculateIndicatorDim() const;
  // The bytes the grid's own pictures hold (frame, content, the reused row and cell).
  size_t GetImageBytes() const;
  // Frees the grid's own pictures while it is hidden; the layout that showing it does makes them anew.
  void ReleasePictures();

  // Redrawing.
  void Invalidate() override;
  void InvalidateRow(unsigned int row);
  void InvalidateCell(unsigned int row, unsigned int column);
  void InvalidateContent();

  // Owner functions.
  void SetOnGetCell(void* owner, TOnGetCell function) { m_on_get_cell.Set(owner, function); }
  void SetOnClick(void* owner, TOnCell function) { m_on_click.Set(owner, function); }
  void SetOnLongClick(void* owner, TOnCell function) { m_on_long_click.Set(owner, function); }
  void SetOnMouseUp(void* owner, TOnGrid function) { m_on_mouse_up.Set(owner, function); }
  void SetOnDblClick(void* owner, TOnCell function) { m_on_dbl_click.Set(owner, function); }
  void SetOnGetCellSecondLine(void* owner, TOnGetCellSecondLine function) {
    m_on_get_cell_second_line.Set(owner, function);
  }
  void SetOnRectChanged(void* owner, TOnGrid function) { m_on_rect_changed.Set(owner, function); }
  void SetOnRefresh(void* owner, TOnGrid function) { m_on_refresh.Set(owner, function); }
  void SetOnDragOver(void* owner, TOnDragOver function) { m_on_drag_over.Set(owner, function); }
  void SetOnDragDrop(void* owner, TOnDragDrop function) { m_on_drag_drop.Set(owner, function); }
  void SetOnGetCaption(void* owner, TOnGetCaption function) { m_on_get_caption.Set(owner, function); }
  // Calls the refresh function.
  void SetRefresh();
  // Calls the long-click function when the selection equals the rectangle.
  void OnMouseDownLong(const CRect& rect, unsigned int column, int row);

 protected:
  void OnMouseDown(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseMove(const CPoint& point) override;
  void OnMouseUp(const CPoint& point, bool& handled) override;
  void OnMouseDblClick(const CPoint& point, TMouseButton button, bool& handled) override;
  void OnMouseWheel(const CPoint& point, int steps, bool& handled) override;
  void OnDragDrop(const CPoint& point, CArea2* dragged, bool& handled) override;
  TPointerType OnDragOver(const CPoint& point, CArea2* dragged, bool& handled) override;
  void OnTimer(float period) override;
  void OnResize() override;
  void OnPaint(CTexture& view) override;
  // The rubber band: the selection between the pressed cell and the cell under the pointer.
  void OnMouseMoveFrame(const CPoint& point);

  // Open to grids that handle the pointer themselves.
  int m_press_row = 0;
  unsigned int m_press_column = 0;
  bool m_pressed = false;
  bool m_dragable = false;

 private:
  // The content picture's size: the inside of the frame with a scroll bar, else the whole grid.
  int ViewportWidth() const;
  int ViewportHeight() const;
  int64_t ContentHeight() const { return int64_t{m_rows} * m_row_height; }
  int LargestOffset() const;
  // The first visible row, as the scroll bar is told.
  unsigned int FirstVisibleRow() const;
  // Width of the grid's scroll bar strip, 0 without one.
  int ScrollbarWidth() const { return m_scrollbar ? static_cast<int>(m_scrollbar_width) : 0; }
  void MarkAll();
  void PaintFrame();
  void CreateRow(unsigned int row, COrlamoImage& image);
  void PaintCellIcons(CBaseImage& cell, const std::vector<COrlamoImage>& icons);
  void DrawDragingIndicator();
  // Sets the offset, invalidating and telling the bar when it changed.
  void MoveTo(int offset);

  std::vector<unsigned int> m_custom_widths;
  // One flag per row: marked rows are waiting to be redrawn.
  std::vector<bool> m_marked;
  unsigned int m_columns = 1;
  unsigned int m_visible_rows = 0;
  unsigned int m_row_height;
  unsigned int m_caption_height;
  bool m_auto_width = true;
  CRect m_selection;
  bool m_frame_selected_cells;
  unsigned int m_rows = 0;
  // Reused for every row and cell in view.
  COrlamoImage m_row_image;
  COrlamoImage m_cell_image;
  COwnerFunctionOf<void, unsigned int, unsigned int, std::string&, CColour8&, bool&, std::vector<COrlamoImage>&>
      m_on_get_cell;
  COwnerFunctionOf<void, unsigned int, unsigned int> m_on_click;
  COwnerFunctionOf<void, unsigned int, unsigned int> m_on_long_click;
  COwnerFunction m_on_mouse_up;
  COwnerFunctionOf<void, unsigned int, unsigned int> m_on_dbl_click;
  COwnerFunctionOf<void, unsigned int, unsigned int, std::string&, CColour8&> m_on_get_cell_second_line;
  COwnerFunction m_on_rect_changed;
  COwnerFunction m_on_refresh;
  COwnerFunctionOf<TPointerType, CArea2*, const CPoint&, bool&> m_on_drag_over;
  COwnerFunctionOf<void, CArea2*, const CPoint&, bool&> m_on_drag_drop;
  COwnerFunctionOf<void, unsigned int, std::string&> m_on_get_caption;
  CAreaScrollbar* m_scrollbar = nullptr;
  COrlamoImage m_frame_top;
  COrlamoImage m_frame_left;
  COrlamoImage m_frame_bottom;
  COrlamoImage m_content;
  CPoint m_last_point;
  unsigned int m_scrollbar_width;
  int m_scroll = 0;
  int m_target = 0;
  bool m_dragging = false;
  bool m_icons_right = false;
  bool m_fill_background = false;
};
