// The grid's painting: frame, caption, the rows in view composed from their cells, the refresh
// indicator while the list is pulled down.
#include <algorithm>

#include "ui/AreaGrid.h"
#include "ui/AreaScrollbar.h"
#include "ui/GlyphManager.h"
#include "ui/Texture.h"
#include "ui/ToolkitServices.h"

// Builds the picture of the grid from the inside out. OnPaint finds the rows in view, CreateRow
// composes each from its cells, CreateCell asks for the content and draws text, frame and icons,
// and the finished row is blended into m_content, which is copied to the view last. One row
// picture and one cell picture serve all rows, so a row has to be blended before the next is
// begun. The marks in m_marked do not decide what is drawn; painting a row merely clears its mark.
void CAreaGrid::OnPaint(CTexture& view) {
  const int64_t height = GetHeight();
  int x = 0;
  // Without a scroll bar the rows lie over the copied background the view holds now.
  if (!m_scrollbar) m_content.DrawFromImage(CPoint(0, 0), view);
  if (m_fill_background) view.Fill(GetColourBrush(), false);
  if (m_scrollbar) {
    view.Blend(CPoint(0, 0), m_frame_top);
    view.Blend(CPoint(0, m_frame_top.GetHeight()), m_frame_left);
    view.Blend(CPoint(0, static_cast<int>(height - m_frame_bottom.GetHeight())), m_frame_bottom);
    PaintCaption(view);
    m_content.Fill(GetColourBrush(), false);
    x = c_frame_gutter;
  }
  // Only the rows from the first whose bottom reaches the viewport down to the grid's bottom.
  const int64_t row_height = m_row_height;
  // With rows of 45 and offset 100 this gives row 2, drawn from y = -10; a list pulled down starts
  // at row 0 with a positive y.
  const int64_t first = std::max<int64_t>((int64_t{m_scroll} + row_height - 1) / row_height - 1, 0);
  const CColour8 line = GetColourPen().Dim(0.4f);
  for (int64_t row = first, y = row * row_height - m_scroll; row < m_rows && y < height; ++row) {
    CreateRow(static_cast<unsigned int>(row), m_row_image);
    m_marked[row] = false;
    m_content.BlendText(CPoint(x, static_cast<int>(y)), m_row_image);
    y += row_height;
    // y already points at the next row, so the line falls on the last pixel line of the row just
    // drawn; none follows the last row.
    if (!m_scrollbar && row + 1 < m_rows && y < height) {
      m_content.DrawLine(x, static_cast<int>(y - 1), static_cast<int>(GetWidth()), static_cast<int>(y - 1), line);
    }
  }
  // Drawn after the rows so that it lies on top of them, and before m_content is copied to the
  // view.
  if (m_dragging && m_dragable) DrawDragingIndicator();
  if (m_scrollbar) {
    view.Draw(CPoint(c_frame_gutter, static_cast<int>(m_caption_height) + c_frame_gutter), m_content, false);
  } else {
    view.Draw(CPoint(0, 0), m_content, false);
  }
}

void CAreaGrid::CreateRow(unsigned int row, COrlamoImage& image) {
  const CColour8 fill = m_scrollbar ? GetColourBrush() : CColour8(0u);
  // Sized on every call because SetRowHeight does not start a layout; a new height is picked up
  // here.
  image.Resize(static_cast<unsigned int>(ViewportWidth()), m_row_height, false);
  image.Fill(fill, false);
  for (unsigned int column = 0; column < m_columns; ++column) {
    const CRect rect = GetCellRect(column, static_cast<int>(row));
    m_cell_image.Resize(static_cast<unsigned int>(rect.GetWidth()), static_cast<unsigned int>(rect.GetHeight()), false);
    // The picture still belongs to the previous cell, so it is wiped before the next one is drawn.
    m_cell_image.Fill(fill, false);
    CreateCell(column, row, m_cell_image);
    image.BlendText(rect.GetTopLeft(), m_cell_image);
  }
}

