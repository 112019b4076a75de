// What the slotted part editor's buttons, long clicks, double clicks, keys, dialogs and clipboard
// events do. Every edit takes from the shared selections only what belongs to the shown wheel.
#include <SDL.h>

#include <algorithm>

#include "app/App.h"
#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "core/DmxRange.h"
#include "core/Printf.h"
#include "dialogs/DialogGobo.h"
#include "dialogs/DialogMultiSlot.h"
#include "dialogs/DialogPrism.h"
#include "dialogs/DialogRange.h"
#include "dialogs/DialogUnsigned.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "screens/AreaPartSlotted.h"
#include "screens/PasteReport.h"
#include "screens/ScreenParts.h"
#include "screens/SlotSeries.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"

namespace {
using screenparts::HasColumn;
}  // namespace

void CAreaPartSlotted::OnChange(CArea2* area) {
  if (area == m_grid_slot) {
    SelectFromGrid();
    return;
  }
  if (!m_selection_slot || !m_selection_range) return;
  if (area == m_buttons[BUTTON_CLOSE]) {
    ChangeView(VIEW_BACK);
    return;
  }
  if (!m_wheel) return;
  if (area == m_buttons[BUTTON_ADD]) {
    if (!m_chosen.empty()) AddRanges(this, *m_wheel, m_chosen);
  } else if (area == m_buttons[BUTTON_REMOVE]) {
    const std::vector<CPrxPersRange*> ranges = OwnWheelRanges();
    if (!ranges.empty()) m_wheel->Remove(ranges);
  } else if (area == m_buttons[BUTTON_ADD_SLOT]) {
    const std::vector<CPrxPersSlot*> slots = OwnSlots();
    m_wheel->AddSlot(true, slots.empty() ? -1 : m_wheel->IndexOf(slots.front()) + 1);
  } else if (area == m_buttons[BUTTON_REMOVE_SLOT]) {
    const std::vector<CPrxPersSlot*> slots = OwnSlots();
    if (!slots.empty()) m_wheel->Remove(slots);
  } else if (area == m_buttons[BUTTON_UP] || area == m_buttons[BUTTON_DOWN]) {
    const int distance = area == m_buttons[BUTTON_UP] ? -1 : 1;
    const std::vector<CPrxPersSlot*> slots = OwnSlots();
    const std::vector<CPrxPersRange*> ranges = OwnRanges();
    if (slots.size() == 1) {
      m_wheel->Move(slots.front(), distance);
      if (distance < 0) {
        m_selection_slot->Previous(m_wheel);
      } else {
        m_selection_slot->Next(m_wheel);
      }
    } else if (ranges.size() == 1 && !ranges.front()->GetSlot()) {
      m_wheel->Move(ranges.front(), distance);
      if (distance < 0) {
        m_selection_range->Previous(m_wheel);
      } else {
        m_selection_range->Next(m_wheel);
      }
    }
  } else if (area == m_buttons[BUTTON_CHANGE]) {
    Change();
  } else if (area == m_buttons[BUTTON_FLIP]) {
    for (CPrxPersRange* range : OwnRanges()) range->Flip();
  } else if (area == m_buttons[BUTTON_CLEAR]) {
    std::vector<CPrxPersRange*> in_slots;
    for (CPrxPersRange* range : OwnRanges())
      if (range->GetSlot()) in_slots.push_back(range);
    if (!in_slots.empty()) m_wheel->RemoveInSlots(in_slots);
    m_selection_range->Clear(false);
  }
}

void CAreaPartSlotted::OnLongClick(CArea2* area) {
  if (!m_wheel || !m_selection_slot || !m_selection_range) return;
  if (area == m_buttons[BUTTON_REMOVE]) {
    m_wheel->ClearRanges();
  } else if (area == m_buttons[BUTTON_REMOVE_SLOT]) {
    m_wheel->ClearSlots();
  } else if (area == m_buttons[BUTTON_ADD_SLOT] && !m_dialog_multi) {
    m_dialog_multi = new CDialogMultiSlot(this);
    AddPopup(m_dialog_multi, false);
  }
}

void CAreaPartSlotted::OnDblClick(CArea2* grid, unsigned int, unsigned int) {
  if (!m_selection_slot || !m_selection_range || !m_wheel) return;
  if (grid == m_grid_available) {
    if (!m_chosen.empty()) AddRanges(this, *m_wheel, m_chosen);
  } else if (grid == m_grid_slot) {
    SelectFromGrid();
    Change();
  }
}

