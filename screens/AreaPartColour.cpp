#include "screens/AreaPartColour.h"

#include <SDL.h>

#include <algorithm>

#include "app/App.h"
#include "app/Notify.h"
#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "core/Attribute.h"
#include "core/DmxRange.h"
#include "core/OrlamoImage.h"
#include "core/Printf.h"
#include "dialogs/DialogMultiSlot.h"
#include "dialogs/DialogProgrammerColour.h"
#include "dialogs/DialogRange.h"
#include "dialogs/DialogUnsigned.h"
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
#include "screens/AreaDiagram.h"
#include "screens/PasteReport.h"
#include "screens/ScreenParts.h"
#include "screens/SlotSeries.h"
#include "screens/UtilitiesAttribute.h"
#include "ui/AreaButtonSoft.h"
#include "ui/GlyphManager.h"

namespace {
using screenparts::c_pen_focused;
using screenparts::c_pen_unfocused;
constexpr int c_colour_button_width = 100;
constexpr int c_colour_button_height = 40;
using screenparts::c_gap;
constexpr unsigned int c_width_channel = 36;
constexpr unsigned int c_width_range = 56;
// The part's own range types, in the order they are offered.
constexpr TRangeType c_part_types[] = {rtScroll, rtRandom, rtFunctionManual, rtFunctionScroll, rtFunctionRandom};

using screenparts::HasColumn;
using screenparts::NonEmptyRectOf;

template <typename T>
bool IsIn(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

CAreaPartColour::CAreaPartColour(CArea2* parent, CProxyBuilder* builder)
    : CArea2(parent, false), CScreenFace(this), m_builder(builder) {
  SetClassName("CAreaPartColour");
  if (m_builder) {
    m_options = m_builder->GetOptions();
    m_selection_wheel = m_builder->GetSelectionWheel();
    m_selection_slot = m_builder->GetSelectionSlot();
    m_selection_range = m_builder->GetSelectionRange();
  }
  auto button = [this](TButton which, const char* label, bool translate) {
    auto* created = new CAreaButtonSoft(this, true);
    if (*label) created->SetLabel(label, translate);
    created->SetOnClick(this, &CAreaPartColour::WrapperChange);
    AddArea(created);
    m_buttons[which] = created;
  };
  button(BUTTON_ADD, ">>", false);
  button(BUTTON_REMOVE, "<<", false);
  button(BUTTON_ADD_SLOT, "Add Slot", true);
  button(BUTTON_REMOVE_SLOT, "Remove Slot", true);
  button(BUTTON_CHANGE, "Change", true);
  button(BUTTON_FLIP, "Flip", true);
  button(BUTTON_REMOVE_COLOUR, "Remove Colour", true);
  button(BUTTON_SPLIT_COLOUR, "Split Colour", true);
  button(BUTTON_CLOSE, "Close", true);
  button(BUTTON_UP, "", false);
  m_buttons[BUTTON_UP]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "up", 32));
  button(BUTTON_DOWN, "", false);
  m_buttons[BUTTON_DOWN]->SetIcon(CGlyphManager::Instance().Get(CGlyphManager::c_page_display, "down", 32));
  for (TButton held : {BUTTON_REMOVE, BUTTON_ADD_SLOT, BUTTON_REMOVE_SLOT})
    m_buttons[held]->SetOnClickLong(this, &CAreaPartColour::WrapperLongClick);
  // The diagram reads its selections from the proxy root at once; without one there is none.
  if (builder) {
    m_diagram = new CAreaDiagram(this, builder);
    AddArea(m_diagram);
  }
  m_grid_available = new CAreaGrid(this, true, false);
  m_grid_available->SetColumns(1);
  m_grid_slots = new CAreaGrid(this, true, true);
  m_grid_slots->SetColumns(6);
  m_grid_slots->SetAutoWidth(false);
  m_grid_slots->SetOnRectChanged(this, &CAreaPartColour::WrapperChange);
  for (CAreaGrid* grid : {m_grid_available, m_grid_slots}) {
    grid->SetOnGetCaption(this, &CAreaPartColour::WrapperGetCaption);
    grid->SetOnGetCell(this, &CAreaPartColour::WrapperGetCell);
    grid->SetOnClick(this, &CAreaPartColour::WrapperSelect);
    grid->SetOnDblClick(this, &CAreaPartColour::WrapperDblClick);
    AddArea(grid);
  }
  m_ranges = new CSubjectList<CPrxPersRange>(CSubjectList<CPrxPersRange>::c_max_default);
  m_colours = new CSubjectList<CPrxPersSlotColour>(CSubjectList<CPrxPersSlotColour>::c_max_default);
  m_slots = new CSubjectList<CPrxPersSlot>(CSubjectList<CPrxPersSlot>::c_max_default);
}