void CAreaGrid::CreateCell(unsigned int column, unsigned int row, CBaseImage& cell) {
  // A cell without width is skipped before the owner is asked for its content.
  if (row >= m_rows || column >= m_columns || !HasOnGetCellCallBack() || cell.GetWidth() == 0) return;
  std::string text, second;
  CColour8 colour = GetColourFont(), second_colour = GetColourFont();
  bool highlight = false;
  std::vector<COrlamoImage> icons;
  int size = GetFontSize();
  GetCellInfo(column, row, text, colour, highlight, icons);
  m_on_get_cell_second_line.Call(this, column, row, second, second_colour);

  const int width = cell.GetWidth(), height = cell.GetHeight();
  if (highlight) {
    cell.Fill(GetColourSelected(), false);
    // Text still in the font colour switches to the brush colour on the selection fill; a
    // different colour chosen by the owner is kept.
    if (colour == GetColourFont()) colour = GetColourBrush();
    if (second_colour == GetColourFont()) second_colour = GetColourBrush();
  }
  // Room for the square icons PaintCellIcons draws: two icons in a cell 44 high put the text at 5
  // + 2 * 45 + 2 = 97.
  const int x = icons.empty() ? 5 : 5 + static_cast<int>(icons.size()) * (height + 1) + 2;
  // Narrow cells can leave a negative space, which would turn into a huge width once unsigned.
  const auto room = [](int space) { return static_cast<unsigned int>(std::max(space, 0)); };
  ShrinkText(room(width - 8 - x), size, text);
  // In a cell 44 high a single line is centred at 22; with a second line the two sit at 13 and 30.
  const int y = static_cast<int>(height * (second.empty() ? 0.5f : 0.3f));
  RenderTextToImage(cell, text, colour, size, CPoint(x, y), ALIGNMENT_LEFT, ALIGNMENT_CENTRE);
  if (!second.empty()) {
    ShrinkText(room(width - x - 8), size, second);
    RenderTextToImage(cell, second, second_colour, size, CPoint(x, static_cast<int>(height * 0.7f)), ALIGNMENT_LEFT,
                      ALIGNMENT_CENTRE);
  }
  // The selection is measured in columns and rows, not pixels, so the cell's indices serve as the
  // point.
  if (m_frame_selected_cells && m_selection.Contains(CPoint(static_cast<int>(column), static_cast<int>(row)))) {
    CRect frame;
    frame.Init(1, 1, width - 2, height - 2);
    cell.Rectangle(GetColourPen(), frame);
  }
  PaintCellIcons(cell, icons);
}

void CAreaGrid::PaintCellIcons(CBaseImage& cell, const std::vector<COrlamoImage>& icons) {
  if (icons.empty()) return;
  const int side = cell.GetHeight();
  COrlamoImage square(static_cast<unsigned int>(side), static_cast<unsigned int>(side));
  int x = 5;
  for (const COrlamoImage& icon : icons) {
    square.StretchDraw(icon, true);
    const int at = m_icons_right ? GetCellRect(0, 0).GetWidth() - side : x;
    cell.Blend(CPoint(at, 0), square);
    // The same step as in CreateCell's text offset; the two must change together or text and icons
    // overlap.
    x += side + 1;
  }
}

void CAreaGrid::PaintCaption(CTexture& view) {
  const int y = static_cast<int>(m_caption_height / 2 + 2);
  const int64_t equal = std::max<int64_t>(int64_t{GetWidth()} - ScrollbarWidth() - 6, 0) / m_columns;
  int size = GetFontSize();
  int64_t left = 0;
  for (unsigned int column = 0; column < m_columns; ++column) {
    const int64_t width = m_auto_width ? equal : GetCustomWidth(column);
    // Custom widths of 50 and 80 put the first three captions at 9, 59 and 139, including the
    // inset of 9.
    const int64_t at = m_auto_width ? column * equal : left;
    left += width;
    std::string caption = GetCaption(column);
    ShrinkText(static_cast<unsigned int>(std::min<int64_t>(width, UINT32_MAX)), size, caption);
    RenderTextToImage(view, caption, GetColourFont(), size, CPoint(static_cast<int>(at + 9), y), ALIGNMENT_LEFT,
                      ALIGNMENT_CENTRE);
  }
}

void CAreaGrid::DrawDragingIndicator() {
  COrlamoImage indicator;
  const bool retina = toolkit::GetRetina();
  CGlyphManager::Instance().Get(indicator, CGlyphManager::c_page_display, retina ? "loadingr" : "loading",
                                retina ? 60 : 30);
  // Faded before blending, so the indicator grows stronger as the list is pulled further.
  indicator.DimAlpha(CalculateIndicatorDim());
  m_content.Blend(CPoint(static_cast<int>(GetWidth() / 2) - ScrollbarWidth(), 14), indicator);
}

void CAreaGrid::ReleasePictures() {
  // CreateRow sizes the row and cell pictures again by itself, but the frame and content come back
  // only through OnResize, so a layout must precede the next paint.
  for (COrlamoImage* image : {&m_frame_top, &m_frame_left, &m_frame_bottom, &m_content, &m_row_image, &m_cell_image})
    *image = COrlamoImage();
}

size_t CAreaGrid::GetImageBytes() const {
  size_t bytes = 0;
  for (const COrlamoImage* image :
       {&m_frame_top, &m_frame_left, &m_frame_bottom, &m_content, &m_row_image, &m_cell_image}) {
    // Widened first so that the product is worked out in size_t. The list of pictures has to match
    // the one in ReleasePictures.
    bytes += size_t{image->GetWidth()} * image->GetHeight() * sizeof(CColour8);
  }
  return bytes;
}
