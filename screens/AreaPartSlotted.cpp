/*
 * Paints the grid of a gobo or prism wheel part and decides which of its buttons can be pressed.
 * Slot rows come first and the part's own ranges follow. SelectFromGrid turns the grid's rectangle
 * into entries of the shared slot and range selections, and UpdateControls then works out the
 * enabled buttons from those selections together with the rectangle. ColumnType is the one mapping
 * from grid column to range type, so painting, selecting and editing agree on what a column holds.
 */
#include "screens/AreaPartSlotted.h"

#include <algorithm>
#include <iterator>

#include "app/App.h"
#include "core/Attribute.h"
#include "core/DmxRange.h"
#include "core/Printf.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxGobo.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxPersonality.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "screens/UtilitiesAttribute.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"

namespace {
constexpr unsigned int c_slotted_channel_width = 36;
constexpr unsigned int c_range_width = 66;

// The range types a gobo or prism wheel may take once each, in the order the list shows them.
constexpr TRangeType c_available[] = {rtScroll,
                                      rtIndexMsb,
                                      rtIndexLsb,
                                      rtRotateCw,
                                      rtRotateCcw,
                                      rtShake,
                                      rtFunctionManual,
                                      rtFunctionScroll,
                                      rtFunctionRotationCw,
                                      rtFunctionRotationCcw,
                                      rtFunctionShake,
                                      rtFunctionScrollRotationCw,
                                      rtFunctionScrollRotationCcw};
// Indexed by column minus 2, so the order must match the captions in MainCaption, and there must
// be c_columns - 2 entries: five types for columns 2 to 6.
constexpr TRangeType c_column_types[] = {rtOn, rtShake, rtRotateCw, rtRotateCcw, rtScroll};

bool IsSlotted(TPart kind) { return kind == part::Gobo || kind == part::Prism; }
}  // namespace

CAreaPartSlotted::CAreaPartSlotted(CArea2* parent, CProxyBuilder* builder)
    : CAreaPartSlots(parent, builder, "CAreaPartSlotted", c_columns, {{BUTTON_CLEAR, "Clear", true}}, BUTTON_COUNT) {
  if (m_builder) m_gobos = m_builder->GetGoboManager();
  // The base constructor has built the buttons and grids by now, and UpdateControls dereferences
  // them without a check.
  UpdateControls();
}

void CAreaPartSlotted::InitializeManager() {
  LookUpMirrors();
  if (!m_builder) return;
  m_selection_slot = m_builder->GetSelectionSlot();
  m_gobos = m_builder->GetGoboManager();
}

// Both bounds keep the array index in range: column 2 gives rtOn and column 6 gives rtScroll,
// while 0, 1 and 7 give rtUnknown.
TRangeType CAreaPartSlotted::ColumnType(unsigned int column) {
  return column >= 2 && column < c_columns ? c_column_types[column - 2] : rtUnknown;
}

// Rows and selections.

CPrxPersSlot* CAreaPartSlotted::FirstOwnSlot() const {
  // The selection is shared, so its first entry may belong to another wheel; the result is then
  // null even if a later entry belongs to this one. An empty selection gives null on either
  // branch.
  CPrxPersSlot* first = m_selection_slot ? m_selection_slot->GetItem(0) : nullptr;
  return m_part && m_part->IndexOf(first) >= 0 ? first : nullptr;
}

void CAreaPartSlotted::SelectFromGrid() {
  if (!m_selection_slot || !m_selection_range) return;
  // Both selections are emptied first so that they end up holding just what the rectangle covers.
  m_selection_range->Clear(false);
  m_selection_slot->Clear(false);
  const CRect rect = m_grid_main->GetSelectionRect();
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (CPrxPersSlot* slot = SlotAt(row)) {
      m_selection_slot->Add(slot, false);
      // The lower bound of 2 skips the picture and channel columns. Selecting columns 0 to 3 of a
      // slot adds the slot with its first rtOn and rtShake ranges; selecting column 0 alone adds
      // the slot and no range.
      for (int column = std::max(rect.GetLeft(), 2); column < rect.GetLeft() + rect.GetWidth(); ++column)
        if (CPrxPersRange* range = slot->GetItemRange(ColumnType(static_cast<unsigned>(column)), 0))
          m_selection_range->Add(range, false);
    } else if (CPrxPersRange* range = RangeAt(row)) {
      // A row of an own range adds that range whichever columns are selected.
      m_selection_range->Add(range, false);
    }
  }
  UpdateControls();
}

// Available types and controls.

void CAreaPartSlotted::RefreshAvailable() {
  SetAvailableOnce(m_part && IsSlotted(m_part->GetPart()), c_available, std::size(c_available));
}