CAreaPartColour::~CAreaPartColour() {
  ClearLists();
  delete m_ranges;
  delete m_colours;
  delete m_slots;
}

// The shown part.

void CAreaPartColour::Set(CPrxPersWheel* part) {
  if (part != m_part) TakePart(part);
}

void CAreaPartColour::TakePart(CPrxPersWheel* part) {
  if (m_part) RemoveSubject(m_part);
  m_part = part;
  if (m_part && GetVisible()) AddSubject(m_part);
  RebuildLists();
  RefreshAvailable();
  UpdateControls();
}

// The part is gone or the screen hidden: nothing of it may be used again.
void CAreaPartColour::ForgetPart() {
  if (m_part) RemoveSubject(m_part);
  m_part = nullptr;
  m_chosen.clear();
  RebuildLists();
  RefreshAvailable();
  UpdateControls();
  m_grid_slots->Invalidate();
}

void CAreaPartColour::RebuildLists() {
  CPrxPersWheel* shown = GetVisible() ? m_part : nullptr;
  CPrxPersWheel::SubjectListBuildSlot(this, m_slots, shown);
  SubjectListBuildSlotColour(this, m_colours, shown);
  CPrxPersWheel::SubjectListBuildRange(this, m_ranges, shown);
}

void CAreaPartColour::ClearLists() {
  m_ranges->Clear(this);
  m_colours->Clear(this);
  m_slots->Clear(this);
}

CPrxPersSlot* CAreaPartColour::SlotAt(int row) const {
  if (!m_part || row < 0) return nullptr;
  return m_part->GetItemSlot(static_cast<unsigned>(row));
}

CPrxPersRange* CAreaPartColour::RangeAt(int row) const {
  if (!m_part || row < static_cast<int>(m_part->GetCountSlot())) return nullptr;
  return m_part->GetItemRange(static_cast<unsigned>(row) - m_part->GetCountSlot());
}

std::vector<CPrxPersSlot*> CAreaPartColour::SelectedSlots() const {
  std::vector<CPrxPersSlot*> slots;
  if (!m_part || !m_selection_slot) return slots;
  for (CPrxPersSlot* slot : m_selection_slot->GetSelected())
    if (m_part->IndexOf(slot) >= 0) slots.push_back(slot);
  return slots;
}

std::vector<CPrxPersRange*> CAreaPartColour::SelectedRanges() const {
  std::vector<CPrxPersRange*> ranges;
  if (!m_part || !m_selection_range) return ranges;
  for (CPrxPersRange* range : m_selection_range->GetSelected()) {
    const CPrxPersSlot* slot = range->GetSlot();
    const bool own = slot ? m_part->IndexOf(slot) >= 0 && slot->IndexOf(range) >= 0 : m_part->IndexOf(range) >= 0;
    if (own) ranges.push_back(range);
  }
  return ranges;
}

std::vector<CPrxPersRange*> CAreaPartColour::SelectedPartRanges() const {
  std::vector<CPrxPersRange*> ranges;
  for (CPrxPersRange* range : SelectedRanges())
    if (m_part->IndexOf(range) >= 0) ranges.push_back(range);
  return ranges;
}

// Available types and controls.

void CAreaPartColour::RefreshAvailable() {
  m_available.clear();
  if (m_part && m_part->GetPart() == part::ColourFix)
    for (TRangeType type : c_part_types)
      if (m_part->GetCountRange(type) == 0) m_available.push_back(type);
  for (size_t i = m_chosen.size(); i-- > 0;)
    if (std::find(m_available.begin(), m_available.end(), m_chosen[i]) == m_available.end())
      m_chosen.erase(m_chosen.begin() + static_cast<std::ptrdiff_t>(i));
}

