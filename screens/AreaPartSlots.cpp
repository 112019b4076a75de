/*
 * Shows a part as one grid with its slots first and its own ranges below, and turns clicks, keys
 * and dialogs into calls on the part. SlotAt and RangeAt translate rows into mirrors, and the
 * repaint methods translate mirrors back into rows, so both directions must agree on that order.
 * Edits start from the shared selections, filtered down to what belongs to the part. Changes come
 * back through UpdateObserverMember, which rebuilds the lists of watched mirrors and repaints the
 * row concerned. Derived editors supply the cells of a slot row and the columns for channel and
 * range.
 */
#include "screens/AreaPartSlots.h"

#include <SDL.h>

#include "app/Notify.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxOptions.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "proxy/PrxSelectionPersWheel.h"
#include "proxy/SubjectList.h"
#include "proxy/UtilitiesPrxPersonality.h"
#include "screens/ScreenParts.h"
#include "screens/SlotSeries.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"

namespace {
using screenparts::c_gap;
using screenparts::HasColumn;
using screenparts::NonEmptyRectOf;

std::vector<CAreaPartEditor::TButtonEntry> SlotButtons(std::initializer_list<CAreaPartEditor::TButtonEntry> extra) {
  using E = CAreaPartSlots;
  std::vector<CAreaPartEditor::TButtonEntry> buttons = {
      {E::SHARED_ADD, ">>", false}, {E::SHARED_REMOVE, "<<", false}, {E::SLOTS_ADD_SLOT, "Add Slot", true},
      {E::SLOTS_REMOVE_SLOT, "Remove Slot", true}, {E::SHARED_CHANGE, "Change", true}, {E::SHARED_FLIP, "Flip", true}};
  // The editor's extra buttons go between Flip and Close, so the shared ones keep their relative
  // order whatever is added.
  buttons.insert(buttons.end(), extra);
  buttons.insert(buttons.end(), {{E::SHARED_CLOSE, "Close", true}, {E::SHARED_UP, "", false}, {E::SHARED_DOWN, "", false}});
  return buttons;
}
}  // namespace

CAreaPartSlots::CAreaPartSlots(CArea2* parent, CProxyBuilder* builder, const char* class_name, unsigned int columns,
                               std::initializer_list<TButtonEntry> extra, unsigned int button_count)
    : CAreaPartEditor(parent, builder, class_name, SlotButtons(extra), button_count),
      m_slots(std::make_unique<CSubjectList<CPrxPersSlot>>(CSubjectList<CPrxPersSlot>::c_max_default)),
      m_colours(std::make_unique<CSubjectList<CPrxPersSlotColour>>(CSubjectList<CPrxPersSlotColour>::c_max_default)) {
  if (m_builder) m_selection_slot = m_builder->GetSelectionSlot();
  for (unsigned held : {unsigned{SHARED_REMOVE}, unsigned{SLOTS_ADD_SLOT}, unsigned{SLOTS_REMOVE_SLOT}}) HoldButton(held);
  auto* grid = new CAreaGrid(this, true, true);
  grid->SetColumns(columns);
  // The label columns take what the fixed channel and range columns leave (OnResize).
  grid->SetAutoWidth(false);
  AddMainGrid(grid, true);
}

// Both lists are cleared with this screen as the observer while the object is still whole; the
// list of ranges belongs to the base and is not touched here.
CAreaPartSlots::~CAreaPartSlots() {
  m_colours->Clear(this);
  m_slots->Clear(this);
}

// Rows and selections.

CPrxPersSlot* CAreaPartSlots::SlotAt(int row) const {
  // A negative row is refused before the cast, which would turn it into a huge index.
  if (!m_part || row < 0) return nullptr;
  return m_part->GetItemSlot(static_cast<unsigned>(row));
}

// Range rows start after the last slot: with 3 slots, row 4 is the part's range 1 and row 2 gives
// null. Negative rows fail the same test.
CPrxPersRange* CAreaPartSlots::RangeAt(int row) const {
  if (!m_part || row < static_cast<int>(m_part->GetCountSlot())) return nullptr;
  return m_part->GetItemRange(static_cast<unsigned>(row) - m_part->GetCountSlot());
}

// The selection is shared between screens, so slots that are not in this part are dropped; the
// rest keep the selection's order.
std::vector<CPrxPersSlot*> CAreaPartSlots::OwnSlots() const {
  std::vector<CPrxPersSlot*> slots;
  if (!m_part || !m_selection_slot) return slots;
  for (CPrxPersSlot* slot : m_selection_slot->GetSelected())
    if (m_part->IndexOf(slot) >= 0) slots.push_back(slot);
  return slots;
}