// The dialog that edits the selected cell: picture, channel or range.
void CAreaPartSlotted::Change() {
  if (!m_wheel || GetPopup()) return;
  const CRect rect = m_grid_slot->GetSelectionRect();
  const int row = rect.GetTop();
  CPrxPersSlot* slot = SlotAt(row);
  CPrxPersRange* range = WheelRangeAt(row);
  if (rect.GetLeft() == 0 && rect.GetWidth() == 1) {
    if (!slot) return;
    if (m_wheel->GetPart() == part::Prism) {
      m_dialog_prism = new CDialogPrism(this);
      m_dialog_prism->Set(slot->GetFacet());
      AddPopup(m_dialog_prism, false);
    } else {
      m_dialog_gobo = new CDialogGobo(this, m_builder);
      m_dialog_gobo->SetGobo(slot->GetGobo());
      AddPopup(m_dialog_gobo, false);
    }
  } else if (rect.GetLeft() == 1 && rect.GetWidth() == 1) {
    const CPrxPersRange* shown = slot ? slot->GetItemRange(0u) : range;
    if (!shown) return;
    m_dialog_channel = new CDialogUnsigned(this);
    m_dialog_channel->SetLabel("Set Channel");
    m_dialog_channel->SetMin(1);
    m_dialog_channel->SetMax(512);
    m_dialog_channel->SetValue(shown->GetOffset() + 1);
    AddPopup(m_dialog_channel, false);
  } else if (rect.GetLeft() >= 2 && rect.GetLeft() + rect.GetWidth() <= static_cast<int>(c_columns)) {
    if (!slot && !range) return;
    // A slot without a range of the column's type leaves the dialog at its defaults.
    if (slot) range = slot->GetItemRange(ColumnType(static_cast<unsigned>(rect.GetLeft())), 0);
    m_dialog_range = new CDialogRange(this);
    if (range) m_dialog_range->Set(range->GetMin(), range->GetMax());
    AddPopup(m_dialog_range, false);
  }
}

void CAreaPartSlotted::OnClose(CArea2* popup, TModalResult result) {
  const CRect rect = m_grid_slot->GetSelectionRect();
  const bool apply = result == MODAL_RESULT_OK && m_wheel;
  if (popup == m_dialog_channel) {
    const unsigned value = m_dialog_channel->GetValue();
    m_dialog_channel = nullptr;
    if (apply && value >= 1) ApplyChannel(value, rect);
  } else if (popup == m_dialog_range) {
    const unsigned minimum = m_dialog_range->GetMin();
    const unsigned maximum = m_dialog_range->GetMax();
    m_dialog_range = nullptr;
    if (apply) ApplyRange(minimum, maximum, rect);
  } else if (popup == m_dialog_gobo) {
    const CPrxGobo* gobo = m_dialog_gobo->GetGobo();
    m_dialog_gobo = nullptr;
    if (CPrxPersSlot* slot = apply ? FirstOwnSlot() : nullptr) slot->SetGobo(gobo);
  } else if (popup == m_dialog_prism) {
    const unsigned facet = m_dialog_prism->Get();
    m_dialog_prism = nullptr;
    if (CPrxPersSlot* slot = apply ? FirstOwnSlot() : nullptr) slot->SetFacet(facet);
  } else if (popup == m_dialog_multi) {
    const unsigned count = m_dialog_multi->GetCount();
    const unsigned minimum = m_dialog_multi->GetMin();
    const unsigned maximum = m_dialog_multi->GetMax();
    m_dialog_multi = nullptr;
    m_buttons[BUTTON_ADD_SLOT]->ClickUp();
    if (apply) AddSeries(count, minimum, maximum);
  }
}

// All slots of a wheel share one channel: any slot row with ranges moves every slot.
void CAreaPartSlotted::ApplyChannel(unsigned int value, const CRect& rect) {
  bool slots_moved = false;
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (const CPrxPersSlot* slot = SlotAt(row)) {
      if (slot->GetCountRange() == 0 || slots_moved) continue;
      m_wheel->SetOffsetAllSlots(value - 1);
      slots_moved = true;
    } else if (CPrxPersRange* range = WheelRangeAt(row)) {
      if (HasColumn(rect, 1)) range->SetOffset(value - 1);
    }
  }
}

// A slot lacking the column's type gets a new range of it on the slot's channel.
void CAreaPartSlotted::ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect) {
  const auto min = static_cast<unsigned char>(minimum);
  const auto max = static_cast<unsigned char>(maximum);
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (CPrxPersSlot* slot = SlotAt(row)) {
      const CPrxPersRange* first = slot->GetItemRange(0u);
      const unsigned offset = first ? first->GetOffset() : 0;
      for (int column = std::max(rect.GetLeft(), 2); column < rect.GetLeft() + rect.GetWidth(); ++column) {
        const TRangeType type = ColumnType(static_cast<unsigned>(column));
        if (type == rtUnknown) continue;
        if (CPrxPersRange* range = slot->GetItemRange(type, 0)) {
          range->SetMinMax(min, max);
        } else {
          slot->AddRange(CDmxRange(type, offset, min, max));
        }
      }
    } else if (CPrxPersRange* range = WheelRangeAt(row)) {
      if (HasColumn(rect, 2)) range->SetMinMax(min, max);
    }
  }
}