void CAreaPartColour::UpdateControls() {
  m_buttons[BUTTON_ADD]->SetEnabled(!m_chosen.empty());
  m_grid_available->SetRows(static_cast<unsigned>(m_available.size()));
  if (!m_part) {
    for (TButton b : {BUTTON_REMOVE, BUTTON_REMOVE_SLOT, BUTTON_UP, BUTTON_DOWN, BUTTON_CHANGE, BUTTON_FLIP,
                      BUTTON_REMOVE_COLOUR, BUTTON_SPLIT_COLOUR})
      m_buttons[b]->SetEnabled(false);
    m_grid_slots->SetRows(0);
    return;
  }
  const CRect rect = m_grid_slots->GetSelectionRect();
  const int left = rect.GetLeft();
  const int width = rect.GetWidth();
  const std::vector<CPrxPersSlot*> slots = SelectedSlots();
  const std::vector<CPrxPersRange*> ranges = SelectedRanges();
  const int count_slots = static_cast<int>(m_part->GetCountSlot());
  const int count_ranges = static_cast<int>(m_part->GetCountRange());
  m_buttons[BUTTON_REMOVE]->SetEnabled(count_ranges > 0);
  m_buttons[BUTTON_REMOVE_SLOT]->SetEnabled(count_slots > 0);
  bool up = false;
  bool down = false;
  if (!slots.empty()) {
    const int index = m_part->IndexOf(slots.front());
    up = index > 0;
    down = index < count_slots - 1;
  } else if (ranges.size() == 1) {
    const int index = m_part->IndexOf(ranges.front());
    up = index > 0;
    down = index >= 0 && index < count_ranges - 1;
  }
  m_buttons[BUTTON_UP]->SetEnabled(up);
  m_buttons[BUTTON_DOWN]->SetEnabled(down);
  bool change = false;
  if (!ranges.empty()) change = ranges.size() == 1 ? left > 3 : left > 0 && width == 1 && rect.GetHeight() > 0;
  // A colour cell can be changed up to the next free colour of the slot.
  if (!slots.empty() && width == 1)
    change = left <= static_cast<int>(slots.front()->GetCountColour()) || left > 3;
  m_buttons[BUTTON_CHANGE]->SetEnabled(change);
  m_buttons[BUTTON_FLIP]->SetEnabled(!ranges.empty() && left > 4);
  m_buttons[BUTTON_REMOVE_COLOUR]->SetEnabled(!slots.empty() && left >= 0 && left + width <= 4);
  m_buttons[BUTTON_SPLIT_COLOUR]->SetEnabled(slots.size() == 1);
  m_grid_slots->SetRows(static_cast<unsigned>(count_slots + count_ranges));
  m_grid_available->SetColourPen(GetFocus() == m_grid_available ? c_pen_focused : c_pen_unfocused);
  m_grid_slots->SetColourPen(GetFocus() == m_grid_slots ? c_pen_focused : c_pen_unfocused);
}

void CAreaPartColour::SetLabels() {
  static const std::pair<TButton, const char*> c_labels[] = {
      {BUTTON_CHANGE, "Change"},   {BUTTON_FLIP, "Flip"},         {BUTTON_REMOVE_COLOUR, "Remove Colour"},
      {BUTTON_SPLIT_COLOUR, "Split Colour"}, {BUTTON_CLOSE, "Close"}, {BUTTON_ADD_SLOT, "Add Slot"},
      {BUTTON_REMOVE_SLOT, "Remove Slot"}};
  for (const auto& [button, label] : c_labels) m_buttons[button]->SetLabel(label, true);
}

// Observers.

void CAreaPartColour::UpdateObserver(CSubject* subject, unsigned int code) {
  if (!subject) return;
  if (subject == m_options) {
    SetLabels();
    return;
  }
  if (m_part && subject == static_cast<CSubject*>(m_part)) {
    if (code == NOTIFY_RELEASE) {
      ForgetPart();
      return;
    }
    RebuildLists();
    RefreshAvailable();
    UpdateControls();
    m_grid_slots->Invalidate();
    return;
  }
  if (subject == m_selection_slot || subject == m_selection_range) {
    UpdateControls();
    m_grid_slots->Invalidate();
    return;
  }
  if (subject == m_selection_wheel) return;  // a new part is taken only when the screen is shown again
  for (CPrxPersSlot* slot : *m_slots) {
    if (static_cast<CSubject*>(slot) != subject) continue;
    if (code == NOTIFY_RELEASE) {
      m_slots->Erase(slot);
      RemoveSubject(slot);
      return;
    }
    SubjectListBuildSlotColour(this, m_colours, m_part);
    CPrxPersWheel::SubjectListBuildRange(this, m_ranges, m_part);
    RefreshAvailable();
    UpdateControls();
    RepaintSlot(slot);
    return;
  }
  for (CPrxPersRange* range : *m_ranges) {
    if (static_cast<CSubject*>(range) != subject) continue;
    if (code == NOTIFY_RELEASE) {
      m_ranges->Erase(range);
      RemoveSubject(range);
      return;
    }
    RefreshAvailable();
    UpdateControls();
    if (range->GetSlot()) {
      RepaintSlot(range->GetSlot());
    } else if (m_part && m_part->IndexOf(range) >= 0) {
      m_grid_slots->InvalidateRow(m_part->GetCountSlot() + static_cast<unsigned>(m_part->IndexOf(range)));
    }
    return;
  }
  for (CPrxPersSlotColour* colour : *m_colours) {
    if (static_cast<CSubject*>(colour) != subject) continue;
    if (code == NOTIFY_RELEASE) {
      m_colours->Erase(colour);
      RemoveSubject(colour);
      return;
    }
    RepaintSlot(colour->GetSlot());
    return;
  }
}