std::vector<CPrxPersRange*> CAreaPartSlots::OwnRanges() const {
  std::vector<CPrxPersRange*> ranges;
  if (!m_part || !m_selection_range) return ranges;
  for (CPrxPersRange* range : m_selection_range->GetSelected()) {
    const CPrxPersSlot* slot = range->GetSlot();
    // A range inside a slot counts only if the part holds the slot and the slot still holds the
    // range. A range without a slot is looked up in the part directly.
    const bool own = slot ? m_part->IndexOf(slot) >= 0 && slot->IndexOf(range) >= 0 : m_part->IndexOf(range) >= 0;
    if (own) ranges.push_back(range);
  }
  return ranges;
}

// Leaves out the ranges inside slots, so that the remove button cannot take a range out of a
// selected slot.
std::vector<CPrxPersRange*> CAreaPartSlots::OwnPartRanges() const {
  std::vector<CPrxPersRange*> ranges;
  for (CPrxPersRange* range : OwnRanges())
    if (!range->GetSlot()) ranges.push_back(range);
  return ranges;
}

bool CAreaPartSlots::SelectionsReady() const { return m_selection_slot && m_selection_range; }

bool CAreaPartSlots::HoldsEntries() const {
  return CAreaPartEditor::HoldsEntries() || (m_selection_slot && m_selection_slot->GetCount() != 0);
}

std::vector<CSubject*> CAreaPartSlots::Watched() const {
  return {m_options, m_selection_wheel, m_selection_slot, m_selection_range};
}

void CAreaPartSlots::RebuildLists() {
  // While the screen is hidden the lists are built for a null part, even though m_part may still
  // be set.
  CPrxPersWheel* shown = GetVisible() ? m_part : nullptr;
  CPrxPersWheel::SubjectListBuildSlot(this, m_slots.get(), shown);
  SubjectListBuildSlotColour(this, m_colours.get(), shown);
  CAreaPartEditor::RebuildLists();
}

void CAreaPartSlots::ClearLists() {
  CAreaPartEditor::ClearLists();
  m_colours->Clear(this);
  m_slots->Clear(this);
}

// Observers.

void CAreaPartSlots::UpdateObserverOptions() {
  CAreaPartEditor::UpdateObserverOptions();
  m_buttons[SLOTS_ADD_SLOT]->SetLabel("Add Slot", true);
  m_buttons[SLOTS_REMOVE_SLOT]->SetLabel("Remove Slot", true);
}

// The slot selection and the slots are tried before the base's mirrors, the slot colours last.
// False tells the caller that the subject is in none of these lists.
bool CAreaPartSlots::UpdateObserverMember(CSubject* subject, unsigned int code) {
  if (subject == m_selection_slot) {
    UpdateObserverSelectionSlot();
    return true;
  }
  for (CPrxPersSlot* slot : *m_slots) {
    if (static_cast<CSubject*>(slot) != subject) continue;
    // Return straight after this call: on a release it erases the slot from the very list being
    // walked.
    UpdateObserverSlot(slot, code);
    return true;
  }
  if (CAreaPartEditor::UpdateObserverMember(subject, code)) return true;
  for (CPrxPersSlotColour* colour : *m_colours) {
    if (static_cast<CSubject*>(colour) != subject) continue;
    UpdateObserverSlotColour(colour, code);
    return true;
  }
  return false;
}

void CAreaPartSlots::UpdateObserverSelectionSlot() {
  UpdateControls();
  m_grid_main->Invalidate();
}

void CAreaPartSlots::UpdateObserverSlot(CPrxPersSlot* slot, unsigned int code) {
  // A released slot is only dropped from the list and from the observed subjects; the rebuild and
  // repaint below are for slots that still exist.
  if (code == NOTIFY_RELEASE) {
    m_slots->Erase(slot);
    RemoveSubject(slot);
    return;
  }
  // A slot's change may have altered which colours and ranges it holds, so both lists are rebuilt
  // before the controls are updated. The list of slots stays as it is.
  CPrxPersWheel* shown = GetVisible() ? m_part : nullptr;
  SubjectListBuildSlotColour(this, m_colours.get(), shown);
  CPrxPersWheel::SubjectListBuildRange(this, m_ranges.get(), shown);
  RefreshAvailable();
  UpdateControls();
  RepaintSlot(slot);
}

