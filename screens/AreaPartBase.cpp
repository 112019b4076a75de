/*
 * Provides what editors of a part's ranges have in common: a three-column grid of ranges, the
 * buttons that act on it, and the dialogs for channel and limits. A row number in the grid is the
 * index of the range in m_part, and RangeAt turns one into the other. The grid's selection actions
 * are passed to m_selection_range, while the framed cells decide what Change edits. UpdateShared
 * then enables the buttons to suit both, so it has to run again after either of them changes.
 */
#include "screens/AreaPartBase.h"

#include <SDL.h>

#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "screens/ScreenParts.h"
#include "ui/AreaButtonSoft.h"

namespace {
// A free function, because its result is needed to construct CAreaPartEditor, before this class's
// own members exist.
std::vector<CAreaPartEditor::TButtonEntry> RangeButtons(bool add_buttons) {
  using B = CAreaPartBase;
  std::vector<CAreaPartEditor::TButtonEntry> buttons = {
      {B::BUTTON_ADD, ">>", false}, {B::BUTTON_REMOVE, "<<", false}, {B::BUTTON_CHANGE, "Change", true},
      {B::BUTTON_FLIP, "Flip", true}, {B::BUTTON_CLOSE, "Close", true}};
  if (add_buttons)
    buttons.insert(buttons.end(), {{B::BUTTON_ADD_ALL, "Add All", true}, {B::BUTTON_ADD_RGB, "Add RGB", true},
                                   {B::BUTTON_ADD_RGBW, "Add RGBW", true}, {B::BUTTON_ADD_CMY, "Add CMY", true}});
  buttons.insert(buttons.end(), {{B::BUTTON_UP, "", false}, {B::BUTTON_DOWN, "", false}});
  return buttons;
}
}  // namespace

CAreaPartBase::CAreaPartBase(CArea2* parent, CProxyBuilder* builder, const char* class_name, bool add_buttons)
    : CAreaPartEditor(parent, builder, class_name, RangeButtons(add_buttons), BUTTON_COUNT) {
  HoldButton(BUTTON_REMOVE);
  // The add buttons are requested from RangeButtons under the same condition, so they are sized
  // just when they were asked for.
  if (add_buttons)
    for (TButton add : {BUTTON_ADD_ALL, BUTTON_ADD_RGB, BUTTON_ADD_RGBW, BUTTON_ADD_CMY})
      m_buttons[add]->SetWidthAndHeight(c_button_width, c_button_height);
  m_grid_ranges = new CAreaGridSmart<CPrxPersRange>(this, true, true);
  // Has to agree with the captions in MainCaption and with the column numbers tested in Change,
  // ApplyRange and UpdateShared: 0 is the type, 1 the channel and 2 the range.
  m_grid_ranges->SetColumns(3);
  m_grid_ranges->SetOnGetCount([this](CArea2* sender) { return OnGetCount(sender); });
  m_grid_ranges->SetOnGetItem([this](CArea2* sender, unsigned int row) { return OnGetItem(sender, row); });
  m_grid_ranges->SetOnDoSelection([this](CArea2* sender, TSelectionAction action) { OnDoSelection(sender, action); });
  AddMainGrid(m_grid_ranges, false);
}

bool CAreaPartBase::RectHasColumn(const CRect& rect, int column) { return screenparts::HasColumn(rect, column); }

CPrxPersRange* CAreaPartBase::RangeAt(int row) const {
  // A negative row, as from an empty cell frame, is stopped here, since the cast below would turn
  // it into a huge index.
  if (!m_part || row < 0) return nullptr;
  return m_part->GetItemRange(static_cast<unsigned>(row));
}

// Derived editors that override this still have to call UpdateShared, or the common buttons and
// row counts go stale.
void CAreaPartBase::UpdateControls() { UpdateShared(); }