void CAreaPartColour::RepaintSlot(const CPrxPersSlot* slot) {
  const int index = m_part && slot ? m_part->IndexOf(slot) : -1;
  if (index >= 0) m_grid_slots->InvalidateRow(static_cast<unsigned>(index));
}

// Grids.

void CAreaPartColour::OnGetCaption(CArea2* grid, unsigned int column, std::string& text) {
  if (grid == m_grid_available && column == 0) {
    text = CApp::Translate("Available", true);
  } else if (grid == m_grid_slots && column < 6) {
    static const char* const c_captions[] = {"Colour/Type", "Colour 2", "Colour 3", "Colour 4", "Chn", "Range"};
    text = CApp::Translate(c_captions[column], true);
  }
}

void CAreaPartColour::NameCell(TRangeType type, std::string& text, std::vector<COrlamoImage>& icons) const {
  text = CDmxRange::TypeToString(type);
  icons.push_back(CGlyphManager::Instance().Get("range", text, 32));
}

void CAreaPartColour::OnGetCell(CArea2* grid, unsigned int column, unsigned int row, std::string& text,
                                CColour8& colour, bool& highlight, std::vector<COrlamoImage>& icons) {
  if (!m_part) return;
  if (grid == m_grid_available) {
    if (row >= m_available.size()) return;
    NameCell(m_available[row], text, icons);
    highlight = std::find(m_chosen.begin(), m_chosen.end(), m_available[row]) != m_chosen.end();
  } else if (grid == m_grid_slots) {
    auto range_text = [&text](const CPrxPersRange* range) {
      if (range) text = strfmt::Printf("%u, %u", range->GetMin(), range->GetMax());
    };
    if (CPrxPersSlot* slot = SlotAt(static_cast<int>(row))) {
      highlight = m_selection_slot && m_selection_slot->IsSelected(slot);
      if (column < c_colours) {
        if (CPrxPersSlotColour* item = slot->GetItemColour(column)) {
          text = item->GetLabel();
          CRect square = m_grid_slots->GetCellRect(column, static_cast<int>(row));
          square.ShrinkToProportion(1.0f, false);
          square.Shrink(2);
          COrlamoImage swatch(square);
          DrawMultiColour(std::vector<CColour8>{item->GetColour()}, swatch);
          icons.push_back(std::move(swatch));
        }
      } else if (column == c_column_channel) {
        if (const CPrxPersRange* first = slot->GetItemRange(0u))
          text = strfmt::Printf("%u", first->GetOffset() + 1);
      } else if (column == c_column_range) {
        range_text(slot->GetItemRange(rtOn, 0));
      }
    } else if (CPrxPersRange* range = RangeAt(static_cast<int>(row))) {
      highlight = m_selection_range && m_selection_range->IsSelected(range);
      if (column == 0) {
        NameCell(range->GetType(), text, icons);
      } else if (column == c_column_channel) {
        text = strfmt::Printf("%u", range->GetOffset() + 1);
      } else if (column == c_column_range) {
        range_text(range);
      }
    } else {
      return;
    }
  } else {
    return;
  }
  colour = highlight ? GetColourBrush() : GetColourPen();
}

void CAreaPartColour::OnSelect(CArea2* grid, unsigned int, unsigned int row) {
  if (grid != m_grid_available) return;
  m_chosen.clear();
  if (row < m_available.size()) m_chosen.push_back(m_available[row]);
  UpdateControls();
  m_grid_available->Invalidate();
}

void CAreaPartColour::SelectByRect() {
  if (!m_part || !m_selection_slot || !m_selection_range) return;
  const CRect rect = m_grid_slots->GetSelectionRect();
  m_selection_range->Clear(false);
  m_selection_slot->Clear(false);
  std::vector<CPrxPersSlot*> slots;
  std::vector<CPrxPersRange*> ranges;
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (CPrxPersSlot* slot = SlotAt(row)) {
      slots.push_back(slot);
      CPrxPersRange* on = slot->GetItemRange(rtOn, 0);
      if (on && rect.GetWidth() > 0 && !IsIn(ranges, on)) ranges.push_back(on);
    } else if (CPrxPersRange* range = RangeAt(row)) {
      ranges.push_back(range);
    }
  }
  if (!slots.empty()) m_selection_slot->Set(slots);
  if (!ranges.empty()) m_selection_range->Set(ranges);
}

