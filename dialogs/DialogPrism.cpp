/*
 * Collects the glyphs of one page whose labels carry a facet number into a sorted list and lets
 * the grid draw from it on demand. UpdateControls rebuilds the list and tells the grid its row
 * count; the grid then asks OnGetCell for each cell and reports a choice to OnSelect. The choice
 * is kept as a facet number, not as a row index, so it still fits after the list is rebuilt.
 */
#include "dialogs/DialogPrism.h"

#include <algorithm>

#include "app/App.h"
#include "core/AsciiCase.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaCaptionBar.h"
#include "ui/AreaGrid.h"
#include "ui/GlyphManager.h"

namespace {

constexpr const char* c_prism_glyph_page = "prism";
constexpr const char* c_facet_prefix = "facet_";
// More digits than any facet count could need; longer numbers are no facet count.
constexpr size_t c_max_digits = 6;

}  // namespace

CDialogPrism::CDialogPrism(CArea2* parent) : CDialogPicker(parent, "CDialogPrism", c_width, c_height) {
  m_ok = NewButton("Ok");
  m_cancel = NewButton("Cancel");
  m_grid = NewGrid(false, true, false);
  m_caption = dialogparts::NewCaption(this, "Select Prism");
  AddArea(m_caption);
  AddArea(m_ok);
  AddArea(m_cancel);
  AddArea(m_grid);
  // Comes last because it sets the row count of the grid made above.
  UpdateControls();
}

CDialogPrism::~CDialogPrism() = default;

unsigned int CDialogPrism::FacetNumber(const std::string& label) {
  const size_t prefix = std::char_traits<char>::length(c_facet_prefix);
  // At least one digit must follow the prefix, and at most six, so the number stays within 999999
  // and cannot overflow. "facet_12" gives 1, then 1 * 10 + 2 = 12; "facet_", "facet_1a" and
  // "facet_0" all give 0.
  if (label.size() <= prefix || label.size() > prefix + c_max_digits) return 0;
  if (!EqualsIgnoringCase(label.substr(0, prefix), c_facet_prefix)) return 0;
  unsigned int number = 0;
  for (size_t i = prefix; i < label.size(); ++i) {
    if (label[i] < '0' || label[i] > '9') return 0;
    number = number * 10 + static_cast<unsigned int>(label[i] - '0');
  }
  return number;
}

// A glyph of several files stands once per file in the page: each counts once here.
void CDialogPrism::UpdateControls() {
  m_facets.clear();
  if (const CGlyphPage* page = CGlyphManager::Instance().GetItem(c_prism_glyph_page)) {
    for (unsigned int i = 0; i < page->GetCount(); ++i) {
      const CGlyph* glyph = page->GetItem(i);
      if (!glyph) continue;
      const unsigned int number = FacetNumber(glyph->GetLabel());
      const bool known = std::any_of(m_facets.begin(), m_facets.end(),
                                     [number](const CFacet& facet) { return facet.number == number; });
      if (number > 0 && !known) m_facets.push_back({number, glyph->GetLabel()});
    }
  }
  std::sort(m_facets.begin(), m_facets.end(),
            [](const CFacet& a, const CFacet& b) { return a.number < b.number; });
  m_grid->SetRows(static_cast<unsigned int>(m_facets.size()));
  m_grid->Invalidate();
}

void CDialogPrism::Set(unsigned int prism) {
  // A number without a row highlights nothing, yet Get still returns it.
  m_chosen = prism;
  m_grid->Invalidate();
}

void CDialogPrism::OnGetCaption(CArea2* grid, unsigned int column, std::string& text) {
  if (grid == m_grid && column == 0) text = CApp::Translate("Prism", true);
}

void CDialogPrism::OnGetCell(CArea2*, unsigned int, unsigned int row, std::string& text, CColour8& colour,
                             bool& highlight, std::vector<COrlamoImage>& icons) {
  if (row < m_facets.size()) {
    const CFacet& facet = m_facets[row];
    // The glyph is looked up by label each time instead of being held by pointer, so a row whose
    // glyph has left the page is drawn without text or picture.
    if (CGlyph* glyph = CGlyphManager::Instance().GetItem(c_prism_glyph_page, facet.label)) {
      text = glyph->GetLabel();
      highlight = facet.number == m_chosen;
      COrlamoImage picture;
      glyph->Get(picture, c_icon_size);
      icons.push_back(picture);
    }
  }
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CDialogPrism::OnSelect(CArea2*, unsigned int, unsigned int row) {
  if (row >= m_facets.size()) return;
  m_chosen = m_facets[row].number;
  m_grid->Invalidate();
}

void CDialogPrism::OnResize() {
  const int left = dialoglayout::PlaceCaption(*this, *m_caption);
  const int ok_left = dialoglayout::StackButtons(*this, *m_ok, *m_cancel);
  m_grid->SetTopLeft(CPoint(left, 0));
  // A negative width would become a huge one as unsigned, hence the floor of 0.
  m_grid->SetWidthAndHeight(static_cast<unsigned int>(std::max(ok_left - dialoglayout::c_gap - left, 0)), GetHeight());
}