void CAreaPartSlots::UpdateObserverSlotColour(CPrxPersSlotColour* colour, unsigned int code) {
  if (code == NOTIFY_RELEASE) {
    m_colours->Erase(colour);
    RemoveSubject(colour);
    return;
  }
  RepaintSlot(colour->GetSlot());
}

// Slots come first in the grid, so the index in the part is also the row. A null slot or one of
// another part gives -1 and repaints nothing.
void CAreaPartSlots::RepaintSlot(const CPrxPersSlot* slot) {
  const int index = m_part && slot ? m_part->IndexOf(slot) : -1;
  if (index >= 0) m_grid_main->InvalidateRow(static_cast<unsigned>(index));
}

// A range inside a slot has no row of its own, so its slot's row is repainted. Otherwise the slot
// count is added: with 3 slots, range 1 is row 4.
void CAreaPartSlots::RepaintRange(const CPrxPersRange* range) {
  if (range->GetSlot()) {
    RepaintSlot(range->GetSlot());
    return;
  }
  const int index = m_part ? m_part->IndexOf(range) : -1;
  if (index >= 0) m_grid_main->InvalidateRow(m_part->GetCountSlot() + static_cast<unsigned>(index));
}

// Grid.

bool CAreaPartSlots::MainCell(unsigned int column, unsigned int row, std::string& text, bool& highlight,
                              std::vector<COrlamoImage>& icons) {
  // The slot is tried first; a row past both slots and ranges returns false and leaves the outputs
  // alone.
  if (CPrxPersSlot* slot = SlotAt(static_cast<int>(row))) {
    highlight = m_selection_slot && m_selection_slot->IsSelected(slot);
    SlotCell(slot, column, row, text, icons);
    return true;
  }
  CPrxPersRange* range = RangeAt(static_cast<int>(row));
  if (!range) return false;
  highlight = m_selection_range && m_selection_range->IsSelected(range);
  RangeCell(*range, column, ChannelColumn(), RangeColumn(), text, icons);
  return true;
}

// Buttons.

void CAreaPartSlots::OnChange(CArea2* area) {
  if (SelectionsReady()) CAreaPartEditor::OnChange(area);
}

void CAreaPartSlots::OnMainGridChanged() {
  // The selections are taken first so that the controls are updated from the new ones.
  SelectFromGrid();
  UpdateControls();
}

void CAreaPartSlots::OnButton(CArea2* area) {
  const std::vector<CPrxPersSlot*> slots = OwnSlots();
  if (area == m_buttons[SHARED_REMOVE]) {
    const std::vector<CPrxPersRange*> ranges = OwnPartRanges();
    if (!ranges.empty()) m_part->Remove(ranges);
  } else if (area == m_buttons[SLOTS_ADD_SLOT]) {
    // The new slot goes right after the first selected one: with index 2 selected, 3 is passed.
    // With no slot selected, -1 is passed instead.
    m_part->AddSlot(true, slots.empty() ? -1 : m_part->IndexOf(slots.front()) + 1);
  } else if (area == m_buttons[SLOTS_REMOVE_SLOT]) {
    if (!slots.empty()) m_part->Remove(slots);
  } else if (area == m_buttons[SHARED_UP] || area == m_buttons[SHARED_DOWN]) {
    const bool up = area == m_buttons[SHARED_UP];
    const std::vector<CPrxPersRange*> ranges = OwnRanges();
    // A single selected slot takes precedence over any selected range. The selection is stepped
    // after the move, in the same direction, to follow the moved entry.
    if (slots.size() == 1) {
      m_part->Move(slots.front(), up ? -1 : 1);
      up ? m_selection_slot->Previous(m_part) : m_selection_slot->Next(m_part);
    } else if ((slots.empty() || MovesRangeBesideSlots()) && ranges.size() == 1 && !ranges.front()->GetSlot()) {
      m_part->Move(ranges.front(), up ? -1 : 1);
      up ? m_selection_range->Previous(m_part) : m_selection_range->Next(m_part);
    }
  } else if (area == m_buttons[SHARED_FLIP]) {
    // Unlike removal, flipping also covers the selected ranges that lie inside slots.
    for (CPrxPersRange* range : OwnRanges()) range->Flip();
  }
}

void CAreaPartSlots::OnLongClick(CArea2* area) {
  if (!m_part || !SelectionsReady()) return;
  // A long press on the remove button clears all slots, whereas a click removes just the selected
  // ones.
  if (area == m_buttons[SLOTS_REMOVE_SLOT]) {
    m_part->ClearSlots();
  } else if (area == m_buttons[SLOTS_ADD_SLOT]) {
    OpenSeriesDialog();
  } else {
    CAreaPartEditor::OnLongClick(area);
  }
}

