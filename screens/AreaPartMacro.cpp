/*
 * Numbers the On rows of a macro part and sends its edits to the part as whole batches. OnGetCell
 * lets the base fill a cell, then replaces the first column with a count from GetRangeIndex. Both
 * ways of adding, the chosen types and the series, end in AddRanges. The chosen types drive them:
 * any number for a plain add, exactly one for a series.
 */
#include "screens/AreaPartMacro.h"

#include "app/App.h"
#include "core/DmxRange.h"
#include "core/Printf.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersWheel.h"
#include "screens/PasteReport.h"
#include "screens/SlotSeries.h"
#include "ui/AreaButtonSoft.h"

CAreaPartMacro::CAreaPartMacro(CArea2* parent, CProxyBuilder* builder)
    : CAreaPartBase(parent, builder, "CAreaPartMacro", false) {
  HoldButton(BUTTON_ADD);
}

// Counts the rows before n, so row n itself is left out. With On, Reserved, On, row 2 gives 1 and
// its cell shows 2. An n past the end stops at the last range.
unsigned int CAreaPartMacro::GetRangeIndex(unsigned int n) const {
  if (!m_part) return 0;
  unsigned int count = 0;
  for (unsigned int i = 0; i < n && i < m_part->GetCountRange(); ++i)
    if (m_part->GetItemRange(i)->GetType() == rtOn) ++count;
  return count;
}

void CAreaPartMacro::RefreshAvailable() {
  SetAvailable(m_part ? std::vector<TRangeType>{rtOn, rtReserved} : std::vector<TRangeType>{});
}

void CAreaPartMacro::OnGetCaption(CArea2* grid, unsigned int column, std::string& text) {
  if (grid == m_grid_ranges && column == 0) {
    text = CApp::Translate("Slot/Range", true);
    return;
  }
  CAreaPartBase::OnGetCaption(grid, column, text);
}

void CAreaPartMacro::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                               CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  CAreaPartBase::OnGetCell(grid, column, row, text, colour, highlight, icons);
  if (grid != m_grid_ranges || column != 0) return;
  const CPrxPersRange* range = RangeAt(static_cast<int>(row));
  // Reserved rows keep the text and icons the base has just filled in.
  if (!range || range->GetType() != rtOn) return;
  text = strfmt::Printf("%d", static_cast<int>(GetRangeIndex(row)) + 1);
  icons.clear();
}

void CAreaPartMacro::AddChosen(bool scroll) {
  if (!m_part || m_chosen.empty()) return;
  AddRanges(this, *m_part, m_chosen);
  if (scroll) m_grid_ranges->Goto(m_grid_ranges->GetRows() + 1, false);
}

void CAreaPartMacro::OnLongClick(CArea2* area) {
  if (!m_part) return;
  if (area == m_buttons[BUTTON_ADD]) {
    if (m_chosen.size() == 1 && !m_dialog_multi && !GetPopup()) OpenSeriesDialog();
    return;
  }
  CAreaPartBase::OnLongClick(area);
}

// Every range of the part moves to the one channel, as one undoable step whatever rows are shown
// selected; the column of the rectangle does not matter.
void CAreaPartMacro::ApplyChannel(unsigned int channel, const CRect& rect) {
  if (!RangeAt(0)) return;
  // The first row holding a range triggers the move and ends the loop; a rectangle with no such
  // row changes nothing.
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (!RangeAt(row)) continue;
    m_part->SetOffsetAllRanges(channel);
    return;
  }
}

// Ranges one after the other, of the first one's width.
void CAreaPartMacro::AddSeries(unsigned int count, unsigned int minimum, unsigned int maximum) {
  if (m_chosen.size() != 1) return;
  // One range serves as the template: its type stays, and its limits are overwritten before each
  // copy is stored.
  CDmxRange range(m_chosen.front(), 0, 0, 255);
  const std::vector<TSeriesLimits> series = SeriesLimits(count, minimum, maximum);
  std::vector<CDmxRange> ranges;
  for (const TSeriesLimits& limits : series) {
    range.SetMin(limits.min);
    range.SetMax(limits.max);
    ranges.push_back(range);
  }
  // The whole series is one step of the undo history; what the part would refuse is told instead.
  const std::size_t sent = AddRanges(this, *m_part, ranges);
  // The series is reported here only when AddRanges sent every range.
  if (sent == ranges.size()) ReportSeries(*this, "CAreaPartMacro", series.size(), count, "ranges");
}
