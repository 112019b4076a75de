/*
 * Edits a colour fix part through one grid whose rows are slots first, then the part's own ranges.
 * The selection rectangle drives everything: SelectFromGrid turns it into the slot and range
 * selections, UpdateControls decides from both which buttons work, and Change opens the dialog for
 * the top-left cell. A dialog's result returns through ApplyRange or OnCloseOther and goes to the
 * rectangle as it stands at closing. Where slots and ranges are selected together, slots win for
 * Up and Down, Delete and copying.
 */
#include "screens/AreaPartColour.h"

#include <SDL.h>

#include <algorithm>
#include <iterator>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "core/Attribute.h"
#include "core/DmxRange.h"
#include "core/OrlamoImage.h"
#include "core/Printf.h"
#include "dialogs/DialogProgrammerColour.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersSlotColour.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "screens/PasteReport.h"
#include "screens/ScreenParts.h"
#include "screens/UtilitiesAttribute.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"

namespace {
constexpr unsigned int c_width_channel = 36;
constexpr unsigned int c_width_range = 56;
// The part's own range types, in the order they are offered.
constexpr TRangeType c_part_types[] = {rtScroll, rtRandom, rtFunctionManual, rtFunctionScroll, rtFunctionRandom};

using screenparts::HasColumn;

// Keeps a range from entering the selection list twice.
template <typename T>
bool IsIn(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

CAreaPartColour::CAreaPartColour(CArea2* parent, CProxyBuilder* builder)
    : CAreaPartSlots(parent, builder, "CAreaPartColour", 6,
                     {{BUTTON_REMOVE_COLOUR, "Remove Colour", true}, {BUTTON_SPLIT_COLOUR, "Split Colour", true}},
                     BUTTON_COUNT) {}

// Available types and controls.

void CAreaPartColour::RefreshAvailable() {
  // Each type is offered once: with rtScroll already in the part, the other four remain. Any other
  // kind of part gets an empty list.
  SetAvailableOnce(m_part && m_part->GetPart() == part::ColourFix, c_part_types, std::size(c_part_types));
}

void CAreaPartColour::UpdateControls() {
  m_buttons[BUTTON_ADD]->SetEnabled(!m_chosen.empty());
  m_grid_available->SetRows(static_cast<unsigned>(m_available.size()));
  // The code below dereferences m_part, so without one the buttons go off and the grid is emptied
  // here.
  if (!m_part) {
    for (TButton b : {BUTTON_REMOVE, BUTTON_REMOVE_SLOT, BUTTON_UP, BUTTON_DOWN, BUTTON_CHANGE, BUTTON_FLIP,
                      BUTTON_REMOVE_COLOUR, BUTTON_SPLIT_COLOUR})
      m_buttons[b]->SetEnabled(false);
    m_grid_main->SetRows(0);
    return;
  }
  const CRect rect = m_grid_main->GetSelectionRect();
  const int left = rect.GetLeft();
  const int width = rect.GetWidth();
  const std::vector<CPrxPersSlot*> slots = OwnSlots();
  const std::vector<CPrxPersRange*> ranges = OwnRanges();
  const int count_slots = static_cast<int>(m_part->GetCountSlot());
  const int count_ranges = static_cast<int>(m_part->GetCountRange());
  m_buttons[BUTTON_REMOVE]->SetEnabled(count_ranges > 0);
  m_buttons[BUTTON_REMOVE_SLOT]->SetEnabled(count_slots > 0);
  bool up = false;
  bool down = false;
  // Selected slots decide Up and Down before ranges are looked at, because selecting a slot also
  // selects its On range. With 3 slots, index 0 gives only Down, 1 gives both and 2 gives only Up.
  if (!slots.empty()) {
    const int index = m_part->IndexOf(slots.front());
    up = index > 0;
    down = index < count_slots - 1;
  } else if (ranges.size() == 1) {
    const int index = m_part->IndexOf(ranges.front());
    up = index > 0;
    // The selected range need not be one of the part's own, and a negative index must enable
    // neither direction.
    down = index >= 0 && index < count_ranges - 1;
  }
  m_buttons[BUTTON_UP]->SetEnabled(up);
  m_buttons[BUTTON_DOWN]->SetEnabled(down);
  bool change = false;
  // A single range can be changed in the channel (4) or range (5) column. Several need a rectangle
  // one column wide, right of the type column. With left 4 and width 2, one range enables Change
  // and three do not. Selected slots replace this answer below when the width is 1.
  if (!ranges.empty()) change = ranges.size() == 1 ? left > 3 : left > 0 && width == 1 && rect.GetHeight() > 0;
  // A colour cell can be changed up to the next free colour of the slot.
  if (!slots.empty() && width == 1)
    change = left <= static_cast<int>(slots.front()->GetCountColour()) || left > 3;
  m_buttons[BUTTON_CHANGE]->SetEnabled(change);
  m_buttons[BUTTON_FLIP]->SetEnabled(!ranges.empty() && left > 4);
  // The rectangle must lie wholly in the colour columns: left 2 with width 2 ends at 4 and passes,
  // width 3 reaches the channel column and does not.
  m_buttons[BUTTON_REMOVE_COLOUR]->SetEnabled(!slots.empty() && left >= 0 && left + width <= 4);
  m_buttons[BUTTON_SPLIT_COLOUR]->SetEnabled(slots.size() == 1);
  // SlotAt and RangeAt read rows in this same order, so the count has to cover both lists.
  m_grid_main->SetRows(static_cast<unsigned>(count_slots + count_ranges));
  PaintFocus();
}

void CAreaPartColour::UpdateObserverOptions() {
  CAreaPartSlots::UpdateObserverOptions();
  m_buttons[BUTTON_REMOVE_COLOUR]->SetLabel("Remove Colour", true);
  m_buttons[BUTTON_SPLIT_COLOUR]->SetLabel("Split Colour", true);
}

// Grid.

const char* CAreaPartColour::MainCaption(unsigned int column) const {
  static const char* const c_captions[] = {"Colour/Type", "Colour 2", "Colour 3", "Colour 4", "Chn", "Range"};
  return column < 6 ? c_captions[column] : nullptr;
}

void CAreaPartColour::SlotCell(CPrxPersSlot* slot, unsigned int column, unsigned int row, std::string& text,
                               std::vector<COrlamoImage>& icons) {
  if (column < c_colours) {
    if (CPrxPersSlotColour* item = slot->GetItemColour(column)) {
      text = item->GetLabel();
      // The swatch is cut from the cell's own rectangle, made square and drawn in 2 units from the
      // edge, so it follows the row height.
      CRect square = m_grid_main->GetCellRect(column, static_cast<int>(row));
      square.ShrinkToProportion(1.0f, false);
      square.Shrink(2);
      COrlamoImage swatch(square);
      DrawMultiColour(std::vector<CColour8>{item->GetColour()}, swatch);
      icons.push_back(std::move(swatch));
    }
  } else if (column == c_column_channel) {
    // Offsets count from 0 and channels are shown from 1, so offset 0 reads "1". A slot without
    // ranges leaves the cell empty.
    if (const CPrxPersRange* first = slot->GetItemRange(0u)) text = strfmt::Printf("%u", first->GetOffset() + 1);
  } else if (column == c_column_range) {
    if (const CPrxPersRange* on = slot->GetItemRange(rtOn, 0)) text = MinMaxText(*on);
  }
}

void CAreaPartColour::SelectFromGrid() {
  if (!m_part || !m_selection_slot || !m_selection_range) return;
  const CRect rect = m_grid_main->GetSelectionRect();
  // Both selections are emptied before either is filled, so rows that left the rectangle do not
  // stay selected.
  m_selection_range->Clear(false);
  m_selection_slot->Clear(false);
  std::vector<CPrxPersSlot*> slots;
  std::vector<CPrxPersRange*> ranges;
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (CPrxPersSlot* slot = SlotAt(row)) {
      slots.push_back(slot);
      CPrxPersRange* on = slot->GetItemRange(rtOn, 0);
      // A selected slot brings its On range along, which lets the range buttons act on slot rows
      // too. IsIn drops a range that an earlier row already added.
      if (on && rect.GetWidth() > 0 && !IsIn(ranges, on)) ranges.push_back(on);
    } else if (CPrxPersRange* range = RangeAt(row)) {
      ranges.push_back(range);
    }
  }
  if (!slots.empty()) m_selection_slot->Set(slots);
  if (!ranges.empty()) m_selection_range->Set(ranges);
}

// Buttons.

void CAreaPartColour::OnButton(CArea2* area) {
  // OnChange calls this only with a part set, which is why m_part is used below without a check.
  const std::vector<CPrxPersSlot*> slots = OwnSlots();
  if (area == m_buttons[BUTTON_REMOVE_COLOUR]) {
    const CRect rect = m_grid_main->GetSelectionRect();
    std::vector<CPrxPersSlotColour*> colours;
    for (CPrxPersSlot* slot : slots) {
      const int row = m_part->IndexOf(slot);
      // The slot selection can hold slots outside the rectangle, and those keep their colours.
      if (row < rect.GetTop() || row >= rect.GetTop() + rect.GetHeight()) continue;
      for (unsigned column = 0; column < c_colours; ++column)
        if (HasColumn(rect, static_cast<int>(column)))
          if (CPrxPersSlotColour* colour = slot->GetItemColour(column)) colours.push_back(colour);
    }
    // The colours are gathered first and removed in one call, so no column is looked up after a
    // removal has changed a slot.
    if (!colours.empty()) m_part->RemoveInSlots(colours);
  } else if (area == m_buttons[BUTTON_SPLIT_COLOUR]) {
    if (!slots.empty()) slots.front()->SplitColour();
  } else {
    CAreaPartSlots::OnButton(area);
  }
}

void CAreaPartColour::Change() {
  if (!m_part) return;
  const CRect rect = m_grid_main->GetSelectionRect();
  const int left = rect.GetLeft();
  // A row is either a slot or one of the part's ranges, so at most one of these two is set.
  CPrxPersSlot* slot = SlotAt(rect.GetTop());
  CPrxPersRange* range = RangeAt(rect.GetTop());
  if (left == static_cast<int>(c_column_channel) && rect.GetWidth() == 1) {
    OpenChannelFor(slot, range);
  } else if (left == static_cast<int>(c_column_range)) {
    // A slot without an On range still opens the dialog, with nothing preset. ApplyRange then
    // creates the range.
    if (slot || range) OpenRangeDialog(slot ? slot->GetItemRange(rtOn, 0) : range);
  } else if (left >= 0 && left < static_cast<int>(c_colours) && rect.GetWidth() == 1 && slot &&
             m_part->GetPart() == part::ColourFix) {
    m_dialog_colour = new CDialogProgrammerColour(this, m_builder);
    const unsigned column = static_cast<unsigned>(left);
    // A column past the slot's last colour starts from a default, since there is no entry to read.
    const CColour8 colour = column < slot->GetCountColour() ? slot->GetColour(column) : CColour8(0, 0, 0, 255);
    m_dialog_colour->Set(CColour16(colour));
    AddPopup(m_dialog_colour, false);
  }
}

// Dialog results.

void CAreaPartColour::OnCloseOther(CArea2* popup, TModalResult result, const CRect& rect) {
  if (popup != m_dialog_colour) return;
  // Colour and label are read before the pointer is dropped, and the pointer is dropped on Cancel
  // as well, so that a later popup is not taken for this one.
  const CColour8 colour(m_dialog_colour->Get());
  const std::string label = m_dialog_colour->GetLabel();
  m_dialog_colour = nullptr;
  if (result == MODAL_RESULT_OK) ApplyColour(colour, label, rect);
}

void CAreaPartColour::ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect) {
  // The rectangle may have moved while the dialog was open. Without the range column in it,
  // nothing is written.
  if (!HasColumn(rect, static_cast<int>(c_column_range))) return;
  // Clamping comes before the cast: 300 becomes 255, whereas the bare cast would wrap it to 44.
  const auto min = static_cast<unsigned char>(std::min(minimum, 255u));
  const auto max = static_cast<unsigned char>(std::min(maximum, 255u));
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (CPrxPersSlot* slot = SlotAt(row)) {
      if (CPrxPersRange* on = slot->GetItemRange(rtOn, 0)) {
        on->SetMinMax(min, max);
      } else {
        // A new On range takes the offset of the slot's first range, or 0 when the slot has none.
        const CPrxPersRange* first = slot->GetItemRange(0u);
        slot->AddRange(CDmxRange(rtOn, first ? first->GetOffset() : 0, min, max));
      }
    } else if (CPrxPersRange* range = RangeAt(row)) {
      range->SetMinMax(min, max);
    }
  }
}

