#include "dialogs/DialogMatrixMapping.h"

#include <algorithm>

#include "dialogs/DialogKeys.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"
#include "ui/GlyphManager.h"

namespace {

// The right-hand column holds six slots; OK and Cancel take the last two.
constexpr size_t c_button_slots = 6;
constexpr const char* c_glyph_page = "mapping";

}  // namespace

CDialogMatrixMapping::CDialogMatrixMapping(CArea2* parent) : CArea2(parent, false, c_width, c_height) {
  SetClassName("CDialogMatrixMapping");
  // Before the children, which copy the colours.
  SetColourBrush(dialoglayout::c_colour_brush_light);
  m_caption = dialogparts::NewCaption(this, "Select Matrix Mapping");
  AddArea(m_caption);
  m_grid = new CAreaGrid(this, true, false);
  m_grid->SetRows(c_rows);
  m_grid->SetOnGetCaption(this, WrapperGetCaption);
  m_grid->SetOnGetCell(this, WrapperGetCell);
  m_grid->SetOnClick(this, WrapperSelect);
  m_grid->SetOnDblClick(this, WrapperDoubleClick);
  AddArea(m_grid);
  m_cancel = dialogparts::NewButton(this, "Cancel", true, this, &CDialogMatrixMapping::WrapperChange);
  AddArea(m_cancel);
  m_ok = dialogparts::NewButton(this, "Ok", true, this, &CDialogMatrixMapping::WrapperChange);
  AddArea(m_ok);
  m_grid->Invalidate();
}

CDialogMatrixMapping::~CDialogMatrixMapping() = default;

void CDialogMatrixMapping::Set(TMatrixMapping mapping) {
  if (mapping == m_chosen) return;
  m_chosen = mapping;
  UpdateControls();
}

void CDialogMatrixMapping::UpdateControls() { m_grid->Invalidate(); }

void CDialogMatrixMapping::OnGetCaption(CArea2*, unsigned int column, std::string& text) {
  if (column == 0) text = "MAPPING";
}

void CDialogMatrixMapping::OnGetCell(CArea2*, unsigned int column, unsigned int row, std::string& text,
                                     CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  if (column == 0 && row < c_rows) {
    text = MatrixMappingToString(row);
    highlight = row == m_chosen;
    icons.push_back(CGlyphManager::Instance().Get(c_glyph_page, text, c_icon_size));
  }
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CDialogMatrixMapping::OnSelect(CArea2*, unsigned int, unsigned int row, bool double_click) {
  if (row < c_rows && row != m_chosen) {
    m_chosen = row;
    UpdateControls();
  }
  if (double_click) SetModalResult(MODAL_RESULT_OK);
}

void CDialogMatrixMapping::OnChange(CArea2* sender) {
  if (sender == m_cancel) {
    SetModalResult(MODAL_RESULT_CANCEL);
  } else if (sender == m_ok) {
    SetModalResult(MODAL_RESULT_OK);
  }
}

void CDialogMatrixMapping::WrapperGetCaption(void* owner, CArea2* grid, unsigned int column, std::string& text) {
  static_cast<CDialogMatrixMapping*>(owner)->OnGetCaption(grid, column, text);
}

void CDialogMatrixMapping::WrapperGetCell(void* owner, CArea2* grid, unsigned int column, unsigned int row,
                                          std::string& text, CColour8& colour, bool& highlight,
                                          std::vector<COrlamoImage>& icons) {
  static_cast<CDialogMatrixMapping*>(owner)->OnGetCell(grid, column, row, text, colour, highlight, icons);
}

void CDialogMatrixMapping::WrapperSelect(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CDialogMatrixMapping*>(owner)->OnSelect(grid, column, row, false);
}

void CDialogMatrixMapping::WrapperDoubleClick(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CDialogMatrixMapping*>(owner)->OnSelect(grid, column, row, true);
}

void CDialogMatrixMapping::WrapperChange(void* owner, CArea2* sender) {
  static_cast<CDialogMatrixMapping*>(owner)->OnChange(sender);
}

void CDialogMatrixMapping::OnKeyDown(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, true, m_ok, m_cancel)) handled = true;
}

void CDialogMatrixMapping::OnKeyUp(int key, bool& handled) {
  if (dialogkeys::PressButtonForKey(key, false, m_ok, m_cancel)) handled = true;
}

void CDialogMatrixMapping::OnResize() {
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  const int ok_left = dialoglayout::PlaceButtonColumn(*this, *m_ok, *m_cancel, c_button_slots);
  m_grid->SetTopLeft(CPoint(left, 0));
  m_grid->SetWidthAndHeight(static_cast<unsigned int>(std::max(ok_left - dialoglayout::c_gap - left, 0)), GetHeight());
}
