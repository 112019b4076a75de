// What the slotted part editor's buttons, long clicks, double clicks, keys, dialogs and clipboard
// events do beyond what every slot editor does. Every edit takes from the shared selections only what
// belongs to the shown wheel.
#include <SDL.h>

#include <algorithm>

#include "clipboard/PrxClip.h"
#include "clipboard/PrxClipboard.h"
#include "core/DmxRange.h"
#include "dialogs/DialogGobo.h"
#include "dialogs/DialogPrism.h"
#include "proxy/ProxyBuilder.h"
#include "proxy/PrxPersRange.h"
#include "proxy/PrxPersSlot.h"
#include "proxy/PrxPersWheel.h"
#include "proxy/PrxSelectionPersRange.h"
#include "proxy/PrxSelectionPersSlot.h"
#include "screens/AreaPartSlotted.h"
#include "screens/PasteReport.h"
#include "screens/ScreenParts.h"
#include "ui/AreaButtonSoft.h"
#include "ui/AreaGrid.h"

namespace {
using screenparts::HasColumn;
}  // namespace

void CAreaPartSlotted::OnButton(CArea2* area) {
  if (area != m_buttons[BUTTON_CLEAR]) {
    CAreaPartSlots::OnButton(area);
    return;
  }
  // Clear removes only ranges that lie in slots. The selection may also hold the part's own
  // ranges, which have no slot and stay in the part.
  std::vector<CPrxPersRange*> in_slots;
  for (CPrxPersRange* range : OwnRanges())
    if (range->GetSlot()) in_slots.push_back(range);
  if (!in_slots.empty()) m_part->RemoveInSlots(in_slots);
  m_selection_range->Clear(false);
}

// The dialog that edits the selected cell: picture, channel or range.
void CAreaPartSlotted::Change() {
  // One dialog at a time: a second one would overwrite the member by which OnCloseOther recognises
  // the first.
  if (!m_part || GetPopup()) return;
  const CRect rect = m_grid_main->GetSelectionRect();
  const int row = rect.GetTop();
  CPrxPersSlot* slot = SlotAt(row);
  CPrxPersRange* range = RangeAt(row);
  if (rect.GetLeft() == 0 && rect.GetWidth() == 1) {
    // The picture column has nothing to edit on the row of an own range.
    if (!slot) return;
    if (m_part->GetPart() == part::Prism) {
      m_dialog_prism = new CDialogPrism(this);
      m_dialog_prism->Set(slot->GetFacet());
      AddPopup(m_dialog_prism, false);
    } else {
      m_dialog_gobo = new CDialogGobo(this, m_builder);
      m_dialog_gobo->SetGobo(slot->GetGobo());
      AddPopup(m_dialog_gobo, false);
    }
  } else if (rect.GetLeft() == 1 && rect.GetWidth() == 1) {
    OpenChannelFor(slot, range);
  } else if (rect.GetLeft() >= 2 && rect.GetLeft() + rect.GetWidth() <= static_cast<int>(c_columns)) {
    if (!slot && !range) return;
    // A slot without a range of the column's type leaves the dialog at its defaults.
    if (slot) range = slot->GetItemRange(ColumnType(static_cast<unsigned>(rect.GetLeft())), 0);
    OpenRangeDialog(range);
  }
}

void CAreaPartSlotted::OnCloseOther(CArea2* popup, TModalResult result, const CRect&) {
  // The value is read before the member is reset, and the member is reset on cancel too, so that a
  // later popup is not taken for this one. The slot is looked up at closing time rather than
  // remembered, and only the first selected slot is changed.
  const bool apply = result == MODAL_RESULT_OK && m_part;
  if (popup == m_dialog_gobo) {
    const CPrxGobo* gobo = m_dialog_gobo->GetGobo();
    m_dialog_gobo = nullptr;
    if (CPrxPersSlot* slot = apply ? FirstOwnSlot() : nullptr) slot->SetGobo(gobo);
  } else if (popup == m_dialog_prism) {
    const unsigned facet = m_dialog_prism->Get();
    m_dialog_prism = nullptr;
    if (CPrxPersSlot* slot = apply ? FirstOwnSlot() : nullptr) slot->SetFacet(facet);
  }
}