void CAreaPartBase::UpdateShared() {
  const CRect rect = m_grid_ranges->GetSelectionRect();
  if (!m_part) {
    // Entries can be null, for example when the add buttons weren't requested. Add is left out
    // because it is set from m_chosen just below.
    for (unsigned b = 0; b < BUTTON_COUNT; ++b)
      if (m_buttons[b] && b != BUTTON_ADD) m_buttons[b]->SetEnabled(false);
    m_buttons[BUTTON_ADD]->SetEnabled(!m_chosen.empty());
    // Without its part (its creation undone) the editor still lets the user leave.
    m_buttons[BUTTON_CLOSE]->SetEnabled(true);
    m_grid_available->SetRows(static_cast<unsigned>(m_available.size()));
    m_grid_ranges->SetRows(0);
    return;
  }
  PaintFocus();
  const unsigned count = m_part->GetCountRange();
  const unsigned selected = m_selection_range ? m_selection_range->GetCount() : 0;
  // A selection or a cell frame left from another part has nothing of this part to act on.
  bool selected_here = false;
  for (unsigned i = 0; i < selected && !selected_here; ++i) selected_here = m_part->IndexOf(m_selection_range->GetItem(i)) >= 0;
  m_buttons[BUTTON_FLIP]->SetEnabled(selected_here);
  // Change needs a frame one column wide, in the channel or range column, whose top row holds a
  // range. With five ranges a frame starting at row 4 passes and one at row 5 doesn't. The test
  // for a negative top comes before the cast to unsigned.
  m_buttons[BUTTON_CHANGE]->SetEnabled(rect.GetWidth() == 1 && (rect.GetLeft() == 1 || rect.GetLeft() == 2) &&
                                       rect.GetHeight() >= 1 && rect.GetTop() >= 0 &&
                                       static_cast<unsigned>(rect.GetTop()) < count);
  // Stays -1 unless exactly one range is selected and it belongs to this part, which disables both
  // Up and Down.
  const int index = selected == 1 ? m_part->IndexOf(m_selection_range->GetItem(0)) : -1;
  m_buttons[BUTTON_UP]->SetEnabled(index > 0);
  // With three ranges, index 2 gives 3 < 3, so the last range can't move down; index 0 fails the
  // test for Up in the same way.
  m_buttons[BUTTON_DOWN]->SetEnabled(index >= 0 && static_cast<unsigned>(index) + 1 < count);
  m_buttons[BUTTON_CLOSE]->SetEnabled(true);
  m_buttons[BUTTON_ADD]->SetEnabled(!m_chosen.empty());
  m_buttons[BUTTON_REMOVE]->SetEnabled(count != 0);
  m_grid_available->SetRows(static_cast<unsigned>(m_available.size()));
  m_grid_ranges->SetRows(count);
}

// Observers.

void CAreaPartBase::UpdateObserverSelectionRange() {
  // Cleared elsewhere (another screen, an undo): the grid's cell frame goes with it.
  if (!m_selection_range || m_selection_range->GetCount() == 0) m_grid_ranges->SetSelectionRect(CRect());
  CAreaPartEditor::UpdateObserverSelectionRange();
}

void CAreaPartBase::RepaintRange(const CPrxPersRange* range) {
  // A range of another part gives a negative index and is ignored.
  const int index = m_part ? m_part->IndexOf(range) : -1;
  if (index >= 0) m_grid_ranges->InvalidateRow(static_cast<unsigned>(index));
}

// Grids.

const char* CAreaPartBase::MainCaption(unsigned int column) const {
  static const char* const c_captions[] = {"Type", "Channel", "Range"};
  return column < 3 ? c_captions[column] : nullptr;
}

bool CAreaPartBase::MainCell(unsigned int column, unsigned int row, std::string& text, bool& highlight,
                             std::vector<COrlamoImage>& icons) {
  CPrxPersRange* range = RangeAt(static_cast<int>(row));
  // Returning false tells the caller that the row has no range; the text, highlight and icons are
  // then untouched.
  if (!range) return false;
  RangeCell(*range, column, 1, 2, text, icons);
  highlight = m_selection_range && m_selection_range->IsSelected(range);
  return true;
}

// m_selection_range must be set by the time this is called; unlike OnDoSelection, it makes no test
// of its own.
void CAreaPartBase::SelectFromGrid() { m_selection_range->Set(m_grid_ranges->GetItems()); }