void CAreaPartColour::ApplyColour(const CColour8& colour, const std::string& label, const CRect& rect) {
  const std::vector<CPrxPersSlot*> slots = OwnSlots();
  if (slots.empty() || rect.GetLeft() < 0) return;
  CPrxPersSlot* slot = slots.front();
  // An existing colour is overwritten in place. Otherwise the colour is added without its column:
  // choosing column 3 of a slot with one colour does not fill column 3 directly.
  if (CPrxPersSlotColour* item = slot->GetItemColour(static_cast<unsigned>(rect.GetLeft()))) {
    item->Set(colour, label);
  } else {
    slot->AddColour(colour, label);
  }
}

// Keys.

CAreaButtonSoft* CAreaPartColour::KeyButton(int key, bool down) const {
  // Delete counts only while the slots grid has the focus. With no slot selected, the press yields
  // no button because OnKeyDown removes the ranges itself.
  if (key != SDLK_DELETE) return CAreaPartSlots::KeyButton(key, down);
  if (GetFocus() != m_grid_main) return nullptr;
  if (!OwnSlots().empty()) return m_buttons[BUTTON_REMOVE_SLOT];
  return down ? nullptr : m_buttons[BUTTON_REMOVE];
}

void CAreaPartColour::OnKeyDown(int key, bool& handled) {
  if (!m_selection_slot) return;
  switch (key) {
    // The arrows are swallowed here and in OnKeyUp, so the slot editor's own handling never sees
    // them.
    case SDLK_UP:
    case SDLK_DOWN: handled = true; return;
    case SDLK_DELETE:
      handled = true;
      if (GetFocus() == m_grid_main && OwnSlots().empty()) {
        // Only the part's own ranges can leave the part; a slot's range goes with its slot.
        const std::vector<CPrxPersRange*> ranges = OwnPartRanges();
        if (!ranges.empty()) m_part->Remove(ranges);
        return;
      }
      break;
    default: break;
  }
  CAreaPartSlots::OnKeyDown(key, handled);
}