void CAreaPartSlotted::AddSeries(unsigned int count, unsigned int minimum, unsigned int maximum) {
  const std::vector<TSeriesLimits> series = SeriesLimits(count, minimum, maximum);
  for (const TSeriesLimits& limits : series)
    m_wheel->AddSlot(static_cast<unsigned>(limits.min), static_cast<unsigned>(limits.max), -1);
  ReportSeries(*this, "CAreaPartSlotted", series.size(), count, "slots");
}

// Clipboard.

void CAreaPartSlotted::Copy() {
  if (!g_clipboard) return;
  g_clipboard->Clear();
  if (m_selection_slot->GetItem(0)) {
    for (CPrxPersSlot* slot : m_selection_slot->GetSelected()) {
      CPrxClip clip;
      clip = *slot;
      g_clipboard->Add(clip);
    }
  } else if (m_selection_range->GetItem(0)) {
    for (CPrxPersRange* range : m_selection_range->GetSelected()) {
      CPrxClip clip;
      clip = *range;
      g_clipboard->Add(clip);
    }
  }
}

void CAreaPartSlotted::Paste() {
  if (!g_clipboard || !m_wheel) return;
  std::vector<CPrxClipSlot> slots;
  std::vector<CPrxClipRange> ranges;
  for (unsigned i = 0; i < g_clipboard->GetCount(); ++i) {
    const CPrxClip clip = g_clipboard->GetItem(i);
    if (clip.GetType() == ctSlot) slots.push_back(clip.GetSlot());
    else if (clip.GetType() == ctRange) ranges.push_back(clip.GetRange());
  }
  if (!ranges.empty()) ReportRangesLeftOut(this, m_wheel->AddRange(ranges));
  if (slots.empty()) return;
  const std::vector<CPrxPersSlot*> selected = OwnSlots();
  if (selected.empty()) {
    m_wheel->AddSlot(slots);
    return;
  }
  for (size_t i = 0; i < slots.size() && i < selected.size(); ++i) {
    selected[i]->SetGobo(slots[i].GetGobo());
    selected[i]->SetRanges(slots[i].GetDmxRanges());
  }
}

void CAreaPartSlotted::OnUserEvent(int code, bool& handled) {
  if (code < 4 || code > 6 || !m_selection_slot || !m_selection_range) return;
  handled = true;
  if (code == 6) {
    Paste();
    return;
  }
  const bool slots = m_selection_slot->GetItem(0) != nullptr;
  const std::vector<CPrxPersSlot*> own_slots = OwnSlots();
  const std::vector<CPrxPersRange*> own_ranges = OwnWheelRanges();
  Copy();
  if (code != 4 || !m_wheel) return;
  if (slots) {
    if (!own_slots.empty()) m_wheel->Remove(own_slots);
  } else if (!own_ranges.empty()) {
    m_wheel->Remove(own_ranges);
  }
}

// Keys.

CAreaButtonSoft* CAreaPartSlotted::KeyButton(int key) const {
  switch (key) {
    case SDLK_RETURN: return m_buttons[BUTTON_CHANGE];
    case SDLK_ESCAPE: return m_buttons[BUTTON_CLOSE];
    case SDLK_f: return m_buttons[BUTTON_FLIP];
    case SDLK_DELETE:
      if (GetFocus() != m_grid_slot) return nullptr;
      return m_selection_slot->GetItem(0) ? m_buttons[BUTTON_REMOVE_SLOT] : m_buttons[BUTTON_REMOVE];
    case SDLK_INSERT:
      if (GetFocus() == m_grid_available) return m_buttons[BUTTON_ADD];
      return GetFocus() == m_grid_slot ? m_buttons[BUTTON_ADD_SLOT] : nullptr;
    default: return nullptr;
  }
}

void CAreaPartSlotted::OnKeyDown(int key, bool& handled) {
  if (!m_selection_slot) return;
  if (key == SDLK_TAB) {
    handled = true;
    SetFocus(GetFocus() == m_grid_available ? static_cast<CArea2*>(m_grid_slot) : m_grid_available);
    UpdateControls();
    return;
  }
  CAreaButtonSoft* button = KeyButton(key);
  if (!button) return;
  handled = true;
  if (button->GetEnabled()) button->ClickDown();
}

void CAreaPartSlotted::OnKeyUp(int key, bool& handled) {
  if (!m_selection_slot) return;
  CAreaButtonSoft* button = KeyButton(key);
  if (!button) return;
  handled = true;
  button->ClickUp();
}