unsigned int CAreaPartBase::OnGetCount(CArea2* grid) {
  return grid == m_grid_ranges && m_part ? m_part->GetCountRange() : 0;
}

CPrxPersRange* CAreaPartBase::OnGetItem(CArea2* grid, unsigned int row) {
  return grid == m_grid_ranges ? RangeAt(static_cast<int>(row)) : nullptr;
}

void CAreaPartBase::OnDoSelection(CArea2* grid, TSelectionAction action) {
  // Selection actions from other grids don't concern the ranges, and without a selection object
  // there is nothing to update.
  if (grid != m_grid_ranges || !m_selection_range) return;
  switch (action) {
    case SELECTION_ACTION_CLEAR: m_selection_range->Clear(false); break;
    case SELECTION_ACTION_ADD: m_selection_range->Add(m_grid_ranges->GetItems()); break;
    case SELECTION_ACTION_SET: m_selection_range->Set(m_grid_ranges->GetItems()); break;
    case SELECTION_ACTION_TOGGLE: m_selection_range->Toggle(m_grid_ranges->GetItems()); break;
    default: break;
  }
}

// Buttons.

void CAreaPartBase::OnButton(CArea2* area) {
  const unsigned selected = m_selection_range ? m_selection_range->GetCount() : 0;
  if (area == m_buttons[BUTTON_REMOVE]) {
    // Passed as a copy, so that the list being worked through stays intact if the removal changes
    // the selection.
    if (selected) m_part->Remove(std::vector<CPrxPersRange*>(m_selection_range->GetSelected()));
  } else if (area == m_buttons[BUTTON_UP] || area == m_buttons[BUTTON_DOWN]) {
    // Moving is defined for a single range; with none or several selected the press does nothing.
    if (selected != 1) return;
    const bool up = area == m_buttons[BUTTON_UP];
    m_part->Move(m_selection_range->GetItem(0), up ? -1 : 1);
    if (up) {
      m_selection_range->Previous(m_part);
    } else {
      m_selection_range->Next(m_part);
    }
  } else if (area == m_buttons[BUTTON_FLIP]) {
    if (selected) m_part->Flip(std::vector<CPrxPersRange*>(m_selection_range->GetSelected()));
  }
}

// The dialogs start from the range in the top row of the frame, but ApplyRange later writes the
// result to every row the frame covers that has a range.
void CAreaPartBase::Change() {
  if (!m_part || GetPopup()) return;
  const CRect rect = m_grid_ranges->GetSelectionRect();
  CPrxPersRange* range = RangeAt(rect.GetTop());
  if (!range) return;
  if (rect.GetLeft() == 1 && rect.GetWidth() == 1) {
    OpenChannelDialog(ChannelCaption(), range->GetOffset());
  } else if (rect.GetLeft() == 2) {
    OpenRangeDialog(range);
  }
}

// The values have to lie between 0 and 255, because the casts keep the low eight bits: 256 would
// be stored as 0. A frame with top 2 and height 3 changes rows 2, 3 and 4.
void CAreaPartBase::ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect) {
  if (!RectHasColumn(rect, 2)) return;
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row)
    if (CPrxPersRange* range = RangeAt(row))
      range->SetMinMax(static_cast<unsigned char>(minimum), static_cast<unsigned char>(maximum));
}

// Keys.

CAreaButtonSoft* CAreaPartBase::KeyButton(int key, bool down) const {
  switch (key) {
    case SDLK_DELETE: return m_buttons[BUTTON_REMOVE];
    case SDLK_INSERT: return m_buttons[BUTTON_ADD];
    default: return CAreaPartEditor::KeyButton(key, down);
  }
}

// Layout: the ranges grid beside the types grid; Up, Down, Change and Flip on the right.
void CAreaPartBase::OnResize() {
  int grid_height = 0;
  // Has to come first: it returns the left edge of the ranges grid and sets the height that
  // LayoutMainGrid uses.
  const int ranges_left = LayoutShared(grid_height);
  StackButtons(RightColumn(), 0, {BUTTON_UP, BUTTON_DOWN, BUTTON_CHANGE, BUTTON_FLIP});
  LayoutMainGrid(ranges_left, grid_height);
}
