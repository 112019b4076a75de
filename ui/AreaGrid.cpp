// The grid's construction, layout, rows and columns, cell geometry, selection and scrolling.
#include "ui/AreaGrid.h"

#include <algorithm>
#include <cmath>

#include "ui/AreaScrollbar.h"
#include "ui/GlyphManager.h"
#include "ui/ToolkitServices.h"

namespace {

// Turns row, column and pixel counts into the grid's layout, hit testing, selection and scroll
// position. There are two offsets: m_scroll is what is shown, m_target is where OnTimer glides it,
// so most movement first sets the target through CalculateScrollSnap. OnResize derives the
// pictures and the visible-row count from the viewport, and UpdateControls passes the result to
// the scroll bar. m_marked holds one flag per row and must change size together with m_rows.
// Offsets are mostly worked out in 64 bits and brought back into int range by Clamp.
int Clamp(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

// m_scrollbar_width copies m_caption_height, which works because the header declares the caption
// height first; members are initialised in declaration order.
CAreaGrid::CAreaGrid(CArea2* parent, bool has_scrollbar, bool frame_selected_cells)
    : CArea2(parent, !has_scrollbar, 400, 250),
      m_row_height(toolkit::GetRetina() ? 2 * c_default_row_height : c_default_row_height),
      m_caption_height(toolkit::GetRetina() ? 70 : 35),
      m_frame_selected_cells(frame_selected_cells),
      m_scrollbar_width(m_caption_height) {
  SetClassName("CAreaGrid");
  if (has_scrollbar) {
    m_scrollbar = new CAreaScrollbar(this, true);
    m_scrollbar->SetSize(static_cast<int>(m_caption_height));
    m_scrollbar->SetOnChange([this](CArea2* bar) { OnScrollbarChange(bar); });
    m_scrollbar->SetConnectToGrid(true);
    AddArea(m_scrollbar);
  }
}

void CAreaGrid::SetColourPen(const CColour8& colour) {
  // The frame is painted in the pen: only a new pen needs it painted again.
  const bool changed = !(colour == GetColourPen());
  CArea2::SetColourPen(colour);
  if (changed) Resize(false);
}

// On retina 30 becomes 60. The lower bound is applied after the doubling, so a product that wraps
// round to 0 still ends up as 1.
void CAreaGrid::SetRowHeight(unsigned int height) {
  // Every span below divides by the row height.
  m_row_height = std::max(toolkit::GetRetina() ? 2 * height : height, 1u);
}

int CAreaGrid::ViewportWidth() const {
  if (!m_scrollbar) return static_cast<int>(GetWidth());
  return std::max(Clamp(int64_t{GetWidth()} - m_scrollbar_width - 2), 0);
}

// With a bar, a grid 250 high and a caption of 35 leave 250 - 35 - 9 = 206; a grid too small for
// its frame gives 0, never a negative size.
int CAreaGrid::ViewportHeight() const {
  if (!m_scrollbar) return static_cast<int>(GetHeight());
  return std::max(Clamp(int64_t{GetHeight()} - m_caption_height - 9), 0);
}

int CAreaGrid::LargestOffset() const { return Clamp(std::max<int64_t>(ContentHeight() - ViewportHeight(), 0)); }

// At the very end the offset is seldom a whole number of rows, so rounding could stop short. Ten
// rows of 45 in a viewport of 206 end at offset 244: rounding gives row 5, but with 4 visible rows
// the bar must be told 6 to reach its end.
unsigned int CAreaGrid::FirstVisibleRow() const {
  int64_t first = 0;
  if (m_scroll == ContentHeight() - ViewportHeight()) {
    first = int64_t{m_rows} - m_visible_rows;
  } else {
    first = std::lround(static_cast<double>(m_scroll) / m_row_height);
  }
  return static_cast<unsigned int>(std::max<int64_t>(first, 0));
}

void CAreaGrid::OnResize() {
  if (m_scrollbar) {
    CRect strip;
    strip.Init(Clamp(int64_t{GetWidth()} - m_scrollbar_width), 0, static_cast<int>(m_scrollbar_width),
               static_cast<int>(std::min(GetHeight(), 65535u)));
    // The bar gets its place before PaintFrame runs, because the frame's width is worked out from
    // the bar's.
    m_scrollbar->SetRect(strip);
  }
  m_content.Resize(ViewportWidth(), ViewportHeight(), true);
  if (m_scrollbar) PaintFrame();
  m_row_image.Resize(ViewportWidth(), m_row_height, true);
  const unsigned int old = m_visible_rows;
  m_visible_rows = static_cast<unsigned int>(ViewportHeight()) / m_row_height;
  if (old != m_visible_rows && m_scrollbar) UpdateControls();
  Invalidate();
}

void CAreaGrid::PaintFrame() {
  // Outside widths of 61 to 2559 the frame pictures stay as they were.
  if (GetWidth() <= 60 || GetWidth() >= 2560) return;
  const unsigned int bar = m_scrollbar->GetWidth();
  CGlyphManager::Instance().GetFrameGrid(m_frame_top, m_frame_left, m_frame_bottom,
                                         GetWidth() > bar ? GetWidth() - bar : 0, GetHeight(), m_caption_height);
  for (COrlamoImage* edge : {&m_frame_top, &m_frame_left, &m_frame_bottom}) edge->Fill(GetColourPen(), true);
}

void CAreaGrid::SetRows(unsigned int rows) {
  rows = std::min(rows, static_cast<unsigned int>(c_max_rows));
  // An unchanged count leaves the marks alone, so an owner whose cells changed must invalidate
  // them itself; 0 always passes, which makes clearing a list redraw it.
  if (rows == 0 || rows != m_rows) {
    m_rows = rows;
    m_marked.assign(rows, true);
    Invalidate();
  }
  // A list cut shorter than its offset shows its last rows, not the empty space below them.
  const int largest = LargestOffset();
  // The target is cut as well, otherwise OnTimer would glide the list back past its new end.
  m_target = std::min(m_target, largest);
  if (m_scroll > largest) {
    m_scroll = largest;
    CArea2::Invalidate();
  }
  UpdateControls();
}

void CAreaGrid::SetColumns(unsigned int columns) {
  // At least one column must remain: the cell geometry divides by m_columns and uses m_columns - 1
  // as an index.
  columns = std::clamp(columns, 1u, static_cast<unsigned int>(c_max_columns));
  if (columns == m_columns) return;
  m_columns = columns;
  Invalidate();
}

void CAreaGrid::SetAutoWidth(bool auto_width) {
  if (auto_width == m_auto_width) return;
  m_auto_width = auto_width;
  Invalidate();
}

void CAreaGrid::SetCustomWidth(unsigned int column, unsigned int width) {
  // A column past the most a grid has is never shown.
  if (column >= static_cast<unsigned int>(c_max_columns)) return;
  // Columns skipped on the way get the default, so setting column 3 first gives columns 0 to 2 a
  // width of 50.
  if (m_custom_widths.size() <= column) m_custom_widths.resize(column + 1, c_default_custom_width);
  m_custom_widths[column] = width;
  Invalidate();
}

unsigned int CAreaGrid::GetCustomWidth(unsigned int column) const {
  return column < m_custom_widths.size() ? m_custom_widths[column] : c_default_custom_width;
}

// In a grid 400 wide with a bar of 35 and custom widths 50, 100 and 60, asking for columns 1 to 2
// gives (365 - 50) / 2 = 157 each.
unsigned int CAreaGrid::GetColumnWidthLeft(unsigned int from, unsigned int to) const {
  if (to < from) return 0;
  int64_t left = int64_t{GetWidth()} - ScrollbarWidth();
  for (size_t column = 0; column < m_custom_widths.size(); ++column) {
    if (column < from || column > to) left -= m_custom_widths[column];
  }
  return static_cast<unsigned int>(std::max<int64_t>(left / (int64_t{to} - from + 1), 0));
}

// The rectangle is relative to the row picture, so its top is 0 and the row is ignored. Columns
// past the last are given the last one's rectangle, which PointToCell relies on when it counts
// beyond the table.
CRect CAreaGrid::GetCellRect(unsigned int column, int) const {
  const unsigned int c = std::min(column, m_columns - 1);
  const int64_t width = GetWidth();
  const int64_t bar = m_scrollbar_width;
  int64_t left = 0, cell = 0;
  if (m_auto_width) {
    const int64_t w = std::max<int64_t>(m_scrollbar ? width - bar - 6 : width, 0) / m_columns;
    left = c * w;
    cell = w;
    // The last column takes what the division left over.
    if (c == m_columns - 1) cell = w + std::max<int64_t>(width - bar - 5, 0) % m_columns;
    cell = std::min(cell, width);
  } else {
    for (unsigned int i = 0; i < c; ++i) left += GetCustomWidth(i);
    cell = GetCustomWidth(c);
    // With a bar the last column ignores its custom width and fills the viewport: at 400 wide,
    // after two columns of 50, it gets 400 - 35 - 2 - 100 = 263.
    if (m_scrollbar && c == m_columns - 1) cell = std::max<int64_t>(width - bar - 2 - left, 0);
  }
  CRect rect;
  // One pixel less than the row, which leaves the bottom line free for the separator OnPaint draws
  // in grids without a bar.
  rect.Init(Clamp(left), 0, Clamp(cell), Clamp(int64_t{m_row_height} - 1));
  return rect;
}

void CAreaGrid::PointToCell(const CPoint& point, unsigned int& column, int& row) const {
  int64_t x = point.GetX(), y = point.GetY();
  if (m_scrollbar) {
    x -= c_frame_gutter;
    y -= int64_t{m_scrollbar_width} + 2;
  }
  column = 0;
  int64_t rest = x - GetCellRect(0, 0).GetWidth();
  while (rest >= 1) {
    ++column;
    const int width = GetCellRect(column, 0).GetWidth();
    // Columns of no width never use the rest up: the point lies past them all.
    if (width <= 0) {
      column = std::max(column, m_columns);
      break;
    }
    rest -= width;
  }
  // Checked before the offset is added, so the caption bar is recognised by its place on screen
  // however far the list is scrolled.
  if (y < 0) {
    row = -1;
    return;
  }
  const int64_t v = y + m_scroll;
  const int64_t height = m_row_height;
  // A point on a boundary belongs to the row above: with rows of 45, v = 45 gives row 0 and v = 46
  // gives row 1. Negative values, from a list pulled down, also give row 0.
  row = v <= height ? 0 : Clamp((v + height - 1) / height - 1);
}

void CAreaGrid::GetCellInfo(unsigned int column, unsigned int row, std::string& text, CColour8& colour, bool& highlight,
                            std::vector<COrlamoImage>& icons) {
  if (row >= m_rows || column >= m_columns || !HasOnGetCellCallBack()) return;
  // HasOnGetCellCallBack is virtual and may answer true in a derived grid that has no cell
  // function set.
  if (!m_on_get_cell.IsSet()) return;
  CGridCell cell = m_on_get_cell.Call(this, column, row);
  text = std::move(cell.text);
  // The caller's colour stands when the owner names none, so it must hold a default beforehand.
  if (cell.colour) colour = *cell.colour;
  highlight = cell.highlight;
  icons = std::move(cell.icons);
}

std::string CAreaGrid::GetCaption(unsigned int column) {
  std::string caption;
  m_on_get_caption.Call(this, column, caption);
  return caption;
}

void CAreaGrid::SetSelectionRect(const CRect& rect) {
  if (rect == m_selection) return;
  m_selection = rect;
  // A selection starting below the rows keeps its position but loses its size. It then differs
  // from the rectangle OnMouseDown asked for, so no long click is reported.
  if (rect.GetTop() > static_cast<int64_t>(m_rows)) {
    m_selection.SetWidth(0);
    m_selection.SetHeight(0);
  }
  Invalidate();
  // Called last, since the owner may delete the grid in here.
  m_on_rect_changed.Call(this);
}

void CAreaGrid::CalculateScrollSnap(int offset) {
  m_target = 0;
  if (ContentHeight() <= ViewportHeight()) return;
  const int64_t height = m_row_height;
  const int64_t half = height / 2;
  int64_t target = 0;
  // The nearest row boundary; exactly half a row above one goes down.
  if (offset > half) target = std::max<int64_t>((offset - half + height - 1) / height, 1) * height;
  m_target = Clamp(std::clamp<int64_t>(target, 0, LargestOffset()));
}

void CAreaGrid::MoveTo(int offset) {
  if (offset == m_scroll) return;
  m_scroll = offset;
  CArea2::Invalidate();
  UpdateControls();
}

// Only the pull past the top is limited here. An offset beyond the end is accepted, and OnTimer
// brings it back to the clamped target.
void CAreaGrid::SetScroll(int offset) { MoveTo(std::max(offset, c_min_scroll)); }

void CAreaGrid::UpdateControls() {
  if (m_scrollbar) m_scrollbar->Set(m_rows, m_visible_rows, FirstVisibleRow());
}

void CAreaGrid::SetVisibleRows() {
  const unsigned int visible = static_cast<unsigned int>(ViewportHeight()) / m_row_height;
  if (visible == m_visible_rows) return;
  m_visible_rows = visible;
  UpdateControls();
}

bool CAreaGrid::IsVisible(unsigned int row) const {
  const unsigned int first = FirstVisibleRow();
  // Counts whole rows only: a row cut off at the bottom edge is reported as not visible. The first
  // test keeps the unsigned subtraction from wrapping.
  return row >= first && row - first < m_visible_rows;
}

void CAreaGrid::OnScrollbarChange(CArea2* bar) {
  if (!GetEnabled() || !bar) return;
  const int offset = Clamp(int64_t{static_cast<CAreaScrollbar*>(bar)->GetScroll()} * m_row_height);
  // The bar counts in rows, so position 3 means offset 135 with rows of 45. Without the new
  // target, OnTimer would pull the list back to the old one.
  CalculateScrollSnap(offset);
  SetScroll(offset);
}

void CAreaGrid::Goto(unsigned int row, bool immediate) {
  m_target = 0;
  if (ContentHeight() > ViewportHeight()) {
    int64_t r = int64_t{row} - m_visible_rows / 2;
    r = std::max<int64_t>(std::min<int64_t>(r, int64_t{m_rows} - m_visible_rows), 0);
    CalculateScrollSnap(Clamp(r * m_row_height));
  }
  m_target = std::clamp(m_target, 0, LargestOffset());
  if (immediate) MoveTo(m_target);
}

void CAreaGrid::GotoHome() {
  m_target = 0;
  MoveTo(0);
}

// The row count lies one past the last row; Goto limits it to the last page.
void CAreaGrid::GotoEnd() { Goto(m_rows, true); }

void CAreaGrid::OnTimer(float) {
  if (m_pressed) return;
  const int64_t d = int64_t{m_target} - m_scroll;
  int64_t next = m_target;
  // Each tick covers three quarters of the way, cut to whole pixels: from 0 to 90 it passes 67,
  // 84, 88 and 89. A distance of 1 would be cut to 0 and never close, so it is taken in one step.
  if (d != 1 && d != -1) next = m_scroll + static_cast<int64_t>(0.75 * static_cast<double>(d));
  MoveTo(Clamp(std::max<int64_t>(next, c_min_scroll)));
}

void CAreaGrid::MarkAll() { m_marked.assign(m_rows, true); }

void CAreaGrid::Invalidate() {
  MarkAll();
  CArea2::Invalidate();
}

void CAreaGrid::InvalidateRow(unsigned int row) {
  // A row already marked has its repaint pending; OnPaint clears the mark once the row is drawn.
  if (row >= m_rows || m_marked[row]) return;
  m_marked[row] = true;
  CArea2::Invalidate();
}

void CAreaGrid::InvalidateCell(unsigned int row, unsigned int) { InvalidateRow(row); }

void CAreaGrid::InvalidateContent() {
  const unsigned int first = FirstVisibleRow();
  for (unsigned int row = first; row < m_rows && row - first < m_visible_rows; ++row) InvalidateRow(row);
}

float CAreaGrid::CalculateIndicatorDim() const {
  // A pull to -100 gives 0.5, and full strength comes at -200, the offset past which a release
  // asks for a refresh.
  return m_scroll >= -199 && m_scroll <= -1 ? static_cast<float>(-m_scroll) / 200.0f : 1.0f;
}

void CAreaGrid::SetRefresh() { m_on_refresh.Call(this); }

void CAreaGrid::OnMouseDownLong(const CRect& rect, unsigned int column, int row) {
  if (m_selection == rect) m_on_long_click.Call(this, column, static_cast<unsigned int>(row));
}
