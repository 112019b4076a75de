#pragma once
// CAreaGrid: the scrolling list and table behind every list of the editor. It holds no data: it
// knows how many rows and columns it shows, asks its owner for every cell at paint time through
// the cell function, and reports clicks, selection changes, drags and refresh requests back through
// the owner's callbacks. It draws a framed table with a caption bar and a scroll bar on the right, keeps a
// rectangle of selected cells, and glides its content towards a target offset on a row boundary.
//
// Only the rows in view are drawn, each composed into one reused row picture, so a long list costs
// no more memory than a short one. A row at or past the row count is never asked for: pointer
// positions below the last row are still reported to the owner (a click there may clear a list).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/OrlamoImage.h"
#include "core/Point.h"
#include "core/Rect.h"
#include "ui/Area.h"
#include "ui/Callback.h"

class CAreaScrollbar;

// One cell as the owner describes it.
struct CGridCell {
  std::string text;
  // The text colour; none keeps the grid's font colour.
  std::optional<CColour8> colour;
  // Filled with the selection colour.
  bool highlight = false;
  // Drawn beside the text, one square per icon.
  std::vector<COrlamoImage> icons;
};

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

  using CCellCallback = CCallbackOf<CGridCell, unsigned int, unsigned int>;
  using CCellReport = CCallbackOf<void, unsigned int, unsigned int>;
  using CSecondLineCallback = CCallbackOf<void, unsigned int, unsigned int, std::string&, CColour8&>;
  using CDragOverCallback = CCallbackOf<TPointerType, CArea2*, const CPoint&, bool&>;
  using CDragDropCallback = CCallbackOf<void, CArea2*, const CPoint&, bool&>;
  using CCaptionCallback = CCallbackOf<void, unsigned int, std::string&>;
  // (grid, column, row) -> the cell.
  using TOnGetCell = CCellCallback::TFunction;
  // (grid, column, row).
  using TOnCell = CCellReport::TFunction;
  using TOnGrid = CCallback::TFunction;
  // (grid, column, row, text, colour): a second line under the cell's text.
  using TOnGetCellSecondLine = CSecondLineCallback::TFunction;
  // (grid, dragged, point, handled).
  using TOnDragOver = CDragOverCallback::TFunction;
  using TOnDragDrop = CDragDropCallback::TFunction;
  // (grid, column, caption).
  using TOnGetCaption = CCaptionCallback::TFunction;

  // A cell function over an owner's member that fills the cell's text, colour, highlight and icons
  // one by one, starting from the grid's font colour.
  template <auto Member, typename Owner>
  static TOnGetCell CellOf(Owner* owner) {
    return [owner](CArea2* grid, unsigned int column, unsigned int row) {
      CGridCell cell;
      const CColour8 font = grid->GetColourFont();
      CColour8 colour = font;
      (owner->*Member)(grid, column, row, cell.text, colour, cell.highlight, cell.icons);
      if (colour != font) cell.colour = colour;
      return cell;
    };
  }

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

  // Rows (at most 2048; a list cut shorter than the offset moves to its new last page) and columns
  // (1 to 32).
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

  // The owner's callbacks.
  void SetOnGetCell(TOnGetCell function) { m_on_get_cell.Set(std::move(function)); }
  void SetOnClick(TOnCell function) { m_on_click.Set(std::move(function)); }
  void SetOnLongClick(TOnCell function) { m_on_long_click.Set(std::move(function)); }
  void SetOnMouseUp(TOnGrid function) { m_on_mouse_up.Set(std::move(function)); }
  void SetOnDblClick(TOnCell function) { m_on_dbl_click.Set(std::move(function)); }
  void SetOnGetCellSecondLine(TOnGetCellSecondLine function) { m_on_get_cell_second_line.Set(std::move(function)); }
  void SetOnRectChanged(TOnGrid function) { m_on_rect_changed.Set(std::move(function)); }
  void SetOnRefresh(TOnGrid function) { m_on_refresh.Set(std::move(function)); }
  void SetOnDragOver(TOnDragOver function) { m_on_drag_over.Set(std::move(function)); }
  void SetOnDragDrop(TOnDragDrop function) { m_on_drag_drop.Set(std::move(function)); }
  void SetOnGetCaption(TOnGetCaption function) { m_on_get_caption.Set(std::move(function)); }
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
  CCellCallback m_on_get_cell;
  CCellReport m_on_click;
  CCellReport m_on_long_click;
  CCallback m_on_mouse_up;
  CCellReport m_on_dbl_click;
  CSecondLineCallback m_on_get_cell_second_line;
  CCallback m_on_rect_changed;
  CCallback m_on_refresh;
  CDragOverCallback m_on_drag_over;
  CDragDropCallback m_on_drag_drop;
  CCaptionCallback m_on_get_caption;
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