// Dialogs.

bool CAreaPartSlots::OpenChannelFor(const CPrxPersSlot* slot, const CPrxPersRange* range) {
  // A given slot wins over the range, and its first range supplies the channel shown. If that
  // yields no range, the dialog stays closed and false is returned.
  const CPrxPersRange* shown = slot ? slot->GetItemRange(0u) : range;
  if (!shown) return false;
  OpenChannelDialog("Set Channel", shown->GetOffset());
  return true;
}

// All slots of a part share one channel: any slot row with ranges moves every slot, as one step of
// the undo history however many slot rows are shown.
void CAreaPartSlots::ApplyChannel(unsigned int channel, const CRect& rect) {
  bool slots_moved = false;
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (const CPrxPersSlot* slot = SlotAt(row)) {
      // A slot without ranges cannot trigger the move. If rows 0 to 2 are slots and row 0 is
      // empty, row 1 moves them all and row 2 is skipped.
      if (slot->GetCountRange() == 0 || slots_moved) continue;
      m_part->SetOffsetAllSlots(channel);
      slots_moved = true;
    } else if (CPrxPersRange* range = RangeAt(row)) {
      // The part's own ranges change one by one, and only if the rectangle covers the channel
      // column; slot rows are not tested for it.
      if (HasColumn(rect, static_cast<int>(ChannelColumn()))) range->SetOffset(channel);
    }
  }
}

CAreaButtonSoft* CAreaPartSlots::SeriesButton() const { return m_buttons[SLOTS_ADD_SLOT]; }

void CAreaPartSlots::AddSeries(unsigned int count, unsigned int minimum, unsigned int maximum) {
  const std::vector<TSeriesLimits> series = SeriesLimits(count, minimum, maximum);
  // Each pair of limits becomes a slot through its own AddSlot call, with -1 as the position, so
  // the selected slot plays no role here.
  for (const TSeriesLimits& limits : series)
    m_part->AddSlot(static_cast<unsigned>(limits.min), static_cast<unsigned>(limits.max), -1);
  ReportSeries(*this, GetMyClassName().c_str(), series.size(), count, "slots");
}

// Keys.

CAreaButtonSoft* CAreaPartSlots::KeyButton(int key, bool down) const {
  // Insert depends on the focus: it adds the chosen types from the types grid and a slot from the
  // main grid. With the focus elsewhere, null leaves the key to others.
  if (key != SDLK_INSERT) return CAreaPartEditor::KeyButton(key, down);
  if (GetFocus() == m_grid_available) return m_buttons[SHARED_ADD];
  return GetFocus() == m_grid_main ? m_buttons[SLOTS_ADD_SLOT] : nullptr;
}

void CAreaPartSlots::OnKeyDown(int key, bool& handled) {
  // Keys are ignored until the slot selection has been found.
  if (m_selection_slot) CAreaPartEditor::OnKeyDown(key, handled);
}

// Tab is taken on its press only.
void CAreaPartSlots::OnKeyUp(int key, bool& handled) {
  if (m_selection_slot && key != SDLK_TAB) CAreaPartEditor::OnKeyUp(key, handled);
}

// Layout.

int CAreaPartSlots::LayoutSlots(std::initializer_list<unsigned int> stacked) {
  int grid_height = 0;
  // LayoutShared must run first, as it supplies the left edge and the grid height that
  // LayoutMainGrid needs at the end.
  const int left = LayoutShared(grid_height);
  const int width = static_cast<int>(GetWidth());
  const int right = RightColumn();
  StackButtons(right, 0, {SLOTS_ADD_SLOT, SLOTS_REMOVE_SLOT});
  const int top = 2 * (c_button_height + c_gap);
  const int half = (c_button_width - c_gap) / 2;
  m_buttons[SHARED_UP]->SetRect(NonEmptyRectOf(right, top, half, c_button_height));
  // Up and Down share one row below the two slot buttons. Down takes all the width left to the
  // screen's edge, including the pixel lost when halving an odd number.
  m_buttons[SHARED_DOWN]->SetRect(
      NonEmptyRectOf(right + half + c_gap, top, width - (right + half + c_gap), c_button_height));
  StackButtons(right, top + c_button_height + c_gap, stacked);
  LayoutMainGrid(left, grid_height);
  return grid_height;
}