void CAreaPartSlotted::UpdateControls() {
  const CRect rect = m_grid_main->GetSelectionRect();
  // Without a part or a range selection these stay false, which disables the buttons that act on
  // the selection.
  bool change = false, flip = false, clear = false, up = false, down = false;
  if (m_selection_range && m_part) {
    PaintFocus();
    const std::vector<CPrxPersRange*> ranges = OwnRanges();
    flip = !ranges.empty();
    clear = flip && rect.GetLeft() >= 2;
    change = rect.GetLeft() >= 1 && rect.GetWidth() == 1 && rect.GetHeight() >= 1;
    if (ranges.size() == 1) {
      // With exactly one range the column alone decides. A slot's range in column 4 turns Change
      // off here, but the slot case below turns it on again.
      change = rect.GetLeft() == 1 || rect.GetLeft() == 2;
      // A range inside a slot gets -1, which leaves both Up and Down off: only the part's own
      // ranges have a place to move within the part.
      const int index = ranges.front()->GetSlot() ? -1 : m_part->IndexOf(ranges.front());
      up = index > 0;
      down = index >= 0 && static_cast<unsigned>(index) + 1 < m_part->GetCountRange();
    }
    // A selected slot overrides what the ranges decided, so Up and Down then describe the slot.
    // Its index cannot be negative because FirstOwnSlot has checked it; of 8 slots, index 7 gives
    // 8 < 8 and disables Down.
    if (const CPrxPersSlot* slot = FirstOwnSlot()) {
      change = true;
      const int index = m_part->IndexOf(slot);
      up = index > 0;
      down = static_cast<unsigned>(index) + 1 < m_part->GetCountSlot();
    }
  }
  m_buttons[BUTTON_CHANGE]->SetEnabled(change);
  m_buttons[BUTTON_FLIP]->SetEnabled(flip);
  m_buttons[BUTTON_CLEAR]->SetEnabled(clear);
  m_buttons[BUTTON_UP]->SetEnabled(up);
  m_buttons[BUTTON_DOWN]->SetEnabled(down);
  m_buttons[BUTTON_ADD]->SetEnabled(!m_chosen.empty());
  // Remove depends on the part having own ranges at all, not on one being selected.
  m_buttons[BUTTON_REMOVE]->SetEnabled(m_part && m_part->GetCountRange() != 0);
  for (TButton always : {BUTTON_ADD_SLOT, BUTTON_REMOVE_SLOT, BUTTON_CLOSE}) m_buttons[always]->SetEnabled(true);
  m_grid_available->SetRows(static_cast<unsigned>(m_available.size()));
  // The count must cover the same rows that SlotAt and RangeAt resolve: 8 slots and 3 own ranges
  // make 11 rows.
  m_grid_main->SetRows(m_part ? m_part->GetCountSlot() + m_part->GetCountRange() : 0);
}

void CAreaPartSlotted::UpdateObserverOptions() {
  CAreaPartSlots::UpdateObserverOptions();
  // Clear is this editor's own button, so its label is renewed here after the base has done its
  // part.
  m_buttons[BUTTON_CLEAR]->SetLabel("Clear", true);
}

// Grid.

const char* CAreaPartSlotted::MainCaption(unsigned int column) const {
  static const char* const c_captions[c_columns] = {"Slot/Type", "Chn",      "Default", "Shake",
                                                    "Rot. CW",   "Rot. CCW", "Scroll"};
  return column < c_columns ? c_captions[column] : nullptr;
}

void CAreaPartSlotted::SlotCell(CPrxPersSlot* slot, unsigned int column, unsigned int row, std::string& text,
                                std::vector<COrlamoImage>& icons) {
  if (column == 0) {
    CRect rect = m_grid_main->GetCellRect(0, static_cast<int>(row));
    rect.ShrinkToProportion(1.0f, false);
    rect.Shrink(2);
    // A cell too small for the margins could leave no width or a negative one, which the casts to
    // unsigned would turn into a huge picture.
    if (rect.GetWidth() > 0 && rect.GetHeight() > 0) {
      COrlamoImage picture(static_cast<unsigned>(rect.GetWidth()), static_cast<unsigned>(rect.GetHeight()));
      static const CPrxPersonality c_no_personality;
      DrawAttribute(PartToAttribute(m_part->GetPart()), slot->GetArgument(), GetColourPen(), GetColourBrush(),
                    c_no_personality, picture, m_gobos);
      icons.push_back(std::move(picture));
    }
    if (slot->GetGobo()) text = slot->GetGobo()->GetLabel();
  } else if (column == 1) {
    // Offsets count from 0 and channels are shown from 1, so offset 0 reads as 1. A slot without
    // ranges leaves the cell empty.
    if (const CPrxPersRange* first = slot->GetItemRange(0u)) text = strfmt::Printf("%u", first->GetOffset() + 1);
  } else if (const CPrxPersRange* range = slot->GetItemRange(ColumnType(column), 0)) {
    text = MinMaxText(*range);
  }
}

// Layout: the Change, Flip and Clear buttons below the slot buttons; the label column takes what
// the fixed channel and range columns leave.
void CAreaPartSlotted::OnResize() {
  LayoutSlots({BUTTON_CHANGE, BUTTON_FLIP, BUTTON_CLEAR});
  m_grid_main->SetCustomWidth(1, c_slotted_channel_width);
  for (unsigned column = 2; column < c_columns; ++column) m_grid_main->SetCustomWidth(column, c_range_width);
  // Set last, because the width left over depends on the other columns: they take 36 + 5 * 66 =
  // 366 together.
  m_grid_main->SetCustomWidth(0, m_grid_main->GetColumnWidthLeft(0, 0));
}