// A slot lacking the column's type gets a new range of it on the slot's channel.
void CAreaPartSlotted::ApplyRange(unsigned int minimum, unsigned int maximum, const CRect& rect) {
  // The casts keep the low eight bits, so both limits must lie between 0 and 255.
  const auto min = static_cast<unsigned char>(minimum);
  const auto max = static_cast<unsigned char>(maximum);
  for (int row = rect.GetTop(); row < rect.GetTop() + rect.GetHeight(); ++row) {
    if (CPrxPersSlot* slot = SlotAt(row)) {
      const CPrxPersRange* first = slot->GetItemRange(0u);
      // New ranges join the channel of the slot's first range; a slot that has none yet starts at
      // offset 0.
      const unsigned offset = first ? first->GetOffset() : 0;
      // If columns 2 and 3 are selected and the slot has only an rtOn range, that range gets the
      // new limits and an rtShake range with the same limits is added.
      for (int column = std::max(rect.GetLeft(), 2); column < rect.GetLeft() + rect.GetWidth(); ++column) {
        const TRangeType type = ColumnType(static_cast<unsigned>(column));
        // Columns past the last one have no type and must not create a range.
        if (type == rtUnknown) continue;
        if (CPrxPersRange* range = slot->GetItemRange(type, 0)) {
          range->SetMinMax(min, max);
        } else {
          slot->AddRange(CDmxRange(type, offset, min, max));
        }
      }
    } else if (CPrxPersRange* range = RangeAt(row)) {
      // An own range shows its limits in column 2 only, so a selection beside that column leaves
      // it unchanged.
      if (HasColumn(rect, 2)) range->SetMinMax(min, max);
    }
  }
}

// Clipboard.

void CAreaPartSlotted::Copy() {
  if (!ClipboardOf(GetProxy())) return;
  ClipboardOf(GetProxy())->Clear();
  // Slots take precedence: when one is selected, the ranges selected along with it are not added
  // separately.
  if (m_selection_slot->GetItem(0)) {
    AddToClipboard(m_selection_slot->GetSelected());
  } else if (m_selection_range->GetItem(0)) {
    AddToClipboard(m_selection_range->GetSelected());
  }
}

void CAreaPartSlotted::Paste() {
  if (!ClipboardOf(GetProxy()) || !m_part) return;
  std::vector<CPrxClipSlot> slots;
  std::vector<CPrxClipRange> ranges;
  ReadClipboard(&slots, ranges);
  if (!ranges.empty()) ReportRangesLeftOut(this, m_part->AddRange(ranges));
  if (slots.empty()) return;
  // Without a selected slot of this wheel the clipboard's slots are added as new ones. Otherwise
  // they overwrite the selected slots pair by pair: with 3 on the clipboard and 2 selected, two
  // are overwritten and the third is dropped.
  const std::vector<CPrxPersSlot*> selected = OwnSlots();
  if (selected.empty()) {
    m_part->AddSlot(slots);
    return;
  }
  for (size_t i = 0; i < slots.size() && i < selected.size(); ++i) {
    // A slot of a prism part shows, saves and mirrors no gobo.
    if (m_part->GetPart() == part::Gobo) selected[i]->SetGobo(slots[i].GetGobo());
    selected[i]->SetRanges(slots[i].GetDmxRanges());
  }
}

void CAreaPartSlotted::OnUserEvent(int code, bool& handled) {
  // Code 6 pastes, 5 copies, and 4 copies and then removes. Any other code leaves `handled`
  // untouched.
  if (code < 4 || code > 6 || !m_selection_slot || !m_selection_range) return;
  handled = true;
  if (code == 6) {
    Paste();
    return;
  }
  // Both lists are taken before the copy. This test matches the one in Copy, so a cut removes the
  // same kind of entry that was copied: with a slot selected, own ranges stay even if no selected
  // slot belongs to this wheel.
  const bool slots = m_selection_slot->GetItem(0) != nullptr;
  const std::vector<CPrxPersSlot*> own_slots = OwnSlots();
  const std::vector<CPrxPersRange*> own_ranges = OwnPartRanges();
  Copy();
  if (code != 4 || !m_part) return;
  if (slots) {
    if (!own_slots.empty()) m_part->Remove(own_slots);
  } else if (!own_ranges.empty()) {
    m_part->Remove(own_ranges);
  }
}

// Keys.

CAreaButtonSoft* CAreaPartSlotted::KeyButton(int key, bool down) const {
  if (key != SDLK_DELETE) return CAreaPartSlots::KeyButton(key, down);
  // Delete acts only while the main grid has the focus. It stands for Remove Slot when a slot is
  // selected and for Remove otherwise, so the button's own handling does the work.
  if (GetFocus() != m_grid_main) return nullptr;
  return m_selection_slot->GetItem(0) ? m_buttons[BUTTON_REMOVE_SLOT] : m_buttons[BUTTON_REMOVE];
}