void CAreaPartColour::OnDblClick(CArea2* grid, unsigned int, unsigned int) {
  if (!m_selection_slot || !m_selection_range || !m_part) return;
  if (grid == m_grid_available) {
    if (!m_chosen.empty()) AddRanges(this, *m_part, m_chosen);
  } else if (grid == m_grid_slots) {
    SelectByRect();
    Change();
  }
}

// Buttons.

void CAreaPartColour::OnChange(CArea2* area) {
  if (!m_selection_slot || !m_selection_range) return;
  if (area == m_grid_slots) {
    SelectByRect();
    UpdateControls();
    return;
  }
  if (area == m_buttons[BUTTON_CLOSE]) {
    ChangeView(VIEW_BACK);
    return;
  }
  if (!m_part) return;
  const std::vector<CPrxPersSlot*> slots = SelectedSlots();
  if (area == m_buttons[BUTTON_ADD]) {
    if (!m_chosen.empty()) AddRanges(this, *m_part, m_chosen);
  } else if (area == m_buttons[BUTTON_REMOVE]) {
    const std::vector<CPrxPersRange*> ranges = SelectedPartRanges();
    if (!ranges.empty()) m_part->Remove(ranges);
  } else if (area == m_buttons[BUTTON_ADD_SLOT]) {
    m_part->AddSlot(true, slots.empty() ? -1 : m_part->IndexOf(slots.front()) + 1);
  } else if (area == m_buttons[BUTTON_REMOVE_SLOT]) {
    if (!slots.empty()) m_part->Remove(slots);
  } else if (area == m_buttons[BUTTON_UP] || area == m_buttons[BUTTON_DOWN]) {
    const bool up = area == m_buttons[BUTTON_UP];
    const std::vector<CPrxPersRange*> ranges = SelectedRanges();
    if (slots.size() == 1) {
      m_part->Move(slots.front(), up ? -1 : 1);
      up ? m_selection_slot->Previous(m_part) : m_selection_slot->Next(m_part);
    } else if (slots.empty() && ranges.size() == 1 && m_part->IndexOf(ranges.front()) >= 0) {
      m_part->Move(ranges.front(), up ? -1 : 1);
      up ? m_selection_range->Previous(m_part) : m_selection_range->Next(m_part);
    }
  } else if (area == m_buttons[BUTTON_CHANGE]) {
    Change();
  } else if (area == m_buttons[BUTTON_FLIP]) {
    for (CPrxPersRange* range : SelectedRanges()) range->Flip();
  } else if (area == m_buttons[BUTTON_REMOVE_COLOUR]) {
    const CRect rect = m_grid_slots->GetSelectionRect();
    std::vector<CPrxPersSlotColour*> colours;
    for (CPrxPersSlot* slot : slots) {
      const int row = m_part->IndexOf(slot);
      if (row < rect.GetTop() || row >= rect.GetTop() + rect.GetHeight()) continue;
      for (unsigned column = 0; column < c_colours; ++column)
        if (HasColumn(rect, static_cast<int>(column)))
          if (CPrxPersSlotColour* colour = slot->GetItemColour(column)) colours.push_back(colour);
    }
    if (!colours.empty()) m_part->RemoveInSlots(colours);
  } else if (area == m_buttons[BUTTON_SPLIT_COLOUR]) {
    if (!slots.empty()) slots.front()->SplitColour();
  }
}

void CAreaPartColour::OnLongClick(CArea2* area) {
  if (!m_part) return;
  if (area == m_buttons[BUTTON_REMOVE]) {
    m_part->ClearRanges();
  } else if (area == m_buttons[BUTTON_REMOVE_SLOT]) {
    m_part->ClearSlots();
  } else if (area == m_buttons[BUTTON_ADD_SLOT] && !m_dialog_multi) {
    m_dialog_multi = new CDialogMultiSlot(this);
    AddPopup(m_dialog_multi, false);
  }
}