void CAreaPartColour::OnKeyUp(int key, bool& handled) {
  if (m_selection_slot && (key == SDLK_UP || key == SDLK_DOWN)) {
    handled = true;
    return;
  }
  CAreaPartSlots::OnKeyUp(key, handled);
}

// Cut, copy and paste.

void CAreaPartColour::OnUserEvent(int code, bool& handled) {
  // Codes 4, 5 and 6 are cut, copy and paste. Other codes stay unhandled.
  if (code < 4 || code > 6 || !SelectionsReady()) return;
  handled = true;
  if (!ClipboardOf(GetProxy())) return;
  if (code == 6) {
    Paste();
  } else {
    Copy(code == 4);
  }
}

void CAreaPartColour::Copy(bool cut) {
  // The clipboard is emptied even when nothing is selected.
  ClipboardOf(GetProxy())->Clear();
  const std::vector<CPrxPersSlot*> slots = OwnSlots();
  if (!slots.empty()) {
    AddToClipboard(slots);
    if (cut) m_part->Remove(slots);
    return;
  }
  const std::vector<CPrxPersRange*> ranges = OwnRanges();
  // All selected ranges are copied, but a cut removes only the part's own. Copying has to precede
  // removal, as the clips are made from the live objects.
  AddToClipboard(ranges);
  const std::vector<CPrxPersRange*> own = OwnPartRanges();
  if (cut && !own.empty()) m_part->Remove(own);
}

void CAreaPartColour::Paste() {
  if (!m_part) return;
  std::vector<CPrxClipSlot> slots;
  std::vector<CPrxClipRange> ranges;
  ReadClipboard(&slots, ranges);
  // AddRange's result goes to the report, which tells the user about ranges that were not taken.
  if (!ranges.empty()) ReportRangesLeftOut(this, m_part->AddRange(ranges));
  if (!slots.empty()) m_part->AddSlot(slots);
}

// Layout.

void CAreaPartColour::OnResize() {
  LayoutSlots({BUTTON_CHANGE, BUTTON_FLIP, BUTTON_REMOVE_COLOUR, BUTTON_SPLIT_COLOUR});
  // The two fixed columns get their widths before the remaining width is asked for, and the four
  // colour columns then share one equal width.
  m_grid_main->SetCustomWidth(c_column_channel, c_width_channel);
  m_grid_main->SetCustomWidth(c_column_range, c_width_range);
  const unsigned colour_width = m_grid_main->GetColumnWidthLeft(0, 3);
  for (unsigned column = 0; column < c_colours; ++column) m_grid_main->SetCustomWidth(column, colour_width);
}