void CAreaPartColour::Change() {
  if (!m_part) return;
  const CRect rect = m_grid_slots->GetSelectionRect();
  const int left = rect.GetLeft();
  const int top = rect.GetTop();
  CPrxPersSlot* slot = SlotAt(top);
  CPrxPersRange* range = RangeAt(top);
  if (left == static_cast<int>(c_column_channel) && rect.GetWidth() == 1) {
    const CPrxPersRange* shown = slot ? slot->GetItemRange(0u) : range;
    if (!shown) return;
    m_dialog_channel = new CDialogUnsigned(this);
    m_dialog_channel->SetLabel("Set Channel");
    m_dialog_channel->SetMin(1);
    m_dialog_channel->SetMax(512);
    m_dialog_channel->SetValue(shown->GetOffset() + 1);
    AddPopup(m_dialog_channel, false);
  } else if (left == static_cast<int>(c_column_range)) {
    const CPrxPersRange* shown = slot ? slot->GetItemRange(rtOn, 0) : range;
    if (!slot && !range) return;
    m_dialog_range = new CDialogRange(this);
    if (shown) m_dialog_range->Set(shown->GetMin(), shown->GetMax());
    AddPopup(m_dialog_range, false);
  } else if (left >= 0 && left < static_cast<int>(c_colours) && rect.GetWidth() == 1 && slot &&
             m_part->GetPart() == part::ColourFix) {
    m_dialog_colour = new CDialogProgrammerColour(this, m_builder);
    const unsigned column = static_cast<unsigned>(left);
    const CColour8 colour = column < slot->GetCountColour() ? slot->GetColour(column) : CColour8(0, 0, 0, 255);
    m_dialog_colour->Set(CColour16(colour));
    AddPopup(m_dialog_colour, false);
  }
}

// Dialog results.

void CAreaPartColour::OnClose(CArea2* popup, TModalResult result) {
  const CRect rect = m_grid_slots->GetSelectionRect();
  const bool ok = result == MODAL_RESULT_OK;
  if (popup == m_dialog_channel) {
    const unsigned value = m_dialog_channel->GetValue();
    m_dialog_channel = nullptr;
    if (ok && m_part && value >= 1) ApplyChannel(value, rect);
  } else if (popup == m_dialog_range) {
    const unsigned minimum = m_dialog_range->GetMin();
    const unsigned maximum = m_dialog_range->GetMax();
    m_dialog_range = nullptr;
    if (ok && m_part) ApplyRange(minimum, maximum, rect);
  } else if (popup == m_dialog_colour) {
    const CColour8 colour(m_dialog_colour->Get());
    const std::string label = m_dialog_colour->GetLabel();
    m_dialog_colour = nullptr;
    if (ok) ApplyColour(colour, label, rect);
  } else if (popup == m_dialog_multi) {
    const unsigned count = m_dialog_multi->GetCount();
    const unsigned minimum = m_dialog_multi->GetMin();
    const unsigned maximum = m_dialog_multi->GetMax();
    m_dialog_multi = nullptr;
    if (ok && m_part) AddSeries(count, minimum, maximum);
    m_buttons[BUTTON_ADD_SLOT]->ClickUp();
  }
}

void CAreaPartColour::ApplyChannel(unsigned int value, const CRect& rect) {
  bool slots_moved = false;
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (CPrxPersSlot* slot = SlotAt(row)) {
      // One move of every slot is one step of the undo history, however many slot rows are shown.
      if (!slot->GetItemRange(0u) || slots_moved) continue;
      m_part->SetOffsetAllSlots(value - 1);
      slots_moved = true;
    } else if (CPrxPersRange* range = RangeAt(row)) {
      if (HasColumn(rect, static_cast<int>(c_column_channel))) range->SetOffset(value - 1);
    }
  }
}

void CAreaPartColour::ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect) {
  if (!HasColumn(rect, static_cast<int>(c_column_range))) return;
  const auto min = static_cast<unsigned char>(std::min(minimum, 255u));
  const auto max = static_cast<unsigned char>(std::min(maximum, 255u));
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (CPrxPersSlot* slot = SlotAt(row)) {
      if (CPrxPersRange* on = slot->GetItemRange(rtOn, 0)) {
        on->SetMinMax(min, max);
      } else {
        const CPrxPersRange* first = slot->GetItemRange(0u);
        slot->AddRange(CDmxRange(rtOn, first ? first->GetOffset() : 0, min, max));
      }
    } else if (CPrxPersRange* range = RangeAt(row)) {
      range->SetMinMax(min, max);
    }
  }
}

void CAreaPartColour::ApplyColour(const CColour8& colour, const std::string& label, const CRect& rect) {
  const std::vector<CPrxPersSlot*> slots = SelectedSlots();
  if (slots.empty() || rect.GetLeft() < 0) return;
  CPrxPersSlot* slot = slots.front();
  if (CPrxPersSlotColour* item = slot->GetItemColour(static_cast<unsigned>(rect.GetLeft()))) {
    item->Set(colour, label);
  } else {
    slot->AddColour(colour, label);
  }
}

void CAreaPartColour::AddSeries(unsigned int count, unsigned int minimum, unsigned int maximum) {
  const std::vector<TSeriesLimits> series = SeriesLimits(count, minimum, maximum);
  for (const TSeriesLimits& limits : series)
    m_part->AddSlot(static_cast<unsigned>(limits.min), static_cast<unsigned>(limits.max), -1);
  ReportSeries(*this, "CAreaPartColour", series.size(), count, "slots");
}

// Keys.

CAreaButtonSoft* CAreaPartColour::KeyButton(int key, bool down) const {
  const CArea2* focus = GetFocus();
  switch (key) {
    case SDLK_RETURN: return m_buttons[BUTTON_CHANGE];
    case SDLK_ESCAPE: return m_buttons[BUTTON_CLOSE];
    case SDLK_f: return m_buttons[BUTTON_FLIP];
    case SDLK_DELETE:
      if (focus != m_grid_slots) return nullptr;
      if (!SelectedSlots().empty()) return m_buttons[BUTTON_REMOVE_SLOT];
      return down ? nullptr : m_buttons[BUTTON_REMOVE];
    case SDLK_INSERT:
      if (focus == m_grid_available) return m_buttons[BUTTON_ADD];
      if (focus == m_grid_slots) return m_buttons[BUTTON_ADD_SLOT];
      return nullptr;
    default: return nullptr;
  }
}

void CAreaPartColour::OnKeyDown(int key, bool& handled) {
  if (!m_selection_slot) return;
  switch (key) {
    case SDLK_TAB:
      SetFocus(GetFocus() == m_grid_available ? static_cast<CArea2*>(m_grid_slots) : m_grid_available);
      UpdateControls();
      handled = true;
      return;
    case SDLK_UP:
    case SDLK_DOWN: handled = true; return;
    case SDLK_DELETE:
      handled = true;
      if (GetFocus() == m_grid_slots && SelectedSlots().empty()) {
        // Only the part's own ranges can leave the part; a slot's range goes with its slot.
        const std::vector<CPrxPersRange*> ranges = SelectedPartRanges();
        if (!ranges.empty()) m_part->Remove(ranges);
        return;
      }
      break;
    default: break;
  }
  CAreaButtonSoft* button = KeyButton(key, true);
  if (!button) return;
  handled = true;
  button->ClickDown();
}

void CAreaPartColour::OnKeyUp(int key, bool& handled) {
  if (!m_selection_slot || key == SDLK_TAB) return;
  if (key == SDLK_UP || key == SDLK_DOWN) {
    handled = true;
    return;
  }
  CAreaButtonSoft* button = KeyButton(key, false);
  if (!button) return;
  handled = true;
  button->ClickUp();
}

// Cut, copy and paste.

void CAreaPartColour::OnUserEvent(int code, bool& handled) {
  if (code < 4 || code > 6 || !m_selection_slot || !m_selection_range) return;
  handled = true;
  if (!g_clipboard) return;
  if (code == 6) {
    Paste();
  } else {
    Copy(code == 4);
  }
}

void CAreaPartColour::Copy(bool cut) {
  g_clipboard->Clear();
  const std::vector<CPrxPersSlot*> slots = SelectedSlots();
  if (!slots.empty()) {
    for (CPrxPersSlot* slot : slots) {
      CPrxClip clip;
      clip = *slot;
      g_clipboard->Add(clip);
    }
    if (cut) m_part->Remove(slots);
    return;
  }
  const std::vector<CPrxPersRange*> ranges = SelectedRanges();
  for (CPrxPersRange* range : ranges) {
    CPrxClip clip;
    clip = *range;
    g_clipboard->Add(clip);
  }
  const std::vector<CPrxPersRange*> own = SelectedPartRanges();
  if (cut && !own.empty()) m_part->Remove(own);
}

void CAreaPartColour::Paste() {
  if (!m_part) return;
  std::vector<CPrxClipSlot> slots;
  std::vector<CPrxClipRange> ranges;
  for (unsigned i = 0; i < g_clipboard->GetCount(); ++i) {
    const CPrxClip clip = g_clipboard->GetItem(i);
    if (clip.GetType() == ctSlot) {
      slots.push_back(clip.GetSlot());
    } else if (clip.GetType() == ctRange) {
      ranges.push_back(clip.GetRange());
    }
  }
  if (!ranges.empty()) ReportRangesLeftOut(this, m_part->AddRange(ranges));
  if (!slots.empty()) m_part->AddSlot(slots);
}

// Layout and visibility.

void CAreaPartColour::OnResize() {
  const int width = static_cast<int>(GetWidth());
  const int height = static_cast<int>(GetHeight());
  const int grid_width = width / 3 - 100;
  const int grid_height = static_cast<int>(height * 0.5);
  m_grid_available->SetRect(NonEmptyRectOf(0, 0, grid_width, grid_height));
  const int available_right = m_grid_available->GetLeft() + static_cast<int>(m_grid_available->GetWidth());
  if (m_diagram) m_diagram->SetRect(NonEmptyRectOf(4, grid_height + 4, width - 8, height - (grid_height + 4) - 4));
  m_buttons[BUTTON_ADD]->SetRect(NonEmptyRectOf(available_right + c_gap, 0, c_colour_button_width, c_colour_button_height));
  m_buttons[BUTTON_REMOVE]->SetRect(
      NonEmptyRectOf(available_right + c_gap, c_colour_button_height + c_gap, c_colour_button_width, c_colour_button_height));
  const int right = width - c_colour_button_width;
  m_buttons[BUTTON_ADD_SLOT]->SetRect(NonEmptyRectOf(right, 0, c_colour_button_width, c_colour_button_height));
  int top = c_colour_button_height + c_gap;
  m_buttons[BUTTON_REMOVE_SLOT]->SetRect(NonEmptyRectOf(right, top, c_colour_button_width, c_colour_button_height));
  top += c_colour_button_height + c_gap;
  const int half = (c_colour_button_width - 4) / 2;
  m_buttons[BUTTON_UP]->SetRect(NonEmptyRectOf(right, top, half, c_colour_button_height));
  m_buttons[BUTTON_DOWN]->SetRect(NonEmptyRectOf(right + half + c_gap, top, width - (right + half + c_gap), c_colour_button_height));
  for (TButton b : {BUTTON_CHANGE, BUTTON_FLIP, BUTTON_REMOVE_COLOUR, BUTTON_SPLIT_COLOUR}) {
    top += c_colour_button_height + c_gap;
    m_buttons[b]->SetRect(NonEmptyRectOf(right, top, width - right, c_colour_button_height));
  }
  const int slots_left = available_right + c_gap + c_colour_button_width + c_gap;
  m_grid_slots->SetRect(NonEmptyRectOf(slots_left, 0, right - slots_left - c_gap, grid_height));
  m_buttons[BUTTON_CLOSE]->SetRect(
      NonEmptyRectOf(right, static_cast<int>(m_grid_slots->GetHeight()) - c_colour_button_height, c_colour_button_width, c_colour_button_height));
  m_grid_slots->SetCustomWidth(c_column_channel, c_width_channel);
  m_grid_slots->SetCustomWidth(c_column_range, c_width_range);
  const unsigned colour_width = m_grid_slots->GetColumnWidthLeft(0, 3);
  for (unsigned column = 0; column < c_colours; ++column) m_grid_slots->SetCustomWidth(column, colour_width);
}

void CAreaPartColour::OnVisible() {
  if (!GetVisible()) {
    if (m_options) RemoveSubject(m_options);
    if (m_selection_wheel) RemoveSubject(m_selection_wheel);
    if (m_selection_slot) RemoveSubject(m_selection_slot);
    if (m_selection_range) RemoveSubject(m_selection_range);
    ClearLists();
    m_chosen.clear();
    if (m_part) ForgetPart();
    return;
  }
  if (m_options) AddSubject(m_options);
  if (m_selection_wheel) AddSubject(m_selection_wheel);
  if (m_selection_slot) AddSubject(m_selection_slot);
  if (m_selection_range) AddSubject(m_selection_range);
  CPrxPersWheel* candidate = m_selection_wheel ? m_selection_wheel->GetItem(0) : nullptr;
  if (candidate != m_part) {
    TakePart(candidate);
  } else {
    UpdateControls();
  }
  SetLabels();
}

// Wrappers.

void CAreaPartColour::WrapperGetCaption(void* owner, CArea2* grid, unsigned int column, std::string& text) {
  static_cast<CAreaPartColour*>(owner)->OnGetCaption(grid, column, text);
}
void CAreaPartColour::WrapperGetCell(void* owner, CArea2* grid, unsigned int column, unsigned int row,
                                     std::string& text, CColour8& colour, bool& highlight,
                                     std::vector<COrlamoImage>& icons) {
  static_cast<CAreaPartColour*>(owner)->OnGetCell(grid, column, row, text, colour, highlight, icons);
}
void CAreaPartColour::WrapperSelect(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CAreaPartColour*>(owner)->OnSelect(grid, column, row);
}
void CAreaPartColour::WrapperDblClick(void* owner, CArea2* grid, unsigned int column, unsigned int row) {
  static_cast<CAreaPartColour*>(owner)->OnDblClick(grid, column, row);
}
void CAreaPartColour::WrapperChange(void* owner, CArea2* area) {
  static_cast<CAreaPartColour*>(owner)->OnChange(area);
}
void CAreaPartColour::WrapperLongClick(void* owner, CArea2* area) {
  static_cast<CAreaPartColour*>(owner)->OnLongClick(area);
}
